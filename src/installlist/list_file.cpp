// The installation list file and the list text in memory: loading it once at start-up,
// appending record text during the run, writing it back whenever the run changed it.
//
// File kListFileName in tempFolder (the current directory when tempFolder is empty),
// the list text of 1 to 1638396 bytes in the container of format/list_container.h. An
// empty list is never stored: the file is deleted.
//
// A save writes the new list to a scratch file of this run's own beside it, created new,
// and only then replaces the list file with it, so a full disk or a failed write leaves
// the previous list intact. Before that it reads the file again and merges (list_merge.h):
// what another installer running at the same time saved is kept, and so is every line
// that is not a record of ours; a file that is gone then, cannot be read or is damaged
// is overwritten as if it had not changed: none of these proves that another run
// dropped the records this run knows. A save never moves listText, so a run can save
// many times: before an installation writes anything (its record goes first), after a
// failed installation took back what it wrote, after an uninstall, and at close. Only
// an installation's record that finds no room moves it (MakeRoomInListText): the text
// of no record goes, and the records' offsets follow.
#include "installlist/list_file.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "format/list_container.h"
#include "installlist/list_merge.h"
#include "installlist/record_line.h"
#include "platform/rtl/rtl.h"
#include "installlist/list_state.h"
#include "state/arena.h"
#include "state/join_path.h"

namespace {

// The lock file beside the list (kListLockFileName) is kept, empty; a save waits
// kListLockWaitMs for it.
// The most text the file holds: text and checksum fill the list buffer. The load reads
// up to the whole buffer, so that every file the save writes loads again; a longer file
// is not one of ours.
constexpr uint32_t kMaxStoredText = kListTextBytes - kListChecksumBytes;

// The list's file name in TEMP into *path; false when the path does not fit, which the
// callers take as a list file that cannot be reached.
bool ListPath(const RunFolders& folders, const char* name, JoinedPath* path) {
  return JoinPathInto(folders.tempFolder, name, path);
}

// Reads an open list file into buffer, at most capacity bytes, and closes it; then
// descrambles the text in place and checks it against the checksum behind it. True,
// with the text's length, for a list of ours; a file longer than capacity is not one.
bool ReadListFile(FILE* file, uint8_t* buffer, uint32_t capacity, uint32_t* length) {
  uint32_t count = static_cast<uint32_t>(std::fread(buffer, 1, capacity, file));
  if (count == capacity && std::fgetc(file) != EOF) count = 0;   // too long
  std::fclose(file);
  return DecodeListFile(buffer, count, length);
}

// The list file as it is now, in buffer (kListTextBytes); false when it is not there,
// cannot be read or is not a list of ours. A file that vanished is no proof that another
// run dropped every record: a temp cleaner or the user may have deleted it, and merging
// with nothing would drop every record this run loaded while their files stay on disk.
// A record whose folder is really gone is dropped by the next run's start-up instead.
bool ReadListNow(const char* path, uint8_t* buffer, ListBytes* disk) {
  *disk = ListBytes{nullptr, 0};
  FILE* file = RtlOpenFile(path, "rb");
  if (!file) return false;
  uint32_t length = 0;
  if (!ReadListFile(file, buffer, kListTextBytes, &length)) return false;
  *disk = ListBytes{buffer, length};
  return true;
}

// The scratch file of this run's saves (kListScratchFormat) beside the list.
// It is always a new file ("wbx"): an entry that stands at the name (a link that another
// program placed there, a file of a killed run) is never opened, and the next name is
// tried instead.
constexpr uint32_t kScratchNameTries = 8;
constexpr uint32_t kScratchNameBytes = 32;

// Null when no name gave a new file; *taken then says whether something stood at every
// name (rather than the folder refusing a new file).
FILE* CreateScratchFile(const RunFolders& folders, JoinedPath* scratchPath, bool* taken) {
  *taken = true;
  for (uint32_t attempt = 0; attempt < kScratchNameTries; ++attempt) {
    char name[kScratchNameBytes];
    RtlFormat(name, sizeof name, kListScratchFormat, RtlProcessId(), attempt);
    if (!ListPath(folders, name, scratchPath)) {
      *taken = false;
      return nullptr;
    }
    if (FILE* file = RtlOpenFile(scratchPath->text, "wbx")) return file;
    if (!RtlPathExists(scratchPath->text)) *taken = false;
  }
  return nullptr;
}

// Writes bytes to a new scratch file and replaces target with it. Any failure leaves
// target as it was and removes the partial file. 0 when target now holds bytes, else
// kListScratchNamesTaken or kListNotSaved.
int32_t WriteReplacing(const RunFolders& folders, const char* target, const uint8_t* bytes,
                       uint32_t length) {
  JoinedPath tempPath;
  bool taken = false;
  FILE* file = CreateScratchFile(folders, &tempPath, &taken);
  if (!file) return taken ? kListScratchNamesTaken : kListNotSaved;
  bool written = std::fwrite(bytes, 1, length, file) == length && std::fflush(file) == 0;
  if (std::fclose(file) != 0) written = false;
  if (written && RtlReplaceFile(tempPath.text, target) == 0) return 0;
  RtlDeleteFile(tempPath.text);
  return kListNotSaved;
}

// The save's buffers: what is written, the file as it is found, and the text of the
// last save (the next save's baseline). Taken once, at the first save, and not cleared:
// a save reads only the bytes it wrote (clearing 4.9 MB doubled an installation's time).
constexpr uint32_t kListSaveBuffers = 3;

uint8_t* SaveBuffer(ListState& s, uint32_t which) {
  if (!s.listSaveBuffers)
    s.listSaveBuffers =
        static_cast<uint8_t*>(AllocateUncleared(kListSaveBuffers * kListTextBytes));
  return s.listSaveBuffers ? s.listSaveBuffers + which * kListTextBytes : nullptr;
}

// The save's key sets: the lines this run dropped since its last save, and the scratch
// of one save. Taken once, at the first use.
LineKeySet* KeySet(ListState& s, uint32_t which) {
  if (!s.listKeySets)
    s.listKeySets = static_cast<LineKeySet*>(AllocateZeroed(2 * sizeof(LineKeySet)));
  return s.listKeySets ? s.listKeySets + which : nullptr;
}
constexpr uint32_t kDroppedLines = 0;
constexpr uint32_t kSaveWork = 1;

}  // namespace

