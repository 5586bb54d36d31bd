// The screen set-ups and updates of the wizard: captions, texts, looks, visibility and
// enabled state of Form1's controls for each of its screens.
#include "ui/screens.h"

#include <cassert>

#include "installlist/inspect_uninstall.h"
#include "installlist/record_line.h"
#include "platform/vcl/vcl_text.h"
#include "state/product_text.h"
#include "ui/installer_state.h"
#include "ui/basis.h"
#include "ui/texts.h"

// ---- the screens' looks ----

// What a look does to one property: leave it as the previous screen left it, or set it.
enum Change : uint8_t { Keep, Yes, No };

// The edit box's look: kept, read-only (the button face, not a tab stop), editable (the
// window colour, a tab stop), a tab stop only (its look kept), or hidden.
enum EditLook : uint8_t { EditKept, EditReadOnly, EditEditable, EditReachable, EditHidden };

// The buttons' captions, by number, so that a look's row stays a few bytes.
enum Caption : uint8_t {
  CaptionKept, CaptionHelp, CaptionInspect, CaptionInstall, CaptionExit, CaptionBack,
  CaptionNext, CaptionBrowse, CaptionFinish, CaptionYes, CaptionNo, CaptionDetails,
  CaptionUninstall, CaptionEarlier, CaptionLater, CaptionOk
};
const char* const kCaptionTexts[] = {
  nullptr, "Help", "Inspect", "Install", "Exit", "Back", "Next", "Browse", "Finish", "Yes",
  "No", "Details", "Uninstall", "<<", ">>", "OK"};

// One button of a look: its caption, whether it is shown and whether it is enabled.
struct ButtonLook {
  Caption caption;
  Change visible;
  Change enabled;
};

// A screen's look: the state it leads to, Label1's caption (null: the set-up composes
// it), the edit box and Button1 to Button6 (Button4 is Exit, Button5 and Button6 sit
// beside the edit box).
struct ScreenLook {
  int32_t state;
  const char* label;
  EditLook edit;
  ButtonLook buttons[6];
};

constexpr ButtonLook kKept{CaptionKept, Keep, Keep};
constexpr ButtonLook kShown{CaptionKept, Yes, Keep};
constexpr ButtonLook kHidden{CaptionKept, No, Keep};

// The looks, in the order of their rows in kLooks.
enum Look : uint8_t {
  MainLook, FolderLook, ConfirmInstallLook, OverwriteLook, ModifiedLook, InspectLook,
  DetailsLook, UninstallModifiedLook, ConfirmUninstallLook, InstallingLook, CompletedLook,
  FailedLook
};

// Each set-up changes only what its screen needs: every other property stays as the
// screen before left it (so the inspect screen's arrows keep their enabled state when
// the uninstall questions come back to it).
const ScreenLook kLooks[] = {
    // MainLook: Label1 the product, the box a remark, Inspect enabled while a record is left.
    {MainScreen, nullptr, EditReadOnly,
     {{CaptionHelp, Keep, Yes}, {CaptionInspect, Yes, Keep}, {CaptionInstall, Keep, Yes},
      {CaptionExit, Keep, Keep}, kHidden, kHidden}},
    // FolderLook: the box holds chosenFolder.
    {FolderScreen, "Decide folder name for the compiler files", EditEditable,
     {kShown, {CaptionBack, Yes, Yes}, {CaptionNext, Yes, Keep}, kKept,
      {CaptionBrowse, Yes, Yes}, kKept}},
    // ConfirmInstallLook
    {ConfirmInstall, "Select 'Finish' to perform the installation", EditReadOnly,
     {kKept, {CaptionBack, Yes, Keep}, {CaptionFinish, Keep, Keep}, kKept, kHidden, kKept}},
    // OverwriteLook
    {AskOverwrite, "The folder contains an installation, do you want to overwrite it?",
     EditReadOnly,
     {kKept, {CaptionBack, Keep, Keep}, {CaptionYes, Keep, Keep}, kKept, kHidden, kKept}},
    // ModifiedLook
    {AskRemoveModified, kModifiedFilesQuestion, EditReadOnly,
     {kKept, {CaptionBack, Keep, Keep}, {CaptionYes, Keep, Keep}, kKept, kHidden, kKept}},
    // InspectLook: the record's status and folder follow (ShowCurrentRecord). The box may
    // hold a folder longer than it shows: Tab reaches it, the arrow keys scroll it.
    {InspectScreen, nullptr, EditReachable,
     {{CaptionDetails, Yes, Keep}, {CaptionBack, Keep, Keep}, {CaptionUninstall, Yes, Keep},
      kKept, {CaptionEarlier, Yes, Keep}, {CaptionLater, Yes, Keep}}},
    // DetailsLook: the first modified or missing file follows (ShowNextDetail).
    {DetailsScreen, nullptr, EditKept,
     {kHidden, kKept, kHidden, kKept, {CaptionKept, Keep, No}, {CaptionKept, Keep, Yes}}},
    // UninstallModifiedLook and ConfirmUninstallLook: neither the details nor the record
    // arrows belong to the uninstall questions; they come back with the inspect screen.
    {AskUninstallModified, kModifiedFilesQuestion, EditKept,
     {kHidden, {CaptionNo, Keep, Keep}, {CaptionYes, Keep, Keep}, kKept, kHidden, kHidden}},
    {ConfirmUninstall, "Select 'Finish' to perform the uninstallation", EditKept,
     {kHidden, {CaptionBack, Keep, Keep}, {CaptionFinish, Keep, Keep}, kKept, kHidden,
      kHidden}},
    // InstallingLook: while the installation runs.
    {ConfirmInstall, "Please wait - installing files", EditKept,
     {kHidden, kHidden, kHidden, kHidden, kKept, kKept}},
    // CompletedLook and FailedLook: Label1 the outcome's text.
    {Completed, nullptr, EditHidden,
     {kKept, kKept, {CaptionOk, Yes, Keep}, kKept, kKept, kKept}},
    {InstallFailed, nullptr, EditKept, {kShown, kShown, kKept, kShown, kKept, kKept}},
};
static_assert(sizeof kLooks / sizeof kLooks[0] == FailedLook + 1, "a row for every look");

