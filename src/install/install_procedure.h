// The install procedure: PrepareInstallation checks the payload blocks of the run
// (payload) and chosenFolder, RunInstallation records the installation, creates the
// folder and extracts the three blocks. Its part of a run's record is InstallState; its
// functions take InstallRun, which composes that part with the parts of the layers it
// drives, the installation list's and the extraction's.
#pragma once
#include <cstdint>

#include "installlist/list_state.h"
#include "payload/extract_block.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"

// Set by the start-up (payload, payloadLongestName) and by the install procedure (the
// rest).
struct InstallState {
  const PayloadBlockRef* payload;  // the kPayloadBlockCount blocks this run installs
  uint32_t payloadLongestName;     // the longest file name in them (PayloadLongestName)
  int32_t elapsedTime;             // the start time, then the elapsed time, in 1/100 s
  int32_t repairing;               // 1: the payload goes over an earlier installation whose
                                   //   proof failed, deleting nothing on its record's word
  RtlHeldFolder installFolder;     // chosenFolder, held from before the overwrite's proof
                                   //   to the last write of an attempt (held_folder.h)
};

struct InstallRun : ListRun, ExtractState, InstallState {};

// InstallResult values.
enum : int32_t {
  InstallReady = 0,
  FolderNotEmpty = 1,
  FolderNameError = 2,
  TempFolderMissing = 3,
  FolderListFailed = 4,
  FolderListShort = 5,
  PayloadDamaged = 7,
  RecordNotSaved = 8,   // the record could not be added to the list file: nothing written
  FolderAccessDenied = 9,   // creating a level of the folder was refused to the user
};

int32_t PrepareInstallation(InstallRun& run);
// Appends the record line of the installation in chosenFolder with the header texts of
// the blocks that ReadBlockArchive decoded, block 0 first: AppendInstallationRecord's
// result. RunInstallation does this once every block is read.
int32_t AppendRecordOfDecodedBlocks(InstallRun& run);
// 0, FolderNameError, FolderAccessDenied, RecordNotSaved, or an extractStatus of 100 or
// more.
int32_t RunInstallation(InstallRun& run);
