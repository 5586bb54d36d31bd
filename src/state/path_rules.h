// The path rules that the installer and the packer share: what separates the levels of
// a path, and which names stay below the folder they are joined to.
#pragma once

// Windows takes either slash between the levels of a path.
inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// False for a name that could reach outside the folder it is joined to: an empty or
// absolute name, one with a colon (drive or stream), or one with a component made only
// of dots, two or more (".." and the forms that Windows reads as ".."). Dots beside
// other characters ("A..B", "..C") are ordinary names.
bool NameStaysInFolder(const char* name);