void LoadInstallationList(ListRun& s) {
  if (!s.listText) return;
  JoinedPath path;
  FILE* file = ListPath(s, kListFileName, &path) ? RtlOpenFile(path.text, "rb") : nullptr;
  uint32_t n = 0;
  if (!file || !ReadListFile(file, s.listText, kListTextBytes, &n)) return;
  s.listLength = n;
  // The save compares the file at close with this copy to see what other runs did.
  uint8_t* copy = n ? static_cast<uint8_t*>(TextArenaAllocate(n)) : nullptr;
  if (!copy) return;
  std::memcpy(copy, s.listText, n);
  s.loadedList = copy;
  s.loadedListLength = n;
}

void AppendListText(ListState& s, const char* text) {
  if (text) AppendListBytes(s, text, std::strlen(text));
}

void AppendListBytes(ListState& s, const char* bytes, size_t length) {
  if (!s.listText || s.listLength + length + 1 >= kListTextBytes) return;
  std::memcpy(s.listText + s.listLength, bytes, length);
  s.listLength += static_cast<uint32_t>(length);
  s.listText[s.listLength] = '\0';
}

void DropRecordLine(ListState& s, InstallationRecord* record) {
  if (record->lineEnd > record->lineStart && record->lineEnd <= kListTextBytes && s.listText) {
    LineKeySet* dropped = KeySet(s, kDroppedLines);
    if (dropped)
      AddLineKey(dropped, KeyOfLine(s.listText + record->lineStart,
                                    record->lineEnd - record->lineStart));
  }
  record->lineEnd = 0;
}

