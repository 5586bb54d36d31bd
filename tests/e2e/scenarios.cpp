// The roads a user takes through the installer (the groups Roads and TempMissing), each
// run on the real exe: a fresh install, a second run that inspects it, modified and
// missing files with their details, uninstalling (answering No, then Yes), installing
// over a recorded installation, the folder text, the temporary folder, a non-empty
// folder, the help pages and the Browse dialog. Each scenario makes its own
// installation when it needs one, so that any of them can run alone.
#include <cstdio>
#include <cstdlib>

#include "list_view.h"
#include "steps.h"

namespace {

const char* const kDiagnosticFiles[] = {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"};

const char kHelpPage1[] =
    "[1]  This installation program will extract the compiler files into a\nsingle folder (directory). "
    "It is also possible to inspect and\nuninstall previous installations. Up to 3 MB of free space is needed.";
const char kHelpPage10[] =
    "[10]  Installation may fail for several reasons. The folder name selected\nshould be inspected or "
    "another folder name could be tried.\n";

// An installation recorded in the place's list file.
bool RecordedInstallation(Suite& suite, const Place& place, std::string* folder) {
  *folder = Join(place.root, "VQ3K");
  return InstallFresh(suite, place, *folder);
}

using Roads = InstallerTest;

TEST_F(Roads, FreshInstall) {
  const std::string folder = Join(Join(place.root, "new1"), "VQ3K");   // two levels that do not exist
  if (!Launch()) return;

  ExpectText(suite, WindowCaption(run), "VQ3K Installation", "caption");
  ExpectWithin(suite, "outer size 741 x 434", [&](std::string* seen) {
    RECT outer;
    GetWindowRect(run.form, &outer);
    *seen = std::to_string(outer.right - outer.left) + " x " + std::to_string(outer.bottom - outer.top);
    return *seen == "741 x 434";
  });
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  ExpectFocus(suite, run, kButton3, "Install has the focus first");
  Shoot(suite, run, "main");

  // Tab order, the reading order: Install, Exit, then round to Help (the read-only box
  // and the disabled Inspect are passed over); Shift+Tab goes back.
  PressKey(run, VK_TAB, false);
  ExpectFocus(suite, run, kButton4, "Tab moves to Exit");
  PressKey(run, VK_TAB, false);
  ExpectFocus(suite, run, kButton1, "Tab moves round to Help");
  PressKey(run, VK_TAB, true);
  ExpectFocus(suite, run, kButton4, "Shift+Tab moves back to Exit");
  PressKey(run, VK_TAB, true);
  ExpectFocus(suite, run, kButton3, "Shift+Tab moves back to Install");

  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectScreen(suite, run, kFolderLabel, SuggestedFolder().c_str(), true);
  ExpectButtons(suite, run, kFolderButtons);
  Shoot(suite, run, "folder");
  Press(suite, run, kButton2);   // Back to the main screen
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  if (!InstallInto(suite, run, folder, true) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  Shoot(suite, run, "completed");

  ExpectInstalledFiles(suite, folder);
  for (const char* name : kDiagnosticFiles)
    ExpectPath(suite, Join(place.current, name), true, std::string(name) + " in the current folder");
  // The record is saved before the first file is written, not only at close: a run
  // that stops now leaves an installation that the next run knows.
  ExpectWithin(suite, "the list file records the installation before the window closes", [&](std::string* seen) {
    const ListView list = ReadList(Widen(place.temp));
    *seen = Describe(list);
    return RecordsFolder(list, folder);
  });
  if (!CloseWith(suite, run, kButton3)) return;
  ExpectPath(suite, Join(place.temp, kListFile), true, "list file in TEMP after close");
  ExpectCompilerRuns(suite, folder);
}

TEST_F(Roads, SecondRunInspects) {
  std::string folder;
  if (!RecordedInstallation(suite, place, &folder)) return;
  if (!Launch()) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  ExpectButtons(suite, run, kMainButtonsWithRecord);
  if (!Press(suite, run, kButton2)) return Abandon(run);
  ExpectScreen(suite, run, kStatusOk, (std::string(kProduct) + " \"" + folder + "\"").c_str(), false);
  ExpectButtons(suite, run, "Details-|Back+|Uninstall+|Exit+|<<-|>>-");
  Shoot(suite, run, "inspect");
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  CloseWith(suite, run, kButton4);
}

TEST_F(Roads, ModifiedAndMissing) {
  std::string folder;
  if (!RecordedInstallation(suite, place, &folder)) return;
  const ProductFile& modified = FirstTextFile(suite);
  const ProductFile& missing = LastTextFile(suite);
  std::string bytes;
  ReadWhole(Join(folder, modified.name), &bytes);
  WriteWhole(Join(folder, modified.name), bytes + "changed by the user\r\n");
  RemoveTree(Join(folder, missing.name));

  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, "Installation inspected, 1 file(s) found modified and 1 missing",
                    "inspect counts");
  ExpectButtons(suite, run, "Details+|Back+|Uninstall+|Exit+|<<-|>>-");
  if (!Press(suite, run, kButton1)) return Abandon(run);
  ExpectControlText(suite, run, kEdit1, "File '" + modified.name + "' is modified", "first detail");
  ExpectButtons(suite, run, ".|Back+|.|Exit+|<<-|>>+");
  Shoot(suite, run, "details");
  Press(suite, run, kButton6);
  ExpectControlText(suite, run, kEdit1, "File '" + missing.name + "' is missing", "second detail");
  ExpectButtons(suite, run, ".|Back+|.|Exit+|<<+|>>-");
  Press(suite, run, kButton5);
  ExpectControlText(suite, run, kEdit1, "File '" + modified.name + "' is modified", "back to the first");
  Press(suite, run, kButton2);
  ExpectButtons(suite, run, "Details+|Back+|Uninstall+|Exit+|<<-|>>-");
  CloseWith(suite, run, kButton4);
}

TEST_F(Roads, UninstallKeepingModified) {
  std::string folder;
  if (!RecordedInstallation(suite, place, &folder)) return;
  const ProductFile& modified = FirstTextFile(suite);
  WriteWhole(Join(folder, modified.name), "a user's own text\r\n");

  if (!Launch()) return;
  if (!Press(suite, run, kButton2) || !Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kModifiedQuestion, "question on modified files");
  ExpectButtons(suite, run, ".|No+|Yes+|Exit+|.|.");
  Shoot(suite, run, "uninstall-question");
  if (!Press(suite, run, kButton2)) return Abandon(run);   // No
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectControlText(suite, run, kLabel1, kRemoved, "uninstall outcome");
  ExpectButtons(suite, run, "Details-|Back+|Uninstall-|Exit+|<<-|>>-");
  Shoot(suite, run, "uninstalled");
  Expect(suite, Exists(Join(folder, modified.name)), "the modified file stays");
  Expect(suite, CountEntries(folder) == 1, "only the modified file stays");
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  if (!CloseWith(suite, run, kButton4)) return;
  ExpectPath(suite, Join(place.temp, kListFile), false, "the emptied list file is deleted at close");
}

TEST_F(Roads, UninstallEverything) {
  std::string folder;
  if (!RecordedInstallation(suite, place, &folder)) return;
  if (!Launch()) return;
  if (!Press(suite, run, kButton2) || !Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "no question without modified files");
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kRemoved, "uninstall outcome");
  Expect(suite, !Exists(folder), "files and folder removed");
  // The removal is saved at once: the only record gone, the list file goes too.
  ExpectPath(suite, Join(place.temp, kListFile), false, "no list file once the only record is removed");
  if (!CloseWith(suite, run, kButton4)) return;
  ExpectPath(suite, Join(place.temp, kListFile), false, "list file gone after close");
}

TEST_F(Roads, InstallOverRecorded) {
  std::string folder;
  if (!RecordedInstallation(suite, place, &folder)) return;
  const ProductFile& modified = FirstTextFile(suite);
  WriteWhole(Join(folder, modified.name), "a user's own text\r\n");

  if (!Launch()) return;
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  ExpectScreen(suite, run, kOverwrite, folder.c_str(), false);
  ExpectButtons(suite, run, kQuestionButtons);
  Shoot(suite, run, "overwrite-question");
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectScreen(suite, run, kModifiedQuestion, folder.c_str(), false);
  ExpectButtons(suite, run, kQuestionButtons);
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kConfirmLabel, "confirm after the questions");
  if (!Press(suite, run, kButton3) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  ExpectInstalledFiles(suite, folder);   // the user's change is gone with the old files
  if (!CloseWith(suite, run, kButton3)) return;
  ExpectPath(suite, Join(place.temp, kListFile), true, "list file after the reinstallation");
}

TEST_F(Roads, FolderTextRejected) {
  if (!Launch()) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen");
  const struct {
    const char* text;
    const char* reason;
  } refusals[] = {
      {"C:", kNotAbsoluteReason},
      {"C:\\", "A drive's root cannot be the installation folder: add a folder name"},
      {"x:y\\VQ3K", kNotAbsoluteReason},
      {"", "Type the folder to install into"},
  };
  for (const auto& [text, reason] : refusals) {
    TypeText(run, kEdit1, text);
    ExpectControlText(suite, run, kEdit1, text, "the folder typed");
    Press(suite, run, kButton3);
    ExpectScreen(suite, run, RejectedBecause(reason), text, true);
    ExpectButtons(suite, run, kFolderButtons);
  }
  Shoot(suite, run, "folder-rejected");
  // The box takes at most 249 characters, the room of the folder buffer.
  const std::string longText = "C:\\" + std::string(260, 'x');
  TypeText(run, kEdit1, longText);
  ExpectControlText(suite, run, kEdit1, longText.substr(0, 249), "typing stops at 249 characters");
  // A box that is not editable takes no typing.
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  TypeText(run, kEdit1, "typed");
  ExpectControlText(suite, run, kEdit1, kNoInstallation, "the read-only box keeps its text");
  CloseWith(suite, run, kButton4);
}

// TEMP and TMP unset, or naming a folder that does not exist: the installation stops
// with its message before anything is touched.
struct TempCase {
  const char* name;
  bool set;   // TEMP and TMP name a folder that does not exist; false: both unset
};

using TempMissing = InstallerCaseTest<TempCase>;

TEST_P(TempMissing, StopsBeforeAnything) {
  const std::string missingTemp = Join(place.root, "nowhere");
  const std::vector<EnvChange> environment = {{"TEMP", GetParam().set, GetParam().set ? missingTemp : ""},
                                              {"TMP", GetParam().set, GetParam().set ? missingTemp : ""}};
  const std::string folder = Join(Join(place.root, "new"), "VQ3K");
  if (!Start(suite, run, place, environment)) return;
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, "Environment variable TEMP (TMP) is not correct set!", "message");
  ExpectButtons(suite, run, kFailedButtons);
  Shoot(suite, run, GetParam().set ? "temp-nowhere" : "temp-unset");
  Expect(suite, !Exists(Join(place.root, "new")), "no folder made");
  Expect(suite, CountEntries(place.current) == 0, "nothing written in the current folder");
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true);
  CloseWith(suite, run, kButton4);
  Expect(suite, !Exists(missingTemp), "the missing temporary folder stays missing");
}

