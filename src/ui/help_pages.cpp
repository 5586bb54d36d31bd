// The ten help pages, the page for each screen, and entering, paging and leaving help.
#include "ui/help_pages.h"

#include "ui/installer_state.h"
#include "ui/basis.h"
#include "ui/screens.h"

namespace {

// Each page begins with its number in brackets and two spaces; pages 9 and 10 end with
// a line break.
const char* const kHelpPages[kLastHelpPage] = {
    "[1]  This installation program will extract the compiler files into a\n"
    "single folder (directory). It is also possible to inspect and\n"
    "uninstall previous installations. Up to 3 MB of free space is needed.",

    "[2]  VQ3K LITE is the free edition of the VQ3K compiler for smaller programs.\n"
    "The full edition adds optimisation for size and speed and the library sources.\n"
    "Both editions read the same source files and share the same command line.",

    "[3]  A default folder for the compiler files is automatically suggested.\n"
    "This can be changed manually or entered by the 'Browse' button.\n"
    "It is recommended to use the automatically suggested folder.",

    "[4]  The folder must be new or empty. Non-empty folders are not accepted.\n"
    "Earlier installations located in the folder will be overwritten (deleted)\n"
    "when selecting the 'Yes' button.",

    "[5]  Earlier installations are scanned to detect modified files.\n"
    "It is recommended to inspect these files (.C,.H) to decide if they\n"
    "should be saved or moved.",

    "[6]  The last installation step is to select the 'Finish' button.\n"
    "Then the files will be extracted automatically to the selected\n"
    "folder, and the installation is complete.",

    "[7]  After installation the compiler is available as a command line executable.\n"
    "No integrated environment is included, but the compiler\n"
    "can also be started from other environments (if available).",

    "[8]  No other installation action than extracting the files to a single\n"
    "folder is performed. The installation can be deleted by selecting\n"
    "'Inspect' + 'Uninstall' or by deleting the folder manually.",

    "[9]  Existing installations can be inspected. The installation is\n"
    "scanned to detect modified and missing files. The 'Details' button\n"
    "will show the names of such files.\n",

    "[10]  Installation may fail for several reasons. The folder name selected\n"
    "should be inspected or another folder name could be tried.\n",
};

}  // namespace

// The range check comes before the table is indexed, because pages count from 1 and the array from
// 0: page 10 reads entry 9, while 0 or 11 gives nullptr.
const char* HelpPageText(int32_t page) {
  if (page < kFirstHelpPage || page > kLastHelpPage) return nullptr;
  return kHelpPages[page - kFirstHelpPage];
}

// States without a page of their own, the main screen among them, open on page 1, so the result is
// always a valid page number.
int32_t HelpPageForState(int32_t state) {
  switch (state) {
    case FolderScreen: return 3;
    case ConfirmInstall: return 6;
    case InstallFailed: return 10;
    case AskOverwrite: return 4;
    case AskRemoveModified: return 5;
    default: return 1;
  }
}

// Relies on helpPage being set already. Disabling << on page 1 and >> on page 10 is what keeps
// helpPage in range, since the paging functions do not check it themselves.
void ShowHelpPage() {
  TForm1& f = *Form1;
  const int32_t page = installerState.helpPage;
  f.Button2->SetEnabled(page != kFirstHelpPage);
  // For a page without text the label keeps its previous caption.
  if (const char* text = HelpPageText(page)) f.Label1->SetCaption(text);
  f.Button3->SetEnabled(page != kLastHelpPage);
}

void OpenHelp() {
  TForm1& f = *Form1;
  InstallerState& s = installerState;
  // The state must be saved before HelpMode replaces it below: it selects the first page here and
  // tells LeaveHelp which screen to rebuild.
  s.savedState = s.wizardState;
  s.helpPage = HelpPageForState(s.savedState);
  ShowHelpPage();
  s.wizardState = HelpMode;
  f.Button1->SetCaption("Exit Help");
  f.Button1->SetCancel(true);   // Escape leaves help
  f.Button2->SetCaption("<<");
  f.Button3->SetCaption(">>");
  f.Button5->SetVisible(false);
  f.Button6->SetVisible(false);
  f.Edit1->SetVisible(false);
  f.SetColor(clWhite);
}

// Undoes the changes help made to the shared controls, then lets the saved screen's own function
// set up the rest. Button5 and Button6 stay as they are here.
void LeaveHelp() {
  TForm1& f = *Form1;
  InstallerState& s = installerState;
  f.Edit1->SetVisible(true);
  f.Button1->SetCaption("Help");
  f.Button1->SetCancel(false);
  // Paging may have left one of the two disabled, as << is on page 1, so both are enabled before
  // the screen is rebuilt.
  f.Button2->SetEnabled(true);
  f.Button3->SetEnabled(true);
  f.SetColor(clBtnFace);
  s.wizardState = s.savedState;
  switch (s.savedState) {
    case MainScreen: ShowMainScreen(); break;
    case FolderScreen:
    // Help opened after a failed installation returns to the folder screen, not to the failure
    // message.
    case InstallFailed: ShowFolderScreen(); break;
    case ConfirmInstall: ShowConfirmInstall(); break;
    case AskOverwrite: ShowOverwriteQuestion(); break;
    case AskRemoveModified: ShowModifiedQuestion(); break;
    default: break;
  }
}

void HelpPageBack() {
  installerState.helpPage -= 1;
  ShowHelpPage();
}

// Stepping from page 9 to 10 disables >>. The wizard state is unchanged, so FollowScreenWithFocus,
// called by the click handler afterwards, moves the focus from Button3 to its partner Button2.
void HelpPageForward() {
  installerState.helpPage += 1;
  ShowHelpPage();
}
