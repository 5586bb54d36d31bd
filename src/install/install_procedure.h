// The install procedure: PrepareInstallation checks the payload blocks of the run
// (installerState.payload) and readies chosenFolder, RunInstallation extracts the three
// blocks and appends the installation record.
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
};

int32_t PrepareInstallation();
int32_t RunInstallation();   // 0, or an extractStatus of 100 or more