INSTANTIATE_TEST_SUITE_P(, TempMissing, ::testing::Values(TempCase{"Unset", false}, TempCase{"Nowhere", true}),
                         CaseName());

TEST_F(Roads, FolderNotEmpty) {
  const std::string folder = Join(place.root, "busy");
  MakeFolders(folder);
  WriteWhole(Join(folder, "mine.txt"), "keep me\r\n");
  if (!Launch()) return;
  // Refused at Next, naming what the folder holds; the folder stays in the field.
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Install
  if (!ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen")) return Abandon(run);
  TypeText(run, kEdit1, folder);
  if (!ExpectControlText(suite, run, kEdit1, folder, "the folder typed")) return Abandon(run);
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Next
  ExpectScreen(suite, run, RejectedBecause("The folder is not empty: it holds mine.txt"), folder.c_str(), true);
  ExpectButtons(suite, run, kFolderButtons);
  Shoot(suite, run, "refused");
  Expect(suite, CountEntries(folder) == 1, "the folder keeps only its own file");
  CloseWith(suite, run, kButton4);
}

TEST_F(Roads, HelpPages) {
  if (!Launch()) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  ExpectPixel(suite, run, 10, 300, face, "the window has the button face colour");
  const SIZE oneLine = LabelSize(run);
  if (!Press(suite, run, kButton1)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kHelpPage1, "help page 1");
  ExpectButtons(suite, run, "Exit Help+|<<-|>>+|Exit+|.|.");
  Expect(suite, !IsShown(run, kEdit1), "Edit1 hidden in help");
  ExpectPixel(suite, run, 10, 300, RGB(255, 255, 255), "the window is white in help");
  ExpectWithin(suite, "Label1 grows to three lines", [&](std::string* seen) {
    const SIZE threeLines = LabelSize(run);
    *seen = std::to_string(threeLines.cx) + "x" + std::to_string(threeLines.cy) + " from " +
            std::to_string(oneLine.cx) + "x" + std::to_string(oneLine.cy);
    return threeLines.cy >= 3 * oneLine.cy - 3 && threeLines.cx > oneLine.cx;
  });
  Shoot(suite, run, "help");
  for (int page = 2; page <= 10; ++page) Press(suite, run, kButton3);
  ExpectControlText(suite, run, kLabel1, kHelpPage10, "help page 10");
  ExpectButtons(suite, run, "Exit Help+|<<+|>>-|Exit+|.|.");
  for (int page = 9; page >= 1; --page) Press(suite, run, kButton2);
  ExpectControlText(suite, run, kLabel1, kHelpPage1, "back on page 1");
  ExpectButtons(suite, run, "Exit Help+|<<-|>>+|Exit+|.|.");
  Press(suite, run, kButton1);
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  ExpectPixel(suite, run, 10, 300, face, "the button face colour is back");
  // Nothing moves when the window is maximised or restored: once the window has the
  // new state and the installer has handled what came with it, every control is at its
  // place.
  for (const bool maximise : {true, false}) {
    const char* state = maximise ? "maximised" : "restored";
    ShowWindowAsync(run.form, maximise ? SW_MAXIMIZE : SW_RESTORE);
    if (!ExpectWithin(suite, std::string("the window ") + state, [&](std::string* seen) {
          *seen = IsMaximised(run) ? "maximised" : "not maximised";
          return IsMaximised(run) == maximise;
        }))
      continue;
    Expect(suite, Settle(run), std::string("the installer answers when ") + state);
    Expect(suite, ControlsInPlace(run), std::string(state) + ": " + run.problem);
  }
  CloseWith(suite, run, kButton4);
}

// Browse through the real dialog: it opens in the folder typed, offers the name
// "VQ3K", and accepting it gives that folder with "\VQ3K" below it. The dialog leaves
// the installer's current folder alone, as the diagnostic files then show.
TEST_F(Roads, BrowseDialog) {
  const std::string picked = Join(place.root, "picked");
  MakeFolders(picked);
  if (!Launch()) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen");
  TypeText(run, kEdit1, picked);
  ExpectControlText(suite, run, kEdit1, picked, "the folder typed");
  if (!ClickAndGoOn(run, kButton5)) return Abandon(run);
  HWND dialog = WaitForDialog(run, "Enter Folder Name", kSettleTimeoutMs);
  if (!Expect(suite, dialog != nullptr, "browse dialog: " + run.problem)) return Abandon(run);
  ExpectText(suite, DialogFileName(dialog), "VQ3K", "the dialog's preset name");
  Shoot(suite, dialog, "browse-dialog");
  if (!Expect(suite, AcceptDialog(run, dialog, "VQ3K"), "dialog accepted: " + run.problem)) return Abandon(run);
  const std::string folder = Join(picked, "VQ3K");
  ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true);
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectControlText(suite, run, kLabel1, kConfirmLabel, "the confirm screen");
  if (!Press(suite, run, kButton3) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  Expect(suite, Exists(Join(place.current, "dekom.tmp")) && !Exists(Join(picked, "dekom.tmp")),
         "the current folder is unchanged by the dialog");
  CloseWith(suite, run, kButton3);
}

}  // namespace
