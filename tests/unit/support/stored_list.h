// The list file as the installer stores it, for tests that write one or read one back:
// the text scrambled, then the little-endian BlockChecksum of the plain text.
#pragma once
#include <string>

// The file's bytes for a list text.
std::string StoredList(const std::string& text);

// The plain text of a stored list file's bytes, or "" when they are too short for the
// checksum or the checksum does not match.
std::string StoredListText(const std::string& bytes);
