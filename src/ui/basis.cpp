// Module Basis: TForm1's stored layout (the constructor places every control at its
// design position with its design font, caption and tab order, and loads the banner),
// and its event handlers, which dispatch each click on wizardState to the screens,
// help pages, folder entry and wizard actions, then settle the keyboard focus.
#include "ui/basis.h"

#include "ui/installer_state.h"
#include "ui/startup.h"
#include "ui/banner.h"
#include "ui/focus.h"
#include "ui/folder_entry.h"
#include "ui/help_pages.h"
#include "ui/screens.h"
#include "ui/wizard_actions.h"

TForm1* Form1 = nullptr;

namespace {

// Design bounds of the window (outer size, frame included).
constexpr int kFormLeft = 186, kFormTop = 119, kFormWidth = 741, kFormHeight = 434;
// Label1's lines break where its left margin, kept on the right of the banner's width,
// begins: a long folder in a text (the completion text names the folder) stays inside
// the window.
constexpr int kBannerWidth = 733, kLabelLeft = 32;
constexpr int kLabelWrapWidth = kBannerWidth - 2 * kLabelLeft;

const TFontModel kFormFont{"MS Sans Serif", 11, false, clWindowText};
const TFontModel kLabelFont{"Arial", 16, true, clWindowText};
const TFontModel kEditFont{"Arial", 16, false, clWindowText};
const TFontModel kButtonFont{"MS Sans Serif", 16, true, clWindowText};
const TFontModel kButton1Font{"MS Sans Serif", 16, true, clBlack};

// Tab order of the controls that take the focus: the reading order of the window, the
// row of the edit box (Edit1, Button5, Button6), then the row of buttons from left to
// right. Button3, the main button of the first screen, is the default button and has
// the focus when the window is first shown; after each click the screen's main button
// takes both (ui/focus.h).
constexpr int kTabEdit1 = 0, kTabButton5 = 1, kTabButton6 = 2, kTabButton1 = 3,
              kTabButton2 = 4, kTabButton3 = 5, kTabButton4 = 6;

TButton* MakeButton(TForm* form, const char* name, int left, int top, int width, int height,
                    const TFontModel& font, int tabOrder) {
  TButton* button = new TButton(form, name, left, top, width, height);
  button->SetFont(font);
  button->SetCaption(name);
  button->SetTabOrder(tabOrder, true);
  return button;
}

}  // namespace

TForm1::TForm1() : TForm("Form1", kFormLeft, kFormTop, kFormWidth, kFormHeight) {
  SetCaption("Form1");
  SetColor(clBtnFace);
  SetFont(kFormFont);

  Image1 = new TImage(this, "Image1", 0, 0, kBannerWidth, 189);
  TJPEGImage banner;
  banner.LoadFromMemory(kBannerJpeg, kBannerJpegSize);
  Image1->SetPicture(banner);

  Label1 = new TLabel(this, "Label1", kLabelLeft, 208, 51, 19);
  Label1->SetFont(kLabelFont);
  Label1->SetWrapWidth(kLabelWrapWidth);
  Label1->SetCaption("Label1");

  Edit1 = new TEdit(this, "Edit1", 32, 248, 469, 26);
  Edit1->SetFont(kEditFont);
  Edit1->SetTabOrder(kTabEdit1, true);
  Edit1->SetMaxLength(static_cast<int>(kMaxFolderLength));
  Edit1->SetText("Edit1");
  Edit1->OnChange = TNotifyEvent::Of<&TForm1::Edit1Change>(this);

  Button1 = MakeButton(this, "Button1", 36, 308, 105, 57, kButton1Font, kTabButton1);
  Button2 = MakeButton(this, "Button2", 232, 308, 105, 57, kButtonFont, kTabButton2);
  Button3 = MakeButton(this, "Button3", 376, 308, 105, 57, kButtonFont, kTabButton3);
  Button4 = MakeButton(this, "Button4", 556, 308, 105, 57, kButtonFont, kTabButton4);
  Button5 = MakeButton(this, "Button5", 516, 240, 89, 41, kButtonFont, kTabButton5);
  Button6 = MakeButton(this, "Button6", 612, 240, 89, 41, kButtonFont, kTabButton6);
  Button1->OnClick = TNotifyEvent::Of<&TForm1::Button1Click>(this);
  Button2->OnClick = TNotifyEvent::Of<&TForm1::Button2Click>(this);
  Button3->OnClick = TNotifyEvent::Of<&TForm1::Button3Click>(this);
  Button4->OnClick = TNotifyEvent::Of<&TForm1::Button4Click>(this);
  Button5->OnClick = TNotifyEvent::Of<&TForm1::Button5Click>(this);
  Button6->OnClick = TNotifyEvent::Of<&TForm1::Button6Click>(this);
  Button3->SetDefault(true);
  SetActiveControl(Button3);

  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  OpenDialog1->SetTitle("Enter Folder Name");
  OpenDialog1->SetOptions(ofHideReadOnly | ofNoChangeDir | ofEnableSizing);
  OpenDialog1->OnCanClose = TCloseQueryEvent::Of<&TForm1::OpenDialog1CanClose>(this);
  OpenDialog1->OnClose = TNotifyEvent::Of<&TForm1::OpenDialog1Close>(this);

  Timer1 = new TTimer(this);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = TNotifyEvent::Of<&TForm1::Timer1Timer>(this);

  OnCreate = TNotifyEvent::Of<&TForm1::FormCreate>(this);
  OnClose = TCloseEvent::Of<&TForm1::FormClose>(this);
}

