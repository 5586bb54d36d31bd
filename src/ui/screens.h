// The wizard's screens: each set-up operation changes only the properties of Form1's
// controls that its screen needs and leaves the rest as the previous screen left them,
// then sets wizardState. Used by the click handlers, the start-up and leaving help.
#pragma once
#include <cstdint>

// Screen set-ups.
void ShowMainScreen();          // -> MainScreen
void ShowFolderScreen();        // -> FolderScreen
void ShowConfirmInstall();      // -> ConfirmInstall
void ShowOverwriteQuestion();   // -> AskOverwrite
void ShowModifiedQuestion();    // -> AskRemoveModified
void ShowInspectScreen();       // -> InspectScreen
void ShowConfirmUninstall();    // -> ConfirmUninstall

// Screen updates of the inspect and details screens.
void ShowCurrentRecord();
void ShowRecordStatus();
void ShowNextDetail(int32_t step);   // step -1, 0 (first) or +1

// Common steps.
void SetEditReadOnlyLook();
void SetEditEditableLook();
void SetFolderButtons();
void SetQuestionButtons();
