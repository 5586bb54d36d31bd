// The wizard's actions: each runs the core operation behind a click and then sets up
// the screen that shows its outcome.
#include "ui/wizard_actions.h"

#include <cstring>

#include "installlist/inspect_uninstall.h"
#include "installlist/records.h"
#include "install/install_procedure.h"
#include "payload/payload_blocks.h"
#include "platform/vcl/vcl_text.h"
#include "state/path_rules.h"
#include "ui/basis.h"
#include "ui/folder_entry.h"
#include "ui/installer_state.h"
#include "ui/screens.h"
#include "ui/texts.h"


// After a creation refused to the user: a folder in Program Files (the suggestion of a
// run that is not elevated) makes way for the user's own programs folder, which Back
// then shows; any other folder only says what happened.
static VclText AccessDeniedText(bool underProgramFiles) {
  InstallerState& s = installerState;
  VclText text = FailureText(FolderAccessDenied);
  if (!underProgramFiles) return text;
  char own[kFolderBytes];
  if (!PerUserProgramsFolder(own) || !FolderFitsWindowsLimits(own, s.payloadLongestName))
    return text;
  std::memcpy(s.chosenFolder, own, std::strlen(own) + 1);
  return text + "\n" + kOwnProgramsFolderOffered;
}

// After RecordNotSaved: the system's text, and under it why the list could not take the
// record and what to do, when the list says why.
static VclText RecordNotSavedText() {
  const VclText text = FailureText(RecordNotSaved);
  const VclText reason = ListFaultText(installerState.listFault);
  return reason.empty() ? text : text + "\n" + reason;
}

void FolderScreenNext() {
  InstallerState& s = installerState;
  s.removalRecord = -1;
  // A text longer than the folder buffer holds is refused rather than cut short. The
  // refusal says why on a second line; the text stays for the user to change.
  const VclText reason = FolderRefusalReason();
  if (!reason.empty()) {
    Form1->Label1->SetCaption(VclText(kFolderNotAcceptable) + "\n" + reason);
    return;
  }
  if (MatchChosenFolder(s)) {
    ShowOverwriteQuestion();
    return;
  }
  // A folder of no record must be empty: said now, with what is in it, rather than after
  // Finish.
  const VclText notEmpty = NonEmptyFolderReason();
  if (!notEmpty.empty()) {
    Form1->Label1->SetCaption(VclText(kFolderNotAcceptable) + "\n" + notEmpty);
    return;
  }
  ShowConfirmInstall();
}

void FolderScreenBack() {
  // Back takes the text over unchecked, but never a part of it: a folder the user did
  // not choose would be offered on the next visit.
  if (!TakeOverFolderText()) {
    Form1->Label1->SetCaption(kFolderNotAcceptable);
    return;
  }
  ShowMainScreen();
}

void PerformInstallation() {
  InstallerState& s = installerState;
  ShowInstallingScreen();

  const bool underProgramFiles = IsUnderProgramFiles(s, s.chosenFolder);
  int32_t result = PrepareInstallation(s);
  if (result == InstallReady) result = RunInstallation(s);

  if (result == InstallReady)
    ShowCompletedScreen(CompletionText(s.filesWritten, s.bytesWritten, PayloadTotalKB,
                                       s.elapsedTime, s.chosenFolder));
  else
    ShowFailedScreen(result == FolderAccessDenied ? AccessDeniedText(underProgramFiles)
                     : result == RecordNotSaved   ? RecordNotSavedText()
                                                  : FailureText(result));
}

void OverwriteAnsweredYes() {
  if (installerState.modifiedCount > 0)
    ShowModifiedQuestion();
  else
    ShowConfirmInstall();
}

void StepRecord(int32_t step) {
  InstallerState& s = installerState;
  // The arrows are disabled at either end; the bounds hold even if a click slips by.
  if (step < 0 && s.currentRecord == 0) return;
  if (step > 0 && s.currentRecord + 1 >= s.recordCount) return;
  s.currentRecord += step;
  ShowCurrentRecord();
}

void StartUninstall() {
  InstallerState& s = installerState;
  s.uninstallModified = 1;
  if (s.modifiedCount > 0)
    ShowUninstallModifiedQuestion();
  else
    ShowConfirmUninstall();
}

void KeepModifiedFiles() {
  installerState.uninstallModified = 0;
  ShowConfirmUninstall();
}

void FinishUninstall() {
  RemoveInstallation(installerState, installerState.uninstallModified);
  ShowInspectScreen();
}
