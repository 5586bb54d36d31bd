// The screen set-ups and updates of the wizard: captions, texts, looks, visibility and
// enabled state of Form1's controls for each of its screens.
#include "ui/screens.h"

#include <cassert>
#include <string>

#include "installlist/inspect_uninstall.h"
#include "installlist/record_line.h"
#include "state/product_text.h"
#include "ui/installer_state.h"
#include "ui/basis.h"
#include "ui/texts.h"

// ---- common steps ----

void SetEditReadOnlyLook() {
  TEdit* edit = Form1->Edit1;
  edit->SetColor(clBtnFace);
  edit->SetReadOnly(true);
  edit->SetTabStop(false);
  edit->SetVisible(true);
}

void SetEditEditableLook() {
  TEdit* edit = Form1->Edit1;
  edit->SetColor(clWindow);
  edit->SetReadOnly(false);
  edit->SetTabStop(true);
  edit->SetVisible(true);
}

void SetFolderButtons() {
  TForm1& f = *Form1;
  f.Button2->SetCaption("Back");
  f.Button3->SetCaption("Next");
  f.Button5->SetCaption("Browse");
  f.Button1->SetVisible(true);
  f.Button2->SetVisible(true);
  f.Button3->SetVisible(true);
  f.Button5->SetVisible(true);
  f.Button2->SetEnabled(true);
  f.Button5->SetEnabled(true);
}

void SetQuestionButtons() {
  TForm1& f = *Form1;
  SetEditReadOnlyLook();
  f.Button2->SetCaption("Back");
  f.Button3->SetCaption("Yes");
  f.Button5->SetVisible(false);
}

// ---- screen set-ups ----

static const char* MainScreenRemark() {
  const InstallerState& s = installerState;
  if (!s.currentFolder || s.versionNotice == NoNotice) return kRemarkNoInstallation;
  if (s.versionNotice == AnotherVersion) return kRemarkAnotherVersion;
  return kRemarkSameVersion;
}

// Whether a record is left to inspect: a live one, whose installation may still be on
// disk (uninstalled records and those whose folder was gone at start are not).
static bool AnyRecordLeft() {
  const InstallerState& s = installerState;
  for (uint32_t k = 0; k < s.recordCount && k < kMaxRecords; ++k)
    if (s.records[k].lineEnd != 0) return true;
  return false;
}

void ShowMainScreen() {
  TForm1& f = *Form1;
  f.Button1->SetCaption("Help");
  f.Button2->SetCaption("Inspect");
  f.Button3->SetCaption("Install");
  f.Button4->SetCaption("Exit");
  f.Button2->SetVisible(true);
  f.Button5->SetVisible(false);
  f.Button6->SetVisible(false);
  f.Button1->SetEnabled(true);
  f.Button2->SetEnabled(AnyRecordLeft());
  f.Button3->SetEnabled(true);
  f.Label1->SetCaption(productText);
  SetEditReadOnlyLook();
  f.Edit1->SetText(MainScreenRemark());
  installerState.wizardState = MainScreen;
}

void ShowFolderScreen() {
  TForm1& f = *Form1;
  SetFolderButtons();
  f.Label1->SetCaption("Decide folder name for the compiler files");
  f.Edit1->SetText(installerState.chosenFolder ? installerState.chosenFolder : "");
  SetEditEditableLook();
  installerState.wizardState = FolderScreen;
}

void ShowConfirmInstall() {
  TForm1& f = *Form1;
  f.Button2->SetCaption("Back");
  f.Button2->SetVisible(true);
  f.Button3->SetCaption("Finish");
  f.Button5->SetVisible(false);
  f.Label1->SetCaption("Select 'Finish' to perform the installation");
  SetEditReadOnlyLook();
  installerState.wizardState = ConfirmInstall;
}

void ShowOverwriteQuestion() {
  SetQuestionButtons();
  Form1->Label1->SetCaption("The folder contains an installation, do you want to overwrite it?");
  installerState.wizardState = AskOverwrite;
}

void ShowModifiedQuestion() {
  SetQuestionButtons();
  Form1->Label1->SetCaption(kModifiedFilesQuestion);
  installerState.wizardState = AskRemoveModified;
}

