// The installer's reading of a record line (see record_line.h).
#include "installlist/record_line.h"

#include <cstring>

#include "state/folder_rule.h"
#include "installlist/list_state.h"

uint32_t RecordEntriesOffset(const uint8_t* text, const InstallationRecord& r) {
  if (r.entriesStart != kRemovalFailedMark) return r.entriesStart;
  if (r.lineEnd == 0) return 0;
  const uint32_t q1 = FindRecordQuote(text, r.lineStart, r.lineEnd);
  const uint32_t q2 = q1 < r.lineEnd ? FindRecordQuote(text, q1 + 1, r.lineEnd) : r.lineEnd;
  return RecordEntriesStart(q2) < r.lineEnd ? RecordEntriesStart(q2) : 0;
}

bool FindRecordFolder(const uint8_t* text, uint32_t start, uint32_t end,
                      const SystemFolders& system, RecordFolder* folder) {
  uint32_t q1 = 0;
  uint32_t q2 = 0;
  if (!FindRecordQuotes(text, start, end, &q1, &q2)) return false;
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
