// Installation records: the list text parsed into the record table at start-up, the
// suggested folder, matching the chosen folder against the live records, and the
// record line of a new installation.
//
// The record line is format/record_line.h's: its entries are the installed blocks'
// header texts one after the other, handed in by the install procedure.
#include "installlist/records.h"

#include <cassert>
#include <cstring>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/record_line.h"
#include "platform/rtl/rtl.h"
#include "state/arena.h"
#include "state/folder_rule.h"
#include "state/join_path.h"
#include "state/path_rules.h"
#include "state/product_text.h"

namespace {

constexpr char kDefaultSubfolder[] = "qolm\\VQ3K";
constexpr uint32_t kMatchPositions = kFolderBytes;

// The characters [from, to) of listText as a new zero-terminated text from the arena.
char* CutText(const ListState& s, uint32_t from, uint32_t to) {
  uint32_t length = to > from ? to - from : 0;
  char* text = static_cast<char*>(TextArenaAllocate(length + 1));
  if (text) std::memcpy(text, s.listText + from, length);
  return text;
}

uint32_t FindQuote(const ListState& s, uint32_t from, uint32_t end) {
  return FindRecordQuote(s.listText, from, end);
}

// Copies folder into chosenFolder when it fits (at most 249 characters).
bool SetChosenFolder(const RunFolders& s, const char* folder) {
  char* chosen = s.chosenFolder;
  size_t length = std::strlen(folder);
  if (!chosen || length > kMaxFolderLength) return false;
  std::memcpy(chosen, folder, length + 1);
  return true;
}

// The suggestion when no earlier installation is known: programFilesFolder\qolm\VQ3K.
// A suggestion that would not fit, or that the folder rule refuses (a ProgramFiles
// variable that is relative or names a network share), leaves the folder empty.
void SuggestDefaultFolder(const RunFolders& s) {
  JoinedPath folder;
  if (!JoinPathInto(s.programFilesFolder, kDefaultSubfolder, &folder) ||
      FolderFaultOf(folder.text, s.systemFolders) != FolderFits ||
      !SetChosenFolder(s, folder.text)) {
    if (s.chosenFolder) s.chosenFolder[0] = '\0';
  }
}

}  // namespace

void ParseInstallationList(ListRun& s) {
  const uint8_t* text = s.listText;
  const uint32_t listLength = text ? s.listLength : 0;
  const size_t productLength = std::strlen(productText);

  uint32_t k = 0;
  uint32_t start = 0;
  int32_t sameVersion = -1;
  uint32_t lastLive = 0;
  uint32_t liveCount = 0;

  for (uint32_t end; (end = RecordLineEnd(text, listLength, start)) != 0; start = end) {
    // A foreign line (another version's, a broken one, a folder the installer may not
    // act on) is no record: it is skipped here and kept in the file by every save.
    RecordFolder quotes;
    if (!FindRecordFolder(text, start, end, s.systemFolders, &quotes)) continue;
    const uint32_t q1 = quotes.openingQuote;
    const uint32_t q2 = quotes.closingQuote;

    InstallationRecord& r = s.records[k];
    r.folder = CutText(s, q1 + 1, q2);
    r.description = CutText(s, start + kRecordLineOpeningBytes, q2 + 1);
    if (!r.folder || !r.description) break;   // out of memory: the window is closing
    const bool live = RtlPathExists(r.folder);
    r.lineStart = start;
    r.lineEnd = end;
    r.entriesStart = RecordEntriesStart(q2);
    if (!live) {
      DropRecordLine(s, &r);   // its folder is gone: the next save leaves it out
    } else {
      lastLive = k;
      ++liveCount;
      if (std::strncmp(r.description, productText, productLength) == 0 &&
          r.description[productLength] == ' ')
        sameVersion = static_cast<int32_t>(k);
    }
    ++k;
    if (k == kMaxParsedRecords) break;
  }

  if (liveCount == 0) {
    s.listLength = 0;
    SuggestDefaultFolder(s);
    return;
  }
  s.recordCount = k;
  if (sameVersion >= 0) {
    s.currentRecord = static_cast<uint32_t>(sameVersion);
    s.versionNotice = SameVersion;
  } else {
    s.currentRecord = lastLive;
  }
  s.currentFolder = s.records[s.currentRecord].folder;
  // A recorded folder too long for the folder buffer is never cut short into another
  // folder's name, and one whose installation does not prove to be this installer's
  // own (a record another program wrote, a VQ3K.EXE lost) is never offered to be
  // written over: the default suggestion is offered instead, and a user who means that
  // folder types it.
  if (!RecordProvesItself(s, static_cast<int32_t>(s.currentRecord)) ||
      !SetChosenFolder(s, s.currentFolder))
    SuggestDefaultFolder(s);
}

