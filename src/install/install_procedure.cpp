// The install procedure behind the wizard's Finish. PrepareInstallation checks the
// temporary folder and the payload, removes the earlier installation recorded for the
// folder, and checks chosenFolder: an existing folder must be empty, a missing one is
// only planned. RunInstallation decodes and checks the three blocks, appends the
// installation record and saves the list, and only then creates the missing folder
// levels and writes the files. So at every moment the list on disk names everything the
// installation may have written: a process that ends in the middle (killed, crashed, a
// power cut) leaves a record that Inspect shows and Uninstall removes. A failed attempt
// (a full disk, a file that cannot be created) takes back what it wrote and its record;
// what it cannot take back stays recorded, with the failure mark.
#include "install/install_procedure.h"

#include <cassert>
#include <cstring>
#include <iterator>
#include <string>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/records.h"
#include "payload/extract_block.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "format/payload_block.h"
#include "state/installer_state.h"
#include "state/path_rules.h"

namespace {

constexpr int32_t kHundredthsPerMinute = 6000;
// A listing of a non-root folder holds its own entry and its parent's.
constexpr int kEntriesOfEmptyFolder = 2;
// A level takes at least one character and a separator.
constexpr uint32_t kMaxFolderLevels = kFolderBytes / 2 + 1;

// The levels an attempt created: where each ends in chosenFolder, outermost first.
struct CreatedLevels {
  uint32_t count;
  uint32_t ends[kMaxFolderLevels];
};

// Seconds × 100 + hundredths of the current local time: 0 to 5999.
int32_t ClockWithinMinute() {
  int seconds = 0;
  int hundredths = 0;
  RtlLocalClock(&seconds, &hundredths);
  return seconds * 100 + hundredths;
}

// 0 for an empty folder, else FolderListFailed, FolderListShort or FolderNotEmpty.
int32_t TestFolderEmpty(const char* folder) {
  switch (RtlCountFolderEntries(folder, kEntriesOfEmptyFolder + 1)) {
    case 0: return FolderListFailed;
    case 1: return FolderListShort;
    case kEntriesOfEmptyFolder: return InstallReady;
    default: return FolderNotEmpty;
  }
}

// Walks chosenFolder up to the nearest level that exists, cutting the text at each
// separator (a separator at position 0 is never cut), and answers how many levels are
// missing; *n is then where the last cut was made (0 when there is none).
uint32_t WalkUpToExistingLevel(char* folder, uint32_t* n) {
  uint32_t missing = 0;
  *n = static_cast<uint32_t>(std::strlen(folder));
  while (!RtlPathExists(folder)) {
    const uint32_t separator = static_cast<uint32_t>(LastPathSeparator(folder, *n));
    *n = separator < *n ? separator : 0;
    ++missing;
    if (*n == 0) break;
    folder[*n] = '\0';
  }
  return missing;
}

// Puts the text back level by level from the cut at n, with a backslash at each cut
// (a cut made by a slash comes back as a backslash); create makes each level as it
// comes back, outermost first, and records where it ends. After a failed creation the
// text reads as the level that failed. 0, FolderNameError, or FolderAccessDenied when
// the system refused the user the right to create the level (a standard user under
// Program Files).
int32_t RestoreLevels(char* folder, uint32_t n, uint32_t missing, bool create,
                      CreatedLevels* created) {
  for (uint32_t level = 0; level < missing; ++level) {
    if (n > 0) folder[n] = '\\';
    while (folder[n] != '\0') ++n;
    if (!create) continue;
    const int made = RtlCreateFolder(folder);
    if (made == kRtlAccessDenied) return FolderAccessDenied;
    if (made != 0) return FolderNameError;
    assert(created->count < kMaxFolderLevels);
    created->ends[created->count++] = n;
  }
  return InstallReady;
}

// Checks chosenFolder without creating anything: an existing folder must be empty; for
// a missing one the text takes the form the creation will give it (a backslash at each
// level that is to be made).
int32_t CheckFolder(char* folder) {
  uint32_t n = 0;
  const uint32_t missing = WalkUpToExistingLevel(folder, &n);
  if (missing == 0) return TestFolderEmpty(folder);
  CreatedLevels none{};
  return RestoreLevels(folder, n, missing, false, &none);
}

// Creates the levels of chosenFolder that are missing, outermost first.
int32_t CreateFolderLevels(char* folder, CreatedLevels* created) {
  uint32_t n = 0;
  const uint32_t missing = WalkUpToExistingLevel(folder, &n);
  return RestoreLevels(folder, n, missing, true, created);
}

// Removes the levels this attempt created, innermost first; 0 when all are gone.
int32_t RemoveCreatedLevels(const char* folder, const CreatedLevels& created) {
  int32_t result = 0;
  for (uint32_t i = created.count; i-- > 0;)
    if (RtlRemoveFolder(std::string(folder, created.ends[i]).c_str()) != 0) result = -1;
  return result;
}

// Takes back what a failed attempt wrote: its files and the folder levels it created.
// When nothing of it is left, its record goes too; otherwise the record stays, marked
// as failed, so that the inspect screen shows the failure now and a later run can
// remove what is left.
void TakeBackAttempt(const CreatedLevels& created) {
  InstallerState& s = installerState;
  const bool filesGone = RemoveWrittenFiles() == 0;
  const bool levelsGone = filesGone && RemoveCreatedLevels(s.chosenFolder, created) == 0;
  if (filesGone && levelsGone) {
    WithdrawInstallationRecord();
  } else {
    MarkInstallationRecordFailed();
  }
  SaveInstallationList();
}

}  // namespace

