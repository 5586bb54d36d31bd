// The install procedure behind the wizard's Finish: PrepareInstallation checks the
// temporary folder and the payload, removes the earlier installation recorded for the
// folder, and makes sure chosenFolder is an existing empty folder or creates it level
// by level; RunInstallation extracts the three blocks, measures the elapsed time and
// appends the installation record.
#include "install/install_procedure.h"

#include <cstring>

#include "installlist/inspect_uninstall.h"
#include "installlist/records.h"
#include "payload/extract_block.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "state/block_checksum.h"
#include "state/installer_state.h"
#include "state/path_rules.h"

namespace {

constexpr int32_t kHundredthsPerMinute = 6000;
// A listing of a non-root folder holds its own entry and its parent's.
constexpr int kEntriesOfEmptyFolder = 2;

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

// Makes sure chosenFolder exists: walks up to the nearest level that exists, cutting
// the text at each separator, then creates the missing levels outermost first, putting
// a backslash back at each cut. After a failed creation the text reads as the level
// that failed. An existing folder must be empty.
int32_t ReadyFolder(char* folder) {
  uint32_t n = static_cast<uint32_t>(std::strlen(folder));
  uint32_t missing = 0;
  while (!RtlPathExists(folder)) {
    while (n > 0) {
      --n;
      if (IsPathSeparator(folder[n])) break;
    }
    ++missing;
    if (n == 0) break;   // a separator at position 0 is never cut
    folder[n] = '\0';
  }
  if (missing == 0) return TestFolderEmpty(folder);

  for (uint32_t level = 0; level < missing; ++level) {
    if (n > 0) folder[n] = '\\';
    while (folder[n] != '\0') ++n;
    if (RtlCreateFolder(folder) != 0) return FolderNameError;
  }
  return InstallReady;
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
  if (s.removalRecord >= 0) UninstallRecord(s.removalRecord, 1);
  if (!s.chosenFolder) return FolderNameError;
  return ReadyFolder(s.chosenFolder);
}

int32_t RunInstallation() {
  InstallerState& s = installerState;
  for (int k = 0; k < kPayloadBlockCount; ++k)
    ExtractBlock(s.payload[k].start + kPayloadHeaderBytes, s.payload[k].streamLength, k);
  if (s.extractStatus >= kExtractFailed) return s.extractStatus;

  s.elapsedTime = ClockWithinMinute() - s.elapsedTime;
  if (s.elapsedTime < 0) s.elapsedTime += kHundredthsPerMinute;
  AppendInstallationRecord();
  return InstallReady;
}
