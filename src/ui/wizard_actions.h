// The wizard's actions behind the buttons that do more than show a screen: leaving the
// folder screen, installing, answering the questions, stepping through the records and
// their details, and uninstalling.
#pragma once
#include <cstdint>

void FolderScreenNext();       // FolderScreen, "Next"
void FolderScreenBack();       // FolderScreen, "Back"
void PerformInstallation();    // ConfirmInstall, "Finish"
void OverwriteAnsweredYes();   // AskOverwrite, "Yes"
void StepRecord(int32_t step); // InspectScreen, "<<" (-1) and ">>" (+1)
void StartUninstall();         // InspectScreen, "Uninstall"
void KeepModifiedFiles();      // AskUninstallModified, "No"
void FinishUninstall();        // ConfirmUninstall, "Finish"
