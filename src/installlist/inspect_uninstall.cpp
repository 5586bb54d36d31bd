// Inspect and uninstall: the file entries of one record loaded from its line and each
// file compared by its local DOS date word and its length; an installation removed by
// deleting its files, on request its modified files and its folder, and dropping its
// record.
//
// The list file lies in the user's temporary folder, where other programs can write, so
// a record's file names are outside input. A name that could reach outside the record's
// folder (NameStaysInFolder: absolute, with a drive colon, or with a ".." component) is
// reported Missing and never deleted; trying to remove it counts as a failed deletion.
#include "installlist/inspect_uninstall.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "installlist/list_file.h"
#include "installlist/record_line.h"
#include "platform/rtl/rtl.h"
#include "state/arena.h"
#include "state/installer_state.h"
#include "state/join_path.h"
#include "state/path_rules.h"

namespace {

constexpr char kEntriesEnd = '*';
constexpr int8_t kHighestManagedLetter = 'A';

bool IsWhiteSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads one unsigned decimal number as the formatted-input pattern "%u" does (white
// space first, an optional sign, at least one digit; the value taken modulo 2^32),
// never past the list buffer. Returns false when no number stands there.
bool ReadNumber(uint32_t* pos, uint32_t* value) {
  const uint8_t* text = installerState.listText;
  uint32_t p = *pos;
  while (p < kListTextBytes && IsWhiteSpace(text[p])) ++p;
  bool negative = false;
  if (p < kListTextBytes && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p >= kListTextBytes || text[p] < '0' || text[p] > '9') return false;
  uint32_t v = 0;
  while (p < kListTextBytes && text[p] >= '0' && text[p] <= '9') v = v * 10 + (text[p++] - '0');
  *value = negative ? 0u - v : v;
  *pos = p;
  return true;
}

// Unchanged when the file's local DOS date word equals date and its length equals
// size; Modified when it differs or cannot be read; Missing when it cannot be opened.
int32_t InspectFile(const FileEntry& entry) {
  if (!NameStaysInFolder(entry.name)) return Missing;
  const std::string path = JoinPath(installerState.currentFolder, entry.name);
  FILE* file = RtlOpenFile(path.c_str(), "rb");
  if (!file) return Missing;
  const int32_t length = RtlFileLength(file);
  uint16_t dosDate = 0;
  uint16_t dosTime = 0;
  const bool dated = RtlGetFileDosTime(file, &dosDate, &dosTime) == 0;
  std::fclose(file);
  if (length < 0 || !dated) return Modified;
  return dosDate == entry.date && static_cast<uint32_t>(length) == entry.size ? Unchanged
                                                                               : Modified;
}


// An entry that could not be opened when it was inspected, while something still stands
// at its name: a file of the installation that another program holds open without
// sharing. It is not deleted, but it is left on disk.
bool PresentThoughMissing(const FileEntry& entry) {
  return entry.status == Missing && NameStaysInFolder(entry.name) &&
         RtlPathExists(JoinPath(installerState.currentFolder, entry.name).c_str());
}

// Deletes one entry's file: an Unchanged one (looked at again first, so that a file
// changed since the inspection counts as Modified), and a Modified one when
// removeModified is 1. Returns false when a deletion that was due failed. A file due
// for deletion that can no longer be opened while it still stands (another program
// holds it) was not removed: that is a failed deletion, not a missing file.
bool RemoveEntryFile(FileEntry& entry, int32_t removeModified) {
  if (!NameStaysInFolder(entry.name)) return false;
  if (entry.status == Unchanged) {
    entry.status = InspectFile(entry);
    if (entry.status == Missing && PresentThoughMissing(entry)) return false;
  }
  const bool due = entry.status == Unchanged || (removeModified == 1 && entry.status == Modified);
  if (!due) return true;
  return RtlDeleteFile(JoinPath(installerState.currentFolder, entry.name).c_str()) == 0;
}

// Reads and inspects the entries of record r from offset p of listText, counting the
// modified and missing files; entryCount is set only when the entries end well.
void ReadRecordEntries(const InstallationRecord& r, uint32_t p) {
  InstallerState& s = installerState;
  const uint8_t* text = s.listText;
  uint32_t n = 0;
  do {
    if (text[p] == kEntriesEnd) break;
    uint32_t q = p + 1;
    while (q < r.lineEnd && text[q] != ' ') ++q;
    uint32_t numbers = q + 1;
    uint32_t date = 0;
    uint32_t size = 0;
    if (!ReadNumber(&numbers, &date) || !ReadNumber(&numbers, &size)) return;

    FileEntry& entry = s.entries[n];
    entry.name = static_cast<char*>(TextArenaAllocate(q - p + 1));
    if (!entry.name) break;   // out of memory: the window is closing
    std::memcpy(entry.name, text + p, q - p);
    entry.date = date;
    entry.size = size;
    entry.status = InspectFile(entry);
    if (entry.status == Modified) ++s.modifiedCount;
    if (entry.status == Missing) ++s.missingCount;

    // Tokens are taken to be separated by exactly one space.
    p = q + 1;
    while (p < r.lineEnd && text[p] != ' ') ++p;   // the date
    ++p;
    while (p < r.lineEnd && text[p] != ' ') ++p;   // the size
    ++p;
    ++n;
  } while (n < kMaxEntries && p < r.lineEnd);
  s.entryCount = n;
}

// What the loaded record's entries are as the files stand now, read from its line
// afresh: also for a record marked as failed, whose entry offset is then found again.
void ReloadRecordEntries(int32_t recordIndex) {
  InstallerState& s = installerState;
  s.entryCount = 0;
  s.modifiedCount = 0;
  s.missingCount = 0;
  const InstallationRecord& r = s.records[recordIndex];
  const uint32_t offset = RecordEntriesOffset(r);
  if (r.lineEnd == 0 || !r.folder || offset <= r.lineStart) return;
  ReadRecordEntries(r, offset);
}

// The end of an attempt that tried no deletion: the entries shown so far no longer
// stand for the installation, so the inspect screen reports the outcome (the failure
// mark) rather than the old inspection. The record stays in the list.
int32_t NothingTried() {
  installerState.entryCount = 0;
  return 1;
}

}  // namespace

void LoadRecordEntries(int32_t recordIndex) {
  InstallerState& s = installerState;
  if (recordIndex == s.loadedRecord) return;
  s.loadedRecord = recordIndex;
  s.entryCount = 0;
  s.modifiedCount = 0;
  s.missingCount = 0;
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return;

  const InstallationRecord& r = s.records[recordIndex];
  s.currentFolder = r.folder;
  s.currentDescription = r.description;
  s.statusLetter = static_cast<int8_t>(s.listText[r.lineStart]);
  if (s.statusLetter > kHighestManagedLetter || r.lineEnd == 0) return;
  // A record marked as failed shows the failure, not an inspection, for the rest of the
  // run: it loads no entries here.
  if (!r.folder || r.entriesStart == kRemovalFailedMark || r.entriesStart <= r.lineStart) return;
  ReadRecordEntries(r, r.entriesStart);
}

int32_t UninstallRecord(int32_t recordIndex, int32_t removeModified) {
  InstallerState& s = installerState;
  if (s.statusLetter > kHighestManagedLetter) return NothingTried();
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return NothingTried();
  InstallationRecord& r = s.records[recordIndex];
  // The folder may be only out of reach (a drive unplugged): the record stays.
  if (!r.folder || !RtlPathExists(r.folder)) return NothingTried();
  LoadRecordEntries(recordIndex);
  // An empty table is no proof that nothing of the installation is left: an earlier
  // attempt in this run emptied it (and kept the record because a file stayed), or the
  // record carries the failure mark. Its files are then looked at again.
  if (s.entryCount == 0) ReloadRecordEntries(recordIndex);

  int32_t result = 0;
  bool fileLeft = false;   // a file of the installation is left on disk
  for (uint32_t i = 0; i < s.entryCount; ++i) {
    if (RemoveEntryFile(s.entries[i], removeModified)) {
      if (PresentThoughMissing(s.entries[i])) fileLeft = true;
      continue;
    }
    result = 1;
    if (NameStaysInFolder(s.entries[i].name)) fileLeft = true;
  }

  // The record is dropped unless a file of the installation is left on disk: its
  // record then stays in the list, so that a later run can inspect what remains and
  // finish the removal, and it carries the failure mark, so that the inspect screen
  // says something is left rather than that the installation has been removed.
  if (fileLeft)
    r.entriesStart = kRemovalFailedMark;
  else
    r.lineEnd = 0;
  s.entryCount = 0;
  s.listChanged = 1;
  s.versionNotice = NoNotice;
  return result;
}

void RemoveInstallation(int32_t removeModified) {
  InstallerState& s = installerState;
  if (s.currentRecord >= s.recordCount) return;
  InstallationRecord& r = s.records[s.currentRecord];
  if (UninstallRecord(static_cast<int32_t>(s.currentRecord), removeModified) == 1) {
    r.entriesStart = kRemovalFailedMark;
  } else if (removeModified == 1) {
    if (!s.currentFolder || RtlRemoveFolder(s.currentFolder) != 0)
      r.entriesStart = kRemovalFailedMark;
  }
  // The list on disk follows at once: a run that ends without closing its window (a
  // crash, a power cut) leaves no record of files that are gone.
  SaveInstallationList();
}
