// The rules of a record line in the list text (see record_line.h).
#include "installlist/record_line.h"

#include <cstring>

#include "state/folder_rule.h"
#include "installlist/list_state.h"

namespace {
constexpr uint32_t kMinLineLength = 30;   // a line feed ends a line only beyond this
constexpr uint32_t kQuoteToLineFeed = 3;  // fewer characters than this: a broken line
}  // namespace

uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start) {
  for (uint32_t i = start + kMinLineLength + 1; i < length; ++i)
    if (text[i] == '\n') return i + 1;
  return 0;
}

uint32_t FindRecordQuote(const uint8_t* text, uint32_t from, uint32_t end) {
  while (from < end && text[from] != '"') ++from;
  return from;
}

uint32_t RecordEntriesOffset(const uint8_t* text, const InstallationRecord& r) {
  if (r.entriesStart != kRemovalFailedMark) return r.entriesStart;
  if (r.lineEnd == 0) return 0;
  const uint32_t q1 = FindRecordQuote(text, r.lineStart, r.lineEnd);
  const uint32_t q2 = q1 < r.lineEnd ? FindRecordQuote(text, q1 + 1, r.lineEnd) : r.lineEnd;
  return q2 + 2 < r.lineEnd ? q2 + 2 : 0;
}

bool FindRecordFolder(const uint8_t* text, uint32_t start, uint32_t end,
                      const SystemFolders& system, RecordFolder* folder) {
  const uint32_t lineFeed = end - 1;
  const uint32_t q1 = FindRecordQuote(text, start, lineFeed);
  const uint32_t q2 = q1 < lineFeed ? FindRecordQuote(text, q1 + 1, lineFeed) : lineFeed;
  if (q2 + kQuoteToLineFeed >= lineFeed) return false;
  const uint32_t length = q2 - q1 - 1;
  if (length > kMaxFolderLength) return false;
  char copy[kFolderBytes];
  std::memcpy(copy, text + q1 + 1, length);
  copy[length] = '\0';
  // A zero byte inside the quotes would cut the folder short into another one.
  if (std::strlen(copy) != length || FolderFaultOf(copy, system) != FolderFits) return false;
  *folder = RecordFolder{q1, q2};
  return true;
}