void ShowInspectScreen() {
  TForm1& f = *Form1;
  f.Button1->SetCaption("Details");
  f.Button2->SetCaption("Back");
  f.Button3->SetCaption("Uninstall");
  f.Button5->SetCaption("<<");
  f.Button6->SetCaption(">>");
  f.Button1->SetVisible(true);
  f.Button3->SetVisible(true);
  f.Button5->SetVisible(true);
  f.Button6->SetVisible(true);
  // The box shows the record's folder, which may be longer than the box: Tab reaches it
  // and the arrow keys, Home and End scroll it.
  f.Edit1->SetTabStop(true);
  ShowCurrentRecord();
  installerState.wizardState = InspectScreen;
}

void ShowConfirmUninstall() {
  TForm1& f = *Form1;
  f.Label1->SetCaption("Select 'Finish' to perform the uninstallation");
  f.Button2->SetCaption("Back");
  f.Button3->SetCaption("Finish");
  installerState.wizardState = ConfirmUninstall;
}

// ---- inspect and details updates ----

void ShowCurrentRecord() {
  LoadRecordEntries(installerState, static_cast<int32_t>(installerState.currentRecord));
  ShowRecordStatus();
}

static bool CurrentRecordRemovalFailed() {
  const InstallerState& s = installerState;
  return s.currentRecord < s.recordCount &&
         s.records[s.currentRecord].entriesStart == kRemovalFailedMark;
}

// The failed removal of the current record, with its reason when this run's last
// removal attempt was of that record and gave one.
static std::string RemovalFailedText() {
  const InstallerState& s = installerState;
  std::string text = "Error, some file(s)/folder was not removed";
  const char* reason = RemovalRefusalText(s.removalRefusal);
  if (reason && s.loadedRecord == static_cast<int32_t>(s.currentRecord)) text = text + "\n" + reason;
  return text;
}

void ShowRecordStatus() {
  TForm1& f = *Form1;
  const InstallerState& s = installerState;
  if (s.entryCount == 0) {
    if (s.statusLetter > kHighestManagedLetter)
      f.Label1->SetCaption("New installation");
    else if (CurrentRecordRemovalFailed())
      f.Label1->SetCaption(RemovalFailedText());
    else
      f.Label1->SetCaption("Installation has been removed");
    f.Button1->SetEnabled(false);
  } else if (s.modifiedCount + s.missingCount == 0) {
    f.Label1->SetCaption("Installation inspected, status OK");
    f.Button1->SetEnabled(false);
  } else {
    f.Label1->SetCaption(InspectedCountsText(s.modifiedCount, s.missingCount));
    f.Button1->SetEnabled(true);
  }
  f.Edit1->SetText(s.currentDescription ? s.currentDescription : "");
  f.Button3->SetEnabled(s.entryCount != 0 && s.statusLetter <= kHighestManagedLetter);
  f.Button5->SetEnabled(s.currentRecord != 0);
  f.Button6->SetEnabled(s.currentRecord + 1 < s.recordCount);
}

void ShowNextDetail(int32_t step) {
  InstallerState& s = installerState;
  assert(s.entryCount <= kMaxEntries);   // the walk below indexes entries up to entryCount
  bool back = true, forward = true;
  int found = 0;
  int64_t index;
  if (step == 0) {
    index = 0;
    step = +1;
    back = false;
  } else {
    index = static_cast<int64_t>(s.detailCursor) + step;
  }
  for (;; index += step) {
    if (index < 0) {
      back = false;
      break;
    }
    if (index >= static_cast<int64_t>(s.entryCount)) {
      forward = false;
      break;
    }
    const FileEntry& entry = s.entries[index];
    if (entry.status == Unchanged) continue;
    if (++found == 2) break;   // another such file lies this way: its arrow stays enabled
    s.detailCursor = static_cast<int32_t>(index);
    Form1->Edit1->SetText(DetailText(entry));
  }
  if (s.modifiedCount + s.missingCount <= 1) back = forward = false;
  Form1->Button5->SetEnabled(back);
  Form1->Button6->SetEnabled(forward);
}