namespace {

// Reads the file, merges and replaces it; the caller holds the list's lock.
int32_t SaveLocked(ListRun& s) {
  uint8_t* out = SaveBuffer(s, 0);
  uint8_t* found = SaveBuffer(s, 1);
  uint8_t* lastSaved = SaveBuffer(s, 2);
  LineKeySet* dropped = KeySet(s, kDroppedLines);
  LineKeySet* work = KeySet(s, kSaveWork);
  JoinedPath path;
  if (!out || !dropped || !ListPath(s, kListFileName, &path)) return kListNotSaved;

  const ListBytes baseline{s.loadedList, s.loadedListLength};
  ListBytes disk{nullptr, 0};
  const bool read = ReadListNow(path.text, found, &disk);
  bool ownLeftOut = false;
  const uint32_t n = BuildSavedText(s, baseline, read ? &disk : nullptr, dropped, work, out,
                                    kMaxStoredText, kMaxParsedRecords, &ownLeftOut);
  assert(n <= kMaxStoredText);   // the checksum behind the text still fits the buffer
  // A record of this run that the file cannot hold is never stored cut short, and the
  // file is not replaced without it.
  if (ownLeftOut) return kListFull;
  if (n == 0) {
    // An empty list is never stored.
    RtlDeleteFile(path.text);
  } else {
    const uint32_t fileLength = EncodeListFile(out, n);
    const int32_t written = WriteReplacing(s, path.text, out, fileLength);
    RestoreListText(out, n);
    if (written != 0) return written;
  }
  // What this save wrote is what the next save compares the file with; the lines
  // dropped until now are no longer in it.
  std::memcpy(lastSaved, out, n);
  s.loadedList = lastSaved;
  s.loadedListLength = n;
  ClearLineKeys(dropped);
  return 0;
}

}  // namespace

namespace {

// Why the lock was not taken: another installer held it, unless no lock file could be
// made there (TEMP refuses it) or a folder stands at its name; a look at the name after
// the fact, for the message only.
int32_t LockFault(const char* lockPath) {
  const bool folder = RtlCountFolderEntries(lockPath, 1) != 0;
  return RtlPathExists(lockPath) && !folder ? kListLockHeld : kListNotSaved;
}

int32_t SaveWithLock(ListRun& s) {
  if (!s.listChanged || !s.listText) return 0;
  if (!s.tempFolder || !*s.tempFolder) return kListNotSaved;
  // Another installer's save in between this one's read and its replace would be lost:
  // the read, the merge and the replace happen under the list's lock, which every run
  // takes. A run that does not get it in time keeps its records for a later save.
  JoinedPath lockPath;
  if (!ListPath(s, kListLockFileName, &lockPath)) return kListNotSaved;
  RtlFileLock* lock = RtlLockFile(lockPath.text, kListLockWaitMs);
  if (!lock) return LockFault(lockPath.text);
  const int32_t result = SaveLocked(s);
  RtlUnlockFile(lock);
  return result;
}

}  // namespace

int32_t SaveInstallationList(ListRun& s) {
  const int32_t result = SaveWithLock(s);
  s.listFault = result;
  return result;
}

bool MakeRoomInListText(ListState& s, size_t length) {
  if (!s.listText) return false;
  const auto fits = [&] { return s.listLength + length + 1 < kListTextBytes; };
  if (fits()) return true;
  // A dropped record keeps its line too (the inspect screen reads its status letter);
  // its end is found again by the rule that split the text.
  const uint32_t records = s.recordCount < kMaxRecords ? s.recordCount : kMaxRecords;
  const auto lineEndOf = [&](const InstallationRecord& r) {
    return r.lineEnd ? r.lineEnd : RecordLineEnd(s.listText, s.listLength, r.lineStart);
  };
  // Records lie in the text in table order, without overlap; a table that says
  // otherwise is left as it is.
  for (uint32_t k = 0, from = 0; k < records; ++k) {
    const InstallationRecord& r = s.records[k];
    const uint32_t end = lineEndOf(r);
    if (r.lineStart < from || end <= r.lineStart || end > s.listLength) return false;
    from = end;
  }
  // Each line moves to the front, over the text of no record before it, and never
  // overtakes its own source.
  uint32_t to = 0;
  for (uint32_t k = 0; k < records; ++k) {
    InstallationRecord& r = s.records[k];
    const uint32_t end = lineEndOf(r);
    const uint32_t shift = r.lineStart - to;
    std::memmove(s.listText + to, s.listText + r.lineStart, end - r.lineStart);
    to += end - r.lineStart;
    r.lineStart -= shift;
    if (r.lineEnd) r.lineEnd -= shift;
    if (r.entriesStart != kRemovalFailedMark && r.entriesStart >= shift) r.entriesStart -= shift;
  }
  s.listLength = to;
  s.listText[to] = '\0';
  return fits();
}
