// JoinPath: folder, one backslash when the folder is non-empty, then the name; as a
// std::string for the packer and the tests, into a fixed buffer for the installer.
#pragma once
#include <cstddef>
#include <string>

// An empty or absent folder yields the bare name (relative to the current directory).
// A backslash is added even when the folder already ends in a separator.
std::string JoinPath(const char* folder, const char* name);

// Room for a path the installer joins (the list's files in TEMP, a recorded file in its
// folder): the ANSI file functions it goes to take no longer one, and the held folder's
// final path has the same room.
constexpr size_t kJoinedPathBytes = 1024;
struct JoinedPath {
  char text[kJoinedPathBytes];
};

// The same path into *path. False, with path->text "", when it does not fit: a path is
// never cut short.
bool JoinPathInto(const char* folder, const char* name, JoinedPath* path);