void TForm1::FormCreate(TObject*) { RunStartup(); }

void TForm1::FormClose(TObject*, TCloseAction&) { RunShutdown(); }

void TForm1::Button1Click(TObject*) {
  const int32_t before = installerState.wizardState;
  switch (before) {
    case HelpMode: LeaveHelp(); break;
    case InspectScreen: ShowDetailsScreen(); break;
    default: OpenHelp(); break;
  }
  FollowScreenWithFocus(before);
}

void TForm1::Button2Click(TObject*) {
  const int32_t before = installerState.wizardState;
  switch (before) {
    case MainScreen: ShowInspectScreen(); break;
    case FolderScreen: FolderScreenBack(); break;
    case ConfirmInstall:
    case InstallFailed:
    case AskOverwrite:
    case AskRemoveModified: ShowFolderScreen(); break;
    case HelpMode: HelpPageBack(); break;
    case InspectScreen: ShowMainScreen(); break;
    case DetailsScreen:
    case ConfirmUninstall: ShowInspectScreen(); break;
    case AskUninstallModified: KeepModifiedFiles(); break;
    default: break;
  }
  FollowScreenWithFocus(before);
}

void TForm1::Button3Click(TObject*) {
  const int32_t before = installerState.wizardState;
  switch (before) {
    case MainScreen: ShowFolderScreen(); break;
    case FolderScreen: FolderScreenNext(); break;
    case ConfirmInstall: PerformInstallation(); break;
    case Completed: Close(); break;
    case HelpMode: HelpPageForward(); break;
    case AskOverwrite: OverwriteAnsweredYes(); break;
    case AskRemoveModified: ShowConfirmInstall(); break;
    case InspectScreen: StartUninstall(); break;
    case AskUninstallModified: ShowConfirmUninstall(); break;
    case ConfirmUninstall: FinishUninstall(); break;
    default: break;
  }
  FollowScreenWithFocus(before);
}

void TForm1::Button4Click(TObject*) { Close(); }

void TForm1::Button5Click(TObject*) {
  const int32_t before = installerState.wizardState;
  switch (before) {
    case FolderScreen: Browse(); break;
    case InspectScreen: StepRecord(-1); break;
    case DetailsScreen: ShowNextDetail(-1); break;
    default: break;
  }
  FollowScreenWithFocus(before);
}

void TForm1::Button6Click(TObject*) {
  const int32_t before = installerState.wizardState;
  switch (before) {
    case InspectScreen: StepRecord(+1); break;
    case DetailsScreen: ShowNextDetail(+1); break;
    default: break;
  }
  FollowScreenWithFocus(before);
}

void TForm1::OpenDialog1CanClose(TObject*, bool& canClose) {
  TakeDialogFileName();
  canClose = true;
}

void TForm1::OpenDialog1Close(TObject*) {}
void TForm1::Edit1Change(TObject*) {}
void TForm1::Timer1Timer(TObject*) {}
