// A list file's text as the tests compare it: the plain text, or "" when the file is no
// list (format/list_container.h; tests write lists with ListFileOf).
#pragma once
#include <string>

// The plain text of a stored list file's bytes, or "" when they are too short for the
// checksum or the checksum does not match.
std::string StoredListText(const std::string& bytes);