int32_t PrepareInstallation() {
  InstallerState& s = installerState;
  s.elapsedTime = ClockWithinMinute();
  s.extractStatus = 0;
  s.filesWritten = 0;
  s.bytesWritten = 0;

  if (!s.tempFolder || !*s.tempFolder || !RtlPathExists(s.tempFolder)) return TempFolderMissing;
  if (!s.payload) return PayloadDamaged;
  for (int k = 0; k < kPayloadBlockCount; ++k)
    if (!VerifyPayloadBlock(s.payload[k].start, s.payload[k].streamLength)) return PayloadDamaged;
  if (s.removalRecord >= 0) {
    // The earlier installation goes only when nothing else is in its folder: an
    // overwrite that would end in "folder is not empty" deletes nothing.
    if (!FolderHoldsOnlyRecordedFiles(s.removalRecord)) return FolderNotEmpty;
    UninstallRecord(s.removalRecord, 1);
  }
  if (!s.chosenFolder) return FolderNameError;
  return CheckFolder(s.chosenFolder);
}

int32_t AppendRecordOfDecodedBlocks() {
  const InstallerState& s = installerState;
  static_assert(std::size(InstallerState{}.decodedBlocks) == kPayloadBlockCount);
  // The record names what the payload layer decoded; the installation list takes it as
  // plain text. ReadBlockArchive left each header text at the start of its block,
  // headerLengths[k] bytes long.
  HeaderText headers[kPayloadBlockCount];
  for (int k = 0; k < kPayloadBlockCount; ++k)
    headers[k] = HeaderText{s.decodedBlocks[k], s.decodedBlocks[k] ? s.headerLengths[k] : 0};
  return AppendInstallationRecord(headers);
}

int32_t RunInstallation() {
  InstallerState& s = installerState;
  // Only after PrepareInstallation returned 0, which it does only with both in place.
  assert(s.payload && s.chosenFolder);
  // Every block is decoded and checked before anything is written.
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    ReadBlockArchive(s.payload[k].start + kPayloadHeaderBytes, s.payload[k].streamLength, k);
    if (s.extractStatus >= kExtractFailed) return s.extractStatus;
    s.extractStatus += kBlockDone;
  }
  s.extractStatus = 0;

  // The record goes to disk first: whatever happens from here on, even the end of the
  // process, the list names every file this installation may write.
  if (AppendRecordOfDecodedBlocks() != 0) return RecordNotSaved;
  if (SaveInstallationList() != 0) {
    WithdrawInstallationRecord();
    return RecordNotSaved;
  }

  CreatedLevels created{};
  int32_t result = CreateFolderLevels(s.chosenFolder, &created);
  if (result == InstallReady) {
    WriteInstallationFiles();
    if (s.extractStatus >= kExtractFailed) result = s.extractStatus;
  }
  if (result != InstallReady) {
    TakeBackAttempt(created);
    return result;
  }

  s.elapsedTime = ClockWithinMinute() - s.elapsedTime;
  if (s.elapsedTime < 0) s.elapsedTime += kHundredthsPerMinute;
  return InstallReady;
}
