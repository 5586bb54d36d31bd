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
//
// The folder is held (held_folder.h) from before the overwrite's proof, or from its
// creation, to the attempt's last write or take-back: every check of it, every delete
// and every write act on the held folder, which no other program can swap meanwhile.
#include "install/install_procedure.h"

#include <cassert>
#include <cstring>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/record_line.h"
#include "installlist/records.h"
#include "payload/extract_block.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "format/payload_block.h"
#include "state/held_folder.h"
#include "state/path_rules.h"

namespace {

constexpr int32_t kHundredthsPerMinute = 6000;

// Seconds × 100 + hundredths of the current local time: 0 to 5999.
int32_t ClockWithinMinute() {
  int seconds = 0;
  int hundredths = 0;
  RtlLocalClock(&seconds, &hundredths);
  return seconds * 100 + hundredths;
}

// A counter of a held folder's entries, up to the first that makes it non-empty.
bool CountEntry(const char*, void* context) {
  return ++*static_cast<int*>(context) == 0;
}

// 0 for an empty held folder, else FolderListFailed or FolderNotEmpty.
int32_t TestFolderEmpty(const RtlHeldFolder& folder) {
  int entries = 0;
  if (RtlForEachEntryInFolder(folder, CountEntry, &entries) != 0) return FolderListFailed;
  return entries == 0 ? InstallReady : FolderNotEmpty;
}

// The result of a refused hold: a file in place of the folder cannot be listed as one.
int32_t HoldRefusal(FolderHoldResult hold) {
  switch (hold) {
    case FolderHoldDenied: return FolderAccessDenied;
    case FolderHoldNotFolder: return FolderListFailed;
    default: return FolderNameError;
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

// Puts the text back level by level from the cut at n, with a backslash at each cut (a
// cut made by a slash comes back as a backslash): the form the creation will give it.
void RestoreLevels(char* folder, uint32_t n, uint32_t missing) {
  for (uint32_t level = 0; level < missing; ++level) {
    if (n > 0) folder[n] = '\\';
    while (folder[n] != '\0') ++n;
  }
}

// Checks chosenFolder without creating anything: a folder that exists is held and
// must be empty; for a missing one the text takes the form the creation will give it.
int32_t CheckFolder(InstallRun& s, char* folder) {
  if (s.installFolder.levelCount == 0) {
    const FolderHoldResult hold =
        HoldInstallationFolder(folder, false, s.systemFolders, &s.installFolder);
    if (hold == FolderHoldMissing) {
      uint32_t n = 0;
      const uint32_t missing = WalkUpToExistingLevel(folder, &n);
      RestoreLevels(folder, n, missing);
      return InstallReady;
    }
    if (hold != FolderHeld) return HoldRefusal(hold);
  }
  // A repair writes over the recorded files, which the folder holds and nothing else.
  return s.repairing ? InstallReady : TestFolderEmpty(s.installFolder);
}

// Takes back what a failed attempt wrote: its files and the folder levels it created.
// When nothing of it is left, its record goes too; otherwise the record stays, marked
// as failed, so that the inspect screen shows the failure now and a later run can
// remove what is left.
void TakeBackAttempt(InstallRun& s) {
  const bool filesGone =
      s.installFolder.levelCount == 0 || RemoveWrittenFiles(s, s.installFolder) == 0;
  bool levelsGone = false;
  if (filesGone)
    levelsGone = RtlRemoveCreatedLevels(&s.installFolder) == 0;
  else
    RtlReleaseFolder(&s.installFolder);
  if (filesGone && levelsGone) {
    WithdrawInstallationRecord(s);
  } else {
    MarkInstallationRecordFailed(s);
  }
  SaveInstallationList(s);
}

// The end of an attempt that stops before RunInstallation: nothing stays held.
int32_t Refuse(InstallRun& s, int32_t result) {
  RtlReleaseFolder(&s.installFolder);
  return result;
}

}  // namespace

int32_t PrepareInstallation(InstallRun& s) {
  s.elapsedTime = ClockWithinMinute();
  s.extractStatus = 0;
  s.filesWritten = 0;
  s.bytesWritten = 0;
  s.repairing = 0;
  RtlReleaseFolder(&s.installFolder);

  if (!s.tempFolder || !*s.tempFolder || !RtlPathExists(s.tempFolder)) return TempFolderMissing;
  if (!s.payload) return PayloadDamaged;
  for (int k = 0; k < kPayloadBlockCount; ++k)
    if (!VerifyPayloadBlock(s.payload[k].start, s.payload[k].streamLength)) return PayloadDamaged;
  if (!s.chosenFolder) return FolderNameError;
  if (s.removalRecord >= 0) {
    const FolderHoldResult hold =
        HoldInstallationFolder(s.chosenFolder, false, s.systemFolders, &s.installFolder);
    if (hold != FolderHeld && hold != FolderHoldMissing) return Refuse(s, HoldRefusal(hold));
    // The earlier installation goes only when nothing else is in its folder: an
    // overwrite that would end in "folder is not empty" deletes nothing. One that does
    // not prove to be the installer's own (its VQ3K.EXE lost or never stamped) is
    // repaired instead: the payload is written over its files, and nothing is deleted
    // on its record's word.
    if (hold == FolderHeld) {
      if (!FolderHoldsOnlyRecordedFiles(s, s.installFolder, s.removalRecord))
        return Refuse(s, FolderNotEmpty);
      const InstallationRecord& r = s.records[s.removalRecord];
      const bool managed = static_cast<int8_t>(s.listText[r.lineStart]) <= kHighestManagedLetter;
      if (!managed || RecordProvesItselfIn(s, s.installFolder, s.removalRecord))
        UninstallRecordIn(s, s.installFolder, s.removalRecord, 1);
      else
        s.repairing = 1;
    }
  }
  const int32_t result = CheckFolder(s, s.chosenFolder);
  return result == InstallReady ? result : Refuse(s, result);
}

int32_t AppendRecordOfDecodedBlocks(InstallRun& s) {
  // The record names what the payload layer decoded; the installation list takes it as
  // plain text. ReadBlockArchive left each header text at the start of its block,
  // headerLengths[k] bytes long.
  HeaderText headers[kPayloadBlockCount];
  for (int k = 0; k < kPayloadBlockCount; ++k)
    headers[k] = HeaderText{s.decodedBlocks[k], s.decodedBlocks[k] ? s.headerLengths[k] : 0};
  return AppendInstallationRecord(s, headers);
}

int32_t RunInstallation(InstallRun& s) {
  // Only after PrepareInstallation returned 0, which it does only with both in place.
  assert(s.payload && s.chosenFolder);
  // Every block is decoded and checked before anything is written.
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    ReadBlockArchive(s, s.chosenFolder, s.payload[k].start + kPayloadHeaderBytes,
                     s.payload[k].streamLength, k);
    if (s.extractStatus >= kExtractFailed) return s.extractStatus;
    s.extractStatus += kBlockDone;
  }
  s.extractStatus = 0;

  // The record goes to disk first: whatever happens from here on, even the end of the
  // process, the list names every file this installation may write.
  if (AppendRecordOfDecodedBlocks(s) != 0) return Refuse(s, RecordNotSaved);
  if (SaveInstallationList(s) != 0) {
    WithdrawInstallationRecord(s);
    return Refuse(s, RecordNotSaved);
  }

  // A folder that was missing is created and held now; one that appeared since the
  // check must be as empty as one that was there.
  int32_t result = InstallReady;
  if (s.installFolder.levelCount == 0) {
    const FolderHoldResult hold =
        HoldInstallationFolder(s.chosenFolder, true, s.systemFolders, &s.installFolder);
    if (hold != FolderHeld)
      result = HoldRefusal(hold);
    else if (s.installFolder.firstCreated == s.installFolder.levelCount)
      result = TestFolderEmpty(s.installFolder);
  }
  if (result == InstallReady) {
    WriteInstallationFiles(s, s.installFolder);
    if (s.extractStatus >= kExtractFailed) result = s.extractStatus;
  }
  if (result != InstallReady) {
    TakeBackAttempt(s);
    return result;
  }
  RtlReleaseFolder(&s.installFolder);
  // The repaired installation's files are the new record's now, and its proof holds:
  // the earlier record goes.
  if (s.repairing) {
    DropRecordLine(s, &s.records[s.removalRecord]);
    s.listChanged = 1;
  }

  s.elapsedTime = ClockWithinMinute() - s.elapsedTime;
  if (s.elapsedTime < 0) s.elapsedTime += kHundredthsPerMinute;
  return InstallReady;
}
