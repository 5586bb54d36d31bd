// The install procedure: PrepareInstallation checks the payload blocks of the run
// (installerState.payload) and chosenFolder, RunInstallation records the installation,
// creates the folder and extracts the three blocks.
#pragma once
#include <cstdint>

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

int32_t PrepareInstallation();
// Appends the record line of the installation in chosenFolder with the header texts of
// the blocks that ReadBlockArchive decoded, block 0 first: AppendInstallationRecord's
// result. RunInstallation does this once every block is read.
int32_t AppendRecordOfDecodedBlocks();
// 0, FolderNameError, FolderAccessDenied, RecordNotSaved, or an extractStatus of 100 or
// more.
int32_t RunInstallation();
