// InstallerState: the one record of an installer run, composed of its owners' parts:
// the state layer's folders (RunFolders), the installation list's (ListState), the
// extraction's (ExtractState), the install procedure's (InstallState) and the wizard's
// own (ScreenState, below). Each layer's functions take the part they own (the install
// procedure InstallRun, the parts it drives); the wizard, at the top, holds the one
// instance and hands it down, so that every member reads as installerState.chosenFolder,
// installerState.wizardState, ... Nothing it refers to is ever freed.
#pragma once
#include <cstdint>

#include "install/install_procedure.h"

// WizardState values (wizardState, savedState).
enum : int32_t {
  MainScreen = 0,
  FolderScreen = 1,
  ConfirmInstall = 2,
  Completed = 3,
  InstallFailed = 4,
  HelpMode = 5,
  AskOverwrite = 6,
  AskRemoveModified = 7,
  InspectScreen = 8,
  DetailsScreen = 9,
  AskUninstallModified = 10,
  ConfirmUninstall = 11,
};

// The wizard's part: the screen shown and the user's answers.
struct ScreenState {
  int32_t wizardState;
  int32_t savedState;
  int32_t helpPage;                // 1 to 10 while in help
  int32_t detailCursor;            // index into entries of the file the details screen shows
  int32_t uninstallModified;
};

// A value-initialised record (InstallerState{}) is zero throughout; attaching the run's
// buffers (run_buffers.h) makes it the record a run starts with.
struct InstallerState : InstallRun, ScreenState {};

extern InstallerState installerState;
