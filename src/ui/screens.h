// The wizard's screens: each set-up operation changes only the properties of Form1's
// controls that its screen needs and leaves the rest as the previous screen left them,
// then sets wizardState. What each screen changes is one row of a table of looks
// (screens.cpp). Used by the click handlers, the wizard's actions, the start-up and
// leaving help.
#pragma once
#include <cstdint>

#include "platform/vcl/vcl_text.h"

// Screen set-ups.
void ShowMainScreen();          // -> MainScreen
void ShowFolderScreen();        // -> FolderScreen
void ShowConfirmInstall();      // -> ConfirmInstall
void ShowOverwriteQuestion();   // -> AskOverwrite
void ShowModifiedQuestion();    // -> AskRemoveModified
void ShowInspectScreen();       // -> InspectScreen
void ShowDetailsScreen();       // -> DetailsScreen, the first modified or missing file
void ShowUninstallModifiedQuestion();   // -> AskUninstallModified
void ShowConfirmUninstall();    // -> ConfirmUninstall
// The installation's screens: while it runs (painted at once, as the installation
// blocks the message loop), then its outcome with the text given.
void ShowInstallingScreen();    // stays ConfirmInstall
void ShowCompletedScreen(const VclText& text);   // -> Completed
void ShowFailedScreen(const VclText& text);      // -> InstallFailed

// Screen updates of the inspect and details screens.
void ShowCurrentRecord();
void ShowRecordStatus();
void ShowNextDetail(int32_t step);   // step -1, 0 (first) or +1