int32_t MatchChosenFolder(ListRun& s) {
  if (!s.chosenFolder || !RtlPathExists(s.chosenFolder)) return 0;
  for (uint32_t k = 0; k < s.recordCount && k < kMaxRecords; ++k) {
    const InstallationRecord& r = s.records[k];
    if (r.lineEnd == 0 || !r.folder) continue;
    if (SameFolderText(s.chosenFolder, r.folder, kMatchPositions)) {
      s.removalRecord = static_cast<int32_t>(k);
      LoadRecordEntries(s, s.removalRecord);
      return 1;
    }
  }
  return 0;
}

int32_t AppendInstallationRecord(ListRun& s, std::span<const HeaderText> headers) {
  if (s.recordCount >= kMaxRecords) {
    s.listFault = kListFull;
    return kRecordNotAppended;
  }
  // The line's length when every piece fits; the list text makes room for it first.
  const char* const pieces[] = {kRecordLineOpening, productText, kRecordFolderOpening,
                                s.chosenFolder, kRecordFolderClosing};
  uint64_t expected = std::strlen(kRecordLineClosing);
  for (const char* piece : pieces) expected += std::strlen(piece);
  for (const HeaderText& header : headers) expected += header.length;
  if (expected >= kListTextBytes || !MakeRoomInListText(s, expected)) {
    s.listFault = kListFull;
    return kRecordNotAppended;
  }

  InstallationRecord& r = s.records[s.recordCount];
  r = InstallationRecord{};
  r.lineStart = s.listLength;
  for (const char* piece : pieces) AppendListText(s, piece);
  for (const HeaderText& header : headers) {
    // The list text is zero-terminated: a header text with a zero byte in it is left
    // out, and the length check below then refuses the line.
    const char* text = reinterpret_cast<const char*>(header.bytes);
    if (header.length != 0 && !std::memchr(text, 0, header.length))
      AppendListBytes(s, text, header.length);
  }
  AppendListText(s, kRecordLineClosing);
  r.lineEnd = s.listLength;
  s.recordCount += 1;
  s.listChanged = 1;
  // A line that lost a piece does not describe the installation.
  if (r.lineEnd - r.lineStart != expected) {
    WithdrawInstallationRecord(s);
    s.listFault = kListNotSaved;
    return kRecordNotAppended;
  }
  // The new record is a record like the parsed ones, so that a failed installation
  // whose files could not all be taken back can be inspected and removed in this run.
  const uint32_t q1 = FindQuote(s, r.lineStart, r.lineEnd);
  const uint32_t q2 = FindQuote(s, q1 + 1, r.lineEnd);
  assert(q1 < q2 && q2 < r.lineEnd);   // the whole line was written: both quotes are in it
  r.folder = CutText(s, q1 + 1, q2);
  r.description = CutText(s, r.lineStart + kRecordLineOpeningBytes, q2 + 1);
  r.entriesStart = RecordEntriesStart(q2);
  return 0;
}

void WithdrawInstallationRecord(ListState& s) {
  if (s.recordCount == 0) return;
  InstallationRecord& r = s.records[s.recordCount - 1];
  // The line may be on disk already: the next save leaves it out.
  DropRecordLine(s, &r);
  s.listLength = r.lineStart;
  if (s.listText) s.listText[s.listLength] = '\0';
  r = InstallationRecord{};
  s.recordCount -= 1;
  if (s.loadedRecord == static_cast<int32_t>(s.recordCount)) s.loadedRecord = kNoRecordLoaded;
}

void MarkInstallationRecordFailed(ListState& s) {
  if (s.recordCount == 0) return;
  s.records[s.recordCount - 1].entriesStart = kRemovalFailedMark;
}

bool PerUserProgramsFolder(char (&folder)[kFolderBytes]) {
  folder[0] = '\0';
  const char* local = RtlGetEnv("LOCALAPPDATA");
  JoinedPath programs;
  JoinedPath joined;
  if (!local || !*local || !JoinPathInto(local, "Programs", &programs) ||
      !JoinPathInto(programs.text, kDefaultSubfolder, &joined))
    return false;
  const size_t length = std::strlen(joined.text);
  if (length > kMaxFolderLength) return false;
  std::memcpy(folder, joined.text, length + 1);
  return true;
}

bool IsUnderProgramFiles(const RunFolders& folders, const char* folder) {
  const char* programFiles = folders.programFilesFolder;
  if (!programFiles || !*programFiles || !folder) return false;
  size_t n = std::strlen(programFiles);
  if (IsPathSeparator(programFiles[n - 1]) && LastPathSeparator(programFiles, n) == n - 1) --n;
  if (std::strlen(folder) <= n || !IsPathSeparator(folder[n])) return false;
  // Both cut after n characters; a Program Files longer than a joined path is no
  // folder the installer writes to.
  JoinedPath head;
  JoinedPath parent;
  if (n >= kJoinedPathBytes) return false;
  std::memcpy(head.text, folder, n);
  head.text[n] = '\0';
  std::memcpy(parent.text, programFiles, n);
  parent.text[n] = '\0';
  return SameFolderText(head.text, parent.text, n + 1);
}
