// A test case's private folder: made fresh and empty under /tmp, named after its purpose
// (/tmp/vq3k_<purpose>_XXXXXX); the fixture removes it with all it holds afterwards.
#pragma once
#include <string>

// The new folder's path, or "" when it cannot be made.
std::string NewScratchFolder(const char* purpose);

// Installation folders in tests are Windows drive folders ("C:/name"), as the installer
// accepts no other. On the host such a text is a relative path: MakeTestDrive makes the
// folder "C:" in the current folder, so that "C:/name" names a folder of the test's
// tree both for the installer's runtime layer and for the test's own file calls. The
// test must not change the current folder afterwards.
constexpr char kTestDrive[] = "C:/";
void MakeTestDrive();
