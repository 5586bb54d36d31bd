// StampFileDate: gives a freshly written file its stored DOS date at 03:21.
#pragma once
#include <cstdint>
#include <cstdio>

// Sets the open file's last-modification time to the low 16 bits of storedDate as the
// DOS date and 03:21 as the time, keeping the two-second field of the time the file had.
// Data written so far is flushed first, so that closing the file leaves the time alone.
// Failures to read or set the time are ignored.
void StampFileDate(FILE* file, uint32_t storedDate);
