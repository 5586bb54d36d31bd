// A test case's private folder: made fresh and empty under /tmp, named after its purpose
// (/tmp/vq3k_<purpose>_XXXXXX); the fixture removes it with all it holds afterwards.
#pragma once
#include <string>

// The new folder's path, or "" when it cannot be made.
std::string NewScratchFolder(const char* purpose);