static void SetChange(TControl* control, Change visible, Change enabled) {
  if (visible != Keep) control->SetVisible(visible == Yes);
  if (enabled != Keep) control->SetEnabled(enabled == Yes);
}

// Sets what the look changes, then wizardState.
static void ShowLook(Look which) {
  const ScreenLook& look = kLooks[which];
  TForm1& f = *Form1;
  TButton* const buttons[6] = {f.Button1, f.Button2, f.Button3, f.Button4, f.Button5, f.Button6};
  for (int i = 0; i < 6; ++i) {
    const ButtonLook& b = look.buttons[i];
    if (b.caption != CaptionKept) buttons[i]->SetCaption(kCaptionTexts[b.caption]);
    SetChange(buttons[i], b.visible, b.enabled);
  }
  if (look.label) f.Label1->SetCaption(look.label);
  TEdit* edit = f.Edit1;
  switch (look.edit) {
    case EditKept: break;
    case EditReadOnly:
    case EditEditable: {
      const bool editable = look.edit == EditEditable;
      edit->SetColor(editable ? clWindow : clBtnFace);
      edit->SetReadOnly(!editable);
      edit->SetTabStop(editable);
      edit->SetVisible(true);
      break;
    }
    case EditReachable: edit->SetTabStop(true); break;
    case EditHidden: edit->SetVisible(false); break;
  }
  installerState.wizardState = look.state;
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
  ShowLook(MainLook);
  Form1->Button2->SetEnabled(AnyRecordLeft());
  Form1->Label1->SetCaption(productText);
  Form1->Edit1->SetText(MainScreenRemark());
}

void ShowFolderScreen() {
  Form1->Edit1->SetText(installerState.chosenFolder ? installerState.chosenFolder : "");
  ShowLook(FolderLook);
}

void ShowConfirmInstall() { ShowLook(ConfirmInstallLook); }

void ShowOverwriteQuestion() { ShowLook(OverwriteLook); }

void ShowModifiedQuestion() { ShowLook(ModifiedLook); }

void ShowInspectScreen() {
  ShowLook(InspectLook);
  ShowCurrentRecord();
}

void ShowDetailsScreen() {
  ShowLook(DetailsLook);
  ShowNextDetail(0);
}

void ShowUninstallModifiedQuestion() { ShowLook(UninstallModifiedLook); }

void ShowConfirmUninstall() { ShowLook(ConfirmUninstallLook); }

void ShowInstallingScreen() {
  ShowLook(InstallingLook);
  Form1->Repaint();
}

void ShowCompletedScreen(const VclText& text) {
  Form1->Label1->SetCaption(text);
  ShowLook(CompletedLook);
}

void ShowFailedScreen(const VclText& text) {
  Form1->Label1->SetCaption(text);
  ShowLook(FailedLook);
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
static VclText RemovalFailedText() {
  const InstallerState& s = installerState;
  VclText text = "Error, some file(s)/folder was not removed";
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
