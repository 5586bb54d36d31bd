// Inspect and uninstall: the file entries of one record loaded from its line and each
// file compared by its local DOS date word and its length; an installation removed by
// deleting its files, on request its modified files and its folder, and dropping its
// record.
//
// The list file lies in the user's temporary folder, where other programs can write, so
// a record is outside input:
//   - A file name that Windows would not take as the very file it names inside the
//     folder (IsPlainRecordedName: a separator, a colon, a name of dots alone, a device
//     name such as NUL or CON, a trailing dot, ...) is reported Missing and never opened
//     or deleted; trying to remove it counts as a failed deletion. A name longer than a Windows path ends
//     the loading of the record's entries, and loaded names live in fixed slots
//     (entryNames), so that stepping through records never takes more memory.
//   - A record's entries match files by date and size, which anybody can read. So an
//     uninstall or an overwrite deletes a file only when the installation proves to be
//     this installer's own: the folder's compiler executable (an entry of the record,
//     VQ3K.EXE) carries the MarkerArea that the installer stamped with the folder
//     (format/folder_marker.h). A record written by hand for a folder of someone else's
//     has no such file there, and nothing of it is deleted. The installer writes the
//     compiler executable first, so an installation cut short after its first file
//     still proves itself; one cut short before has no file to delete.
//   - Between the proof and the last delete another program could swap the folder for a
//     link to another one. So the folder is held (held_folder.h) from before the proof
//     until after the last delete: no level of it may be a link, no program can rename
//     it meanwhile, and every file is read, checked and deleted through the held folder,
//     never through a link and never by a path looked up again.
//   - The proof shows that someone could create a file in the folder, which on Windows
//     is not the right to delete others' files there. In an elevated run a file is
//     deleted on the record's word only when the proof file was written by an
//     administrator and the user cannot change it, or when the user, not elevated,
//     could delete that file himself (delete_rights.h).
//   - A file is deleted when it is unchanged at the moment of deleting (its length and
//     date looked at through the handle that deletes it), or when it was modified at the
//     inspection and the user agreed to its removal. One that changed after the
//     inspection stays, now Modified, and the record stays for a later attempt.
#include "installlist/inspect_uninstall.h"

#include <cstdio>
#include <cstring>

#include "format/block_archive.h"
#include "format/folder_marker.h"
#include "installlist/list_file.h"
#include "installlist/record_line.h"
#include "platform/rtl/rtl.h"
#include "installlist/delete_rights.h"
#include "state/arena.h"
#include "state/compiler_executable.h"
#include "state/held_folder.h"
#include "state/join_path.h"
#include "state/path_rules.h"

