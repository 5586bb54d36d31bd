// The save's merge with other runs. At each save the list file on disk is compared with
// the baseline, the text this run loaded at start or, once it saved, its own text of
// the last save; when another run saved in between, the kept text is
//   this run's own live records, in table order, less those the baseline holds that the
//   file no longer holds (another run dropped them; a record appended since the last
//   save always stays),
//   then each line of the file that the baseline does not hold (another run appended
//   it) and that is not kept already, in the file's order, while capacity lasts.
// Lines are split by the parse's own rule, so a line means the same record here as there.
#include "installlist/list_merge.h"

#include <cstring>

#include "installlist/record_line.h"

bool SameListBytes(ListBytes a, ListBytes b) {
  return a.length == b.length && (a.length == 0 || std::memcmp(a.text, b.text, a.length) == 0);
}

bool HoldsRecordLine(ListBytes text, const uint8_t* line, uint32_t length) {
  for (uint32_t start = 0, end; (end = RecordLineEnd(text.text, text.length, start)) != 0;
       start = end)
    if (end - start == length && std::memcmp(text.text + start, line, length) == 0) return true;
  return false;
}

void AddOtherRunsLines(ListBytes disk, ListBytes loaded, uint8_t* out, uint32_t* outLength,
                       uint32_t* outLines, uint32_t maxLines, uint32_t capacity) {
  for (uint32_t start = 0, end; (end = RecordLineEnd(disk.text, disk.length, start)) != 0;
       start = end) {
    const uint8_t* line = disk.text + start;
    const uint32_t length = end - start;
    if (HoldsRecordLine(loaded, line, length)) continue;
    if (HoldsRecordLine({out, *outLength}, line, length)) continue;
    if (*outLines >= maxLines || length > capacity - *outLength) return;
    std::memcpy(out + *outLength, line, length);
    *outLength += length;
    *outLines += 1;
  }
}
