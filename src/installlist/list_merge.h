// The save's merge with other runs: two installers may run at once, and each loads the
// list at start and saves it whenever its own records change. What another run saved in
// between is kept:
// records it appended stay, records it dropped stay dropped. A record is known by the
// text of its line.
#pragma once
#include <cstdint>

// A list text: bytes and their count.
struct ListBytes {
  const uint8_t* text;
  uint32_t length;
};

bool SameListBytes(ListBytes a, ListBytes b);

// Whether text holds a record line equal to line[0, length).
bool HoldsRecordLine(ListBytes text, const uint8_t* line, uint32_t length);

// Appends to out[0, *outLength) the record lines that another run added to the list:
// each line of disk that the baseline (loaded) does not hold and that out does not hold yet, in the
// order of disk. Stops at the first line that would bring out to more than maxLines
// lines (*outLines counts them) or more than capacity bytes: this run's own records,
// already in out, win, and the other run's later lines are dropped.
void AddOtherRunsLines(ListBytes disk, ListBytes loaded, uint8_t* out, uint32_t* outLength,
                       uint32_t* outLines, uint32_t maxLines, uint32_t capacity);