namespace {

// The compiler executable is read in pieces of this size when its stamp is looked for.
constexpr uint32_t kStampReadBytes = 16384;

// A name the installer may open and delete inside a record's folder: one level that
// Windows opens as the very file it names there.
bool IsSafeEntryName(const char* name) { return IsPlainRecordedName(name, std::strlen(name)); }

// Unchanged when the file's local DOS date word equals date and its length equals
// size; Modified when it differs or cannot be read; Missing when it cannot be opened.
int32_t InspectFile(const ListState& s, const FileEntry& entry) {
  if (!IsSafeEntryName(entry.name)) return Missing;
  JoinedPath path;
  FILE* file = JoinPathInto(s.currentFolder, entry.name, &path) ? RtlOpenFile(path.text, "rb")
                                                                 : nullptr;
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
// at its name in the held folder: a file of the installation that another program holds
// open without sharing, or a link. It is not deleted, but it is left on disk.
bool PresentThoughMissing(const RtlHeldFolder& held, const FileEntry& entry) {
  return entry.status == Missing && IsSafeEntryName(entry.name) &&
         RtlExistsInFolder(held, entry.name);
}

// How the deletion of one entry's file went.
enum class Removal {
  Gone,      // deleted, or already gone
  Kept,      // left by choice: modified, and the user did not agree to its removal
  Left,      // left on disk, though no deletion failed: unchanged at the inspection and
             //   changed since (now Modified), or not inspected because another program
             //   holds it
  Failed,    // due, but not deleted (refused, held, read-only, not the user's to delete)
};

// Deletes one entry's file through the held folder: an Unchanged one only while it is
// still unchanged, a Modified one when removeModified is 1 (the user was asked). A file
// of a record whose proof does not vouch for the folder is deleted only when the user
// could delete it himself.
Removal RemoveEntryFile(ListState& s, const RtlHeldFolder& held, FileEntry& entry,
                        int32_t removeModified, bool proofTrusted) {
  if (!IsSafeEntryName(entry.name)) return Removal::Failed;
  if (entry.status == Missing)
    return PresentThoughMissing(held, entry) ? Removal::Left : Removal::Gone;
  if (entry.status == Modified && removeModified != 1) return Removal::Kept;
  if (!proofTrusted) {
    RtlFileTrust file{};
    if (RtlTrustOfFile(held, entry.name, &file) != 0 || !MayDeleteOnRecord(false, file)) {
      s.removalRefusal = RefusalNotTheUsers;
      return Removal::Failed;
    }
  }
  const RtlFileStamp stamp{entry.size, entry.date};
  switch (RtlDeleteInFolder(held, entry.name, entry.status == Unchanged ? &stamp : nullptr)) {
    case 0:
    case kRtlNoSuchFile: return Removal::Gone;
    case kRtlFileChanged:
      entry.status = Modified;
      ++s.modifiedCount;
      return Removal::Left;
    default: return Removal::Failed;
  }
}

// The name slot of entry n, from slots taken once and reused by every load.
char* EntryNameSlot(ListState& s, uint32_t n) {
  if (!s.entryNames)
    s.entryNames = static_cast<char*>(TextArenaAllocate(kMaxEntries * kEntryNameBytes));
  return s.entryNames ? s.entryNames + n * kEntryNameBytes : nullptr;
}

// Whether the file name of the held folder holds the MarkerArea stamped for folder
// (format/folder_marker.h).
bool FileHoldsStamp(const RtlHeldFolder& held, const char* name, const char* folder) {
  constexpr uint32_t kCarried = VQ3K_MARKER_AREA_BYTES - 1;
  FILE* file = RtlOpenInFolder(held, name, "rb");
  if (!file) return false;
  // A piece and, before it, the last bytes of the piece before, so that an area across
  // two pieces is found.
  uint8_t window[kCarried + kStampReadBytes];
  uint32_t kept = 0;
  bool found = false;
  for (size_t got; !found && (got = std::fread(window + kept, 1, kStampReadBytes, file)) > 0;) {
    const uint32_t filled = kept + static_cast<uint32_t>(got);
    found = FindFolderStamp(window, filled, folder) != filled;
    kept = filled < kCarried ? filled : kCarried;
    std::memmove(window, window + filled - kept, kept);
  }
  std::fclose(file);
  return found;
}

// The entry of the loaded record that proves its installation to be this installer's
// own: the compiler executable, whose file in the held folder carries the folder's
// stamp. nullptr when none does.
const FileEntry* ProofOfOwnInstallation(const ListState& s, const RtlHeldFolder& held) {
  if (!s.currentFolder) return nullptr;
  for (uint32_t i = 0; i < s.entryCount; ++i) {
    const FileEntry& entry = s.entries[i];
    if (IsSafeEntryName(entry.name) && IsCompilerExecutable(entry.name) &&
        FileHoldsStamp(held, entry.name, s.currentFolder))
      return &entry;
  }
  return nullptr;
}

// Whether a file of the loaded entries stands in the held folder.
bool AnyEntryPresent(const ListState& s, const RtlHeldFolder& held) {
  for (uint32_t i = 0; i < s.entryCount; ++i) {
    const FileEntry& entry = s.entries[i];
    if (entry.status != Missing || PresentThoughMissing(held, entry)) return true;
  }
  return false;
}

// Reads and inspects the entries of record r from offset p of listText, counting the
// modified and missing files; entryCount is set only when the entries end well.
void ReadRecordEntries(ListState& s, const InstallationRecord& r, uint32_t p) {
  const uint8_t* text = s.listText;
  uint32_t n = 0;
  do {
    if (text[p] == kRecordEntriesEnd) break;
    ArchiveEntryText read{};
    if (!ReadArchiveEntry(text, r.lineEnd, &p, &read)) return;
    const uint32_t length = read.nameEnd - read.nameStart;
    if (length > kMaxEntryNameLength) return;   // no file of a Windows folder has it

    FileEntry& entry = s.entries[n];
    entry.name = EntryNameSlot(s, n);
    if (!entry.name) break;   // out of memory: the window is closing
    std::memcpy(entry.name, text + read.nameStart, length);
    entry.name[length] = '\0';
    entry.date = read.date;
    entry.size = read.size;
    entry.status = InspectFile(s, entry);
    if (entry.status == Modified) ++s.modifiedCount;
    if (entry.status == Missing) ++s.missingCount;
    ++n;
  } while (n < kMaxEntries && p < r.lineEnd);
  s.entryCount = n;
}

// What the loaded record's entries are as the files stand now, read from its line
// afresh: also for a record marked as failed, whose entry offset is then found again.
void ReloadRecordEntries(ListState& s, int32_t recordIndex) {
  s.entryCount = 0;
  s.modifiedCount = 0;
  s.missingCount = 0;
  const InstallationRecord& r = s.records[recordIndex];
  const uint32_t offset = RecordEntriesOffset(s.listText, r);
  if (r.lineEnd == 0 || !r.folder || offset <= r.lineStart) return;
  ReadRecordEntries(s, r, offset);
}

// The end of an attempt that tried no deletion: the entries shown so far no longer
// stand for the installation, so the inspect screen reports the outcome (the failure
// mark) rather than the old inspection. The record stays in the list.
int32_t NothingTried(ListState& s) {
  s.entryCount = 0;
  return 1;
}

// A folder entry's name and the record line it is looked up in.
struct RecordedNameSearch {
  const uint8_t* listText;
  const InstallationRecord* record;
  bool allRecorded;
};

// An entry name of a record line as a zero-terminated text; false when it is longer than
// any name of a Windows folder.
bool CopyEntryName(const char* name, size_t length, char (&copy)[kEntryNameBytes]) {
  if (length >= kEntryNameBytes) return false;
  std::memcpy(copy, name, length);
  copy[length] = '\0';
  return true;
}

// Calls visit(name, length) for the entry names of record r, read from its line as
// ReadRecordEntries reads them from the list text, until visit answers false.
template <typename Visit>
void ForEachRecordedName(const uint8_t* text, const InstallationRecord& r, Visit visit) {
  uint32_t p = RecordEntriesOffset(text, r);
  if (p <= r.lineStart || r.lineEnd == 0) return;
  ArchiveEntryText read{};
  for (uint32_t n = 0; n < kMaxEntries && p < r.lineEnd && text[p] != kRecordEntriesEnd &&
                       ReadArchiveEntry(text, r.lineEnd, &p, &read);
       ++n) {
    if (!visit(reinterpret_cast<const char*>(text + read.nameStart), read.nameEnd - read.nameStart))
      return;
  }
}

// Whether the entries of record r name the file name (in either case, as Windows does).
bool RecordNamesFile(const uint8_t* text, const InstallationRecord& r, const char* name) {
  const size_t length = std::strlen(name);
  bool named = false;
  ForEachRecordedName(text, r, [&](const char* entry, size_t entryLength) {
    named = SameFileName(entry, entryLength, name, length);
    return !named;
  });
  return named;
}

// Whether a compiler executable that record r names stands in the held folder.
bool RecordedExecutablePresent(const uint8_t* text, const RtlHeldFolder& held,
                               const InstallationRecord& r) {
  bool present = false;
  ForEachRecordedName(text, r, [&](const char* name, size_t length) {
    char copy[kEntryNameBytes];
    present = CopyEntryName(name, length, copy) && IsCompilerExecutable(copy) &&
              RtlExistsInFolder(held, copy);
    return !present;
  });
  return present;
}

bool VisitRecordedName(const char* name, void* context) {
  RecordedNameSearch& search = *static_cast<RecordedNameSearch*>(context);
  search.allRecorded = RecordNamesFile(search.listText, *search.record, name);
  return search.allRecorded;
}

}  // namespace

bool FolderHoldsOnlyRecordedFiles(const ListState& s, const RtlHeldFolder& held,
                                  int32_t recordIndex) {
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return false;
  const InstallationRecord& r = s.records[recordIndex];
  if (!r.folder) return false;
  RecordedNameSearch search{s.listText, &r, true};
  if (RtlForEachEntryInFolder(held, VisitRecordedName, &search) != 0) return false;
  return search.allRecorded;
}

void LoadRecordEntries(ListState& s, int32_t recordIndex) {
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
  ReadRecordEntries(s, r, r.entriesStart);
}

int32_t UninstallRecordIn(ListState& s, const RtlHeldFolder& held, int32_t recordIndex,
                          int32_t removeModified) {
  s.removalRefusal = RefusalNone;
  if (s.statusLetter > kHighestManagedLetter) return NothingTried(s);
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return NothingTried(s);
  InstallationRecord& r = s.records[recordIndex];
  if (!r.folder) return NothingTried(s);
  LoadRecordEntries(s, recordIndex);
  // An empty table is no proof that nothing of the installation is left: an earlier
  // attempt in this run emptied it (and kept the record because a file stayed), or the
  // record carries the failure mark. Its files are then looked at again.
  if (s.entryCount == 0) ReloadRecordEntries(s, recordIndex);

  // Nothing is deleted for a record that does not prove to be this installer's own
  // while a file of it stands: the record stays, with the failure mark.
  const FileEntry* proof = ProofOfOwnInstallation(s, held);
  if (!proof && AnyEntryPresent(s, held)) {
    s.removalRefusal = RecordedExecutablePresent(s.listText, held, r) ? RefusalProofNotStamped
                                                                      : RefusalProofMissing;
    r.entriesStart = kRemovalFailedMark;
    return NothingTried(s);
  }
  RtlFileTrust proofTrust{};
  const bool proofTrusted =
      !proof || (RtlTrustOfFile(held, proof->name, &proofTrust) == 0 && ProofVouches(proofTrust));

  int32_t result = 0;
  bool fileLeft = false;   // a file of the installation is left on disk
  // The compiler executable goes last, and only when every other file went: while a
  // file of the installation stays, so does the proof that a later attempt needs.
  for (const bool executables : {false, true}) {
    for (uint32_t i = 0; i < s.entryCount; ++i) {
      FileEntry& entry = s.entries[i];
      if (IsCompilerExecutable(entry.name) != executables) continue;
      if (executables && (result != 0 || fileLeft)) {
        if (entry.status != Missing || PresentThoughMissing(held, entry)) fileLeft = true;
        continue;
      }
      switch (RemoveEntryFile(s, held, entry, removeModified, proofTrusted)) {
        case Removal::Gone:
        case Removal::Kept: break;
        case Removal::Left: fileLeft = true; break;
        case Removal::Failed:
          result = 1;
          if (IsSafeEntryName(entry.name)) fileLeft = true;
          break;
      }
    }
  }

  // The record is dropped unless a file of the installation is left on disk: its
  // record then stays in the list, so that a later run can inspect what remains and
  // finish the removal, and it carries the failure mark, so that the inspect screen
  // says something is left rather than that the installation has been removed.
  if (fileLeft)
    r.entriesStart = kRemovalFailedMark;
  else
    DropRecordLine(s, &r);
  s.entryCount = 0;
  s.listChanged = 1;
  s.versionNotice = NoNotice;
  return result;
}

namespace {

// Holds the folder of record recordIndex for an uninstall. A folder that is gone (or
// out of reach: a drive unplugged) is not held and its record stays; one that cannot be
// held safely (a link on its way, a system folder by its final path) is not touched,
// and its record gets the failure mark.
bool HoldRecordFolder(ListRun& s, int32_t recordIndex, RtlHeldFolder* held) {
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return false;
  InstallationRecord& r = s.records[recordIndex];
  if (!r.folder || s.statusLetter > kHighestManagedLetter) return false;
  const FolderHoldResult hold = HoldInstallationFolder(r.folder, false, s.systemFolders, held);
  s.removalRefusal = hold == FolderHoldLink     ? RefusalFolderLink
                     : hold == FolderHoldSystem ? RefusalSystemFolder
                                                : RefusalNone;
  if (hold != FolderHeld && hold != FolderHoldMissing) r.entriesStart = kRemovalFailedMark;
  return hold == FolderHeld;
}

}  // namespace

bool RecordProvesItselfIn(const ListState& s, const RtlHeldFolder& held, int32_t recordIndex) {
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return false;
  const InstallationRecord& r = s.records[recordIndex];
  bool proved = false;
  ForEachRecordedName(s.listText, r, [&](const char* name, size_t length) {
    char copy[kEntryNameBytes];
    proved = CopyEntryName(name, length, copy) && IsSafeEntryName(copy) &&
             IsCompilerExecutable(copy) && FileHoldsStamp(held, copy, r.folder);
    return !proved;
  });
  return proved;
}

bool RecordProvesItself(const ListRun& s, int32_t recordIndex) {
  if (recordIndex < 0 || static_cast<uint32_t>(recordIndex) >= s.recordCount) return false;
  const InstallationRecord& r = s.records[recordIndex];
  RtlHeldFolder held;
  if (!r.folder || HoldInstallationFolder(r.folder, false, s.systemFolders, &held) != FolderHeld)
    return false;
  const bool proved = RecordProvesItselfIn(s, held, recordIndex);
  RtlReleaseFolder(&held);
  return proved;
}

int32_t UninstallRecord(ListRun& s, int32_t recordIndex, int32_t removeModified) {
  RtlHeldFolder held;
  if (!HoldRecordFolder(s, recordIndex, &held)) return NothingTried(s);
  const int32_t result = UninstallRecordIn(s, held, recordIndex, removeModified);
  RtlReleaseFolder(&held);
  return result;
}

void RemoveInstallation(ListRun& s, int32_t removeModified) {
  if (s.currentRecord >= s.recordCount) return;
  InstallationRecord& r = s.records[s.currentRecord];
  const int32_t index = static_cast<int32_t>(s.currentRecord);
  RtlHeldFolder held;
  if (!HoldRecordFolder(s, index, &held)) {
    NothingTried(s);
    r.entriesStart = kRemovalFailedMark;
  } else {
    if (UninstallRecordIn(s, held, index, removeModified) == 1)
      r.entriesStart = kRemovalFailedMark;
    else if (removeModified == 1 && RtlRemoveHeldFolder(&held) != 0)
      r.entriesStart = kRemovalFailedMark;
    RtlReleaseFolder(&held);
  }
  // The list on disk follows at once: a run that ends without closing its window (a
  // crash, a power cut) leaves no record of files that are gone.
  SaveInstallationList(s);
}
