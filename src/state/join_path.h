// JoinPath: folder, one backslash when the folder is non-empty, then the name.
#pragma once
#include <string>

// An empty or absent folder yields the bare name (relative to the current directory).
// A backslash is added even when the folder already ends in a separator.
std::string JoinPath(const char* folder, const char* name);
