// Where a record line of the list text ends: the one line-splitting rule that the
// parse of the records (records.cpp) and the save's merge with other runs
// (list_merge.cpp) both use, so that a line means the same record in both.
#pragma once
#include <cstdint>

// One past the line feed that ends the record line starting at start in text[0, length),
// or 0 when no line feed there ends one (a line ends only at a line feed more than 30
// characters after its start).
uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start);
