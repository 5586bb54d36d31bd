// The roads a user takes through the installer, each run on the real exe: a fresh
// install, a second run that inspects it, modified and missing files with their
// details, uninstalling (answering No, then Yes), installing over a recorded
// installation, the folder text, the temporary folder, a non-empty folder, the help
// pages and the Browse dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "suite.h"

namespace {

constexpr DWORD kExitTimeoutMs = 30000;

const char kProduct[] = "VQ3K LITE 1.6B";
const char kNoInstallation[] = "Select 'Install' to enter installation preferences";
const char kSameVersion[] = "Same version is installed ('Install' will overwrite or create new)";
const char kFolderLabel[] = "Decide folder name for the compiler files";
const char kConfirmLabel[] = "Select 'Finish' to perform the installation";
const char kConfirmUninstall[] = "Select 'Finish' to perform the uninstallation";
const char kRejected[] = "Folder name is not acceptable, please change it!";
const char kOverwrite[] = "The folder contains an installation, do you want to overwrite it?";
const char kModifiedQuestion[] = "The folder contains modified files, do you want to remove these?";
const char kStatusOk[] = "Installation inspected, status OK";
const char kRemoved[] = "Installation has been removed";
const char kListFile[] = "_VQ3KFLI.TMP";
const char* const kDiagnosticFiles[] = {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"};

const char kMainButtons[] = "Help+|Inspect-|Install+|Exit+|.|.";
const char kMainButtonsWithRecord[] = "Help+|Inspect+|Install+|Exit+|.|.";
const char kFolderButtons[] = "Help+|Back+|Next+|Exit+|Browse+|.";
const char kConfirmButtons[] = "Help+|Back+|Finish+|Exit+|.|.";
const char kQuestionButtons[] = "Help+|Back+|Yes+|Exit+|.|.";
const char kFailedButtons[] = "Help+|Back+|.|Exit+|.|.";

const char kHelpPage1[] =
    "[1]  This installation program will extract the compiler files into a\nsingle folder (directory). "
    "It is also possible to inspect and\nuninstall previous installations. Up to 3 MB of free space is needed.";
const char kHelpPage10[] =
    "[10]  Installation may fail for several reasons. The folder name selected\nshould be inspected or "
    "another folder name could be tried.\n";

// The folders of one scenario: its own temporary folder, current folder and
// "Program Files", under the suite's work folder.
struct Place {
  std::string root, temp, current;
};

Place MakePlace(Suite& suite, const std::string& name) {
  Place place;
  place.root = Join(suite.workRoot, name);
  RemoveTree(place.root);
  place.temp = Join(place.root, "temp");
  place.current = Join(place.root, "cwd");
  MakeFolders(place.temp);
  MakeFolders(place.current);
  return place;
}

std::vector<EnvChange> EnvironmentOf(const Place& place) {
  return {{"TEMP", true, place.temp}, {"TMP", true, place.temp}};
}

// The folder the installer suggests first: "qolm\VQ3K" under Program Files. The
// installer reads ProgramFiles from its environment; Wine sets that variable for every
// process from its own registry, so the driver's own value is the one to expect.
std::string SuggestedFolder() {
  const char* programFiles = getenv("ProgramFiles");
  return Join(Join(programFiles ? programFiles : "C:\\Program Files", "qolm"), "VQ3K");
}

bool Start(Suite& suite, InstallerRun& run, const Place& place, const std::vector<EnvChange>& changes) {
  if (StartInstaller(run, suite.setupExe, place.current, changes)) return true;
  Expect(suite, false, "installer starts: " + run.problem);
  Abandon(run);
  return false;
}

bool Press(Suite& suite, InstallerRun& run, ControlId id) {
  return Click(run, id) || Expect(suite, false, "click: " + run.problem);
}

bool CloseWith(Suite& suite, InstallerRun& run, ControlId id) {
  if (!Press(suite, run, id)) {
    Abandon(run);
    return false;
  }
  const int status = WaitForExit(run, kExitTimeoutMs);
  return Expect(suite, status == 0, "exit status 0 after closing, got " + std::to_string(status));
}

// From the main screen through the folder and confirm screens to the end of the
// installation attempt (Finish clicked); stops early, with true, at the overwrite
// question. The caller checks the outcome.
bool InstallInto(Suite& suite, InstallerRun& run, const std::string& folder, bool shoot) {
  if (!Press(suite, run, kButton3)) return false;
  TypeText(run, kEdit1, folder);
  if (!Press(suite, run, kButton3)) return false;
  if (ControlText(run, kLabel1) == kOverwrite) return true;
  ExpectScreen(suite, run, kConfirmLabel, folder.c_str(), false);
  ExpectButtons(suite, run, kConfirmButtons);
  if (shoot) Shoot(suite, run, "confirm");
  return Press(suite, run, kButton3);
}

bool Completed(Suite& suite, const InstallerRun& run) {
  return ControlText(run, kLabel1).rfind("Installation is completed", 0) == 0 ||
         Expect(suite, false, "completion text, got \"" + ControlText(run, kLabel1) + "\"");
}

uint64_t ProductBytes(const Suite& suite) {
  uint64_t total = 0;
  for (const ProductFile& file : suite.product) {
    std::string bytes;
    if (ReadWhole(file.source, &bytes)) total += bytes.size();
  }
  return total;
}

void ExpectCompletion(Suite& suite, const InstallerRun& run, const std::string& folder) {
  const std::string text = ControlText(run, kLabel1);
  unsigned files = 0, kb = 0, fromKb = 0;
  int ms = -1;
  const int read = sscanf(text.c_str(), "Installation is completed ** %u files, total %u kB (from %u kB in %d ms).",
                          &files, &kb, &fromKb, &ms);
  Expect(suite, read == 4, "completion line with four numbers: \"" + text + "\"");
  Expect(suite, files == suite.product.size(), "completion counts " + std::to_string(suite.product.size()) + " files");
  Expect(suite, kb == ProductBytes(suite) / 1024, "completion total kB");
  Expect(suite, fromKb > 0 && ms >= 0 && ms < 60000, "completion payload kB and time");
  const size_t firstBreak = text.find('\n');
  ExpectText(suite, firstBreak == std::string::npos ? std::string() : text.substr(firstBreak + 1),
             "Files README.TXT and INSTALL.TXT are found in folder\n\"" + folder + "\"", "completion lines 2-3");
  ExpectButtons(suite, run, ".|.|OK+|.|.|.");
  Expect(suite, !IsShown(run, kEdit1), "Edit1 hidden after the installation");
}

// Every product file is in the folder with its bytes and dated at 03:21 on its stored
// date; the compiler executable, whose folder marker is stamped, keeps its size.
void ExpectInstalledFiles(Suite& suite, const std::string& folder) {
  for (const ProductFile& file : suite.product) {
    const std::string path = Join(folder, file.name);
    std::string installed, original;
    if (!Expect(suite, ReadWhole(path, &installed), file.name + " installed")) continue;
    ReadWhole(file.source, &original);
    if (file.name == "VQ3K.EXE")
      Expect(suite, installed.size() == original.size(), file.name + " keeps its size");
    else
      Expect(suite, installed == original, file.name + " installed byte for byte");
    uint16_t date = 0, time = 0;
    FileDosTime(path, &date, &time);
    Expect(suite, date == file.dosDate, file.name + " dated " + std::to_string(file.dosDate) + ", got " +
                                            std::to_string(date));
    Expect(suite, (time >> 11) == 3 && ((time >> 5) & 63) == 21, file.name + " timed 03:21");
  }
  Expect(suite, CountEntries(folder) == static_cast<int>(suite.product.size()), "nothing else in the folder");
}

void ExpectCompilerRuns(Suite& suite, const std::string& folder) {
  std::string output;
  const int status = RunAndCapture(Join(folder, "VQ3K.EXE"), folder, &output);
  Expect(suite, status == 0, "installed VQ3K.EXE runs");
  Expect(suite, output.find(folder) != std::string::npos, "VQ3K.EXE prints its folder; it printed: " + output);
  Expect(suite, output.find(kProduct) != std::string::npos, "VQ3K.EXE prints the product text");
}

// A fresh installation through the window, closed with OK.
bool InstallFresh(Suite& suite, const Place& place, const std::string& folder) {
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return false;
  const bool done = InstallInto(suite, run, folder, false) && Completed(suite, run);
  if (!done) {
    Abandon(run);
    return false;
  }
  return CloseWith(suite, run, kButton3);
}

// The product file that the details screen lists first and one after it.
const ProductFile& FirstTextFile(const Suite& suite) {
  for (const ProductFile& file : suite.product)
    if (file.name != "VQ3K.EXE") return file;
  return suite.product.front();
}
const ProductFile& LastTextFile(const Suite& suite) {
  for (size_t i = suite.product.size(); i-- > 0;)
    if (suite.product[i].name != "VQ3K.EXE") return suite.product[i];
  return suite.product.back();
}

// ---- scenarios ----

// The shared installation of the first four scenarios.
Place storyPlace;
std::string storyFolder;

void FreshInstall(Suite& suite) {
  storyPlace = MakePlace(suite, "story");
  storyFolder = Join(Join(storyPlace.root, "new1"), "VQ3K");   // two levels that do not exist
  InstallerRun run;
  if (!Start(suite, run, storyPlace, EnvironmentOf(storyPlace))) return;

  ExpectText(suite, WindowCaption(run), "VQ3K Installation", "caption");
  RECT outer;
  GetWindowRect(run.form, &outer);
  Expect(suite, outer.right - outer.left == 741 && outer.bottom - outer.top == 434, "outer size 741 x 434");
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  Expect(suite, FocusedControl(run) == kButton3, "Install has the focus first");
  Shoot(suite, run, "main");

  // Tab order: Install, then Help (the read-only box and the disabled Inspect are
  // passed over), then Exit; Shift+Tab goes back.
  PressKey(run, VK_TAB, false);
  Expect(suite, FocusedControl(run) == kButton1, std::string("Tab moves to Help, focus on ") +
                                                     ControlName(FocusedControl(run)));
  PressKey(run, VK_TAB, false);
  Expect(suite, FocusedControl(run) == kButton4, "Tab moves to Exit");
  PressKey(run, VK_TAB, true);
  PressKey(run, VK_TAB, true);
  Expect(suite, FocusedControl(run) == kButton3, "Shift+Tab moves back to Install");

  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectScreen(suite, run, kFolderLabel, SuggestedFolder().c_str(), true);
  ExpectButtons(suite, run, kFolderButtons);
  Expect(suite, HasTabStop(run, kEdit1), "Edit1 in the tab order on the folder screen");
  Shoot(suite, run, "folder");
  Press(suite, run, kButton2);   // Back to the main screen
  if (!InstallInto(suite, run, storyFolder, true) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, storyFolder);
  Shoot(suite, run, "completed");

  ExpectInstalledFiles(suite, storyFolder);
  for (const char* name : kDiagnosticFiles)
    Expect(suite, Exists(Join(storyPlace.current, name)), std::string(name) + " in the current folder");
  Expect(suite, !Exists(Join(storyPlace.temp, kListFile)), "no list file before the window closes");
  if (!CloseWith(suite, run, kButton3)) return;
  Expect(suite, Exists(Join(storyPlace.temp, kListFile)), "list file in TEMP after close");
  ExpectCompilerRuns(suite, storyFolder);
}

void SecondRunInspects(Suite& suite) {
  InstallerRun run;
  if (!Start(suite, run, storyPlace, EnvironmentOf(storyPlace))) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  ExpectButtons(suite, run, kMainButtonsWithRecord);
  if (!Press(suite, run, kButton2)) return Abandon(run);
  ExpectScreen(suite, run, kStatusOk, (std::string(kProduct) + " \"" + storyFolder + "\"").c_str(), false);
  ExpectButtons(suite, run, "Details-|Back+|Uninstall+|Exit+|<<-|>>-");
  Shoot(suite, run, "inspect");
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  CloseWith(suite, run, kButton4);
}

void ModifiedAndMissing(Suite& suite) {
  const ProductFile& modified = FirstTextFile(suite);
  const ProductFile& missing = LastTextFile(suite);
  std::string bytes;
  ReadWhole(Join(storyFolder, modified.name), &bytes);
  WriteWhole(Join(storyFolder, modified.name), bytes + "changed by the user\r\n");
  RemoveTree(Join(storyFolder, missing.name));

  InstallerRun run;
  if (!Start(suite, run, storyPlace, EnvironmentOf(storyPlace))) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), "Installation inspected, 1 file(s) found modified and 1 missing",
             "inspect counts");
  ExpectButtons(suite, run, "Details+|Back+|Uninstall+|Exit+|<<-|>>-");
  if (!Press(suite, run, kButton1)) return Abandon(run);
  ExpectText(suite, ControlText(run, kEdit1), "File '" + modified.name + "' is modified", "first detail");
  ExpectButtons(suite, run, ".|Back+|.|Exit+|<<-|>>+");
  Shoot(suite, run, "details");
  Press(suite, run, kButton6);
  ExpectText(suite, ControlText(run, kEdit1), "File '" + missing.name + "' is missing", "second detail");
  ExpectButtons(suite, run, ".|Back+|.|Exit+|<<+|>>-");
  Press(suite, run, kButton5);
  ExpectText(suite, ControlText(run, kEdit1), "File '" + modified.name + "' is modified", "back to the first");
  Press(suite, run, kButton2);
  ExpectButtons(suite, run, "Details+|Back+|Uninstall+|Exit+|<<-|>>-");
  CloseWith(suite, run, kButton4);
}

void UninstallKeepingModified(Suite& suite) {
  InstallerRun run;
  if (!Start(suite, run, storyPlace, EnvironmentOf(storyPlace))) return;
  if (!Press(suite, run, kButton2) || !Press(suite, run, kButton3)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), kModifiedQuestion, "question on modified files");
  ExpectButtons(suite, run, ".|No+|Yes+|Exit+|.|.");
  Shoot(suite, run, "uninstall-question");
  if (!Press(suite, run, kButton2)) return Abandon(run);   // No
  ExpectText(suite, ControlText(run, kLabel1), kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectText(suite, ControlText(run, kLabel1), kRemoved, "uninstall outcome");
  ExpectButtons(suite, run, "Details-|Back+|Uninstall-|Exit+|<<-|>>-");
  Shoot(suite, run, "uninstalled");
  const ProductFile& modified = FirstTextFile(suite);
  Expect(suite, Exists(Join(storyFolder, modified.name)), "the modified file stays");
  Expect(suite, CountEntries(storyFolder) == 1, "only the modified file stays");
  Press(suite, run, kButton2);
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  if (!CloseWith(suite, run, kButton4)) return;
  Expect(suite, !Exists(Join(storyPlace.temp, kListFile)), "the emptied list file is deleted at close");
}

void UninstallEverything(Suite& suite) {
  const Place place = MakePlace(suite, "uninstall");
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!Press(suite, run, kButton2) || !Press(suite, run, kButton3)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), kConfirmUninstall, "no question without modified files");
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), kRemoved, "uninstall outcome");
  Expect(suite, !Exists(folder), "files and folder removed");
  Expect(suite, Exists(Join(place.temp, kListFile)), "list file stays until the window closes");
  if (!CloseWith(suite, run, kButton4)) return;
  Expect(suite, !Exists(Join(place.temp, kListFile)), "list file gone after close");
}

void InstallOverRecorded(Suite& suite) {
  const Place place = MakePlace(suite, "overwrite");
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const ProductFile& modified = FirstTextFile(suite);
  WriteWhole(Join(folder, modified.name), "a user's own text\r\n");

  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  ExpectScreen(suite, run, kOverwrite, folder.c_str(), false);
  ExpectButtons(suite, run, kQuestionButtons);
  Shoot(suite, run, "overwrite-question");
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectScreen(suite, run, kModifiedQuestion, folder.c_str(), false);
  ExpectButtons(suite, run, kQuestionButtons);
  if (!Press(suite, run, kButton3)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), kConfirmLabel, "confirm after the questions");
  if (!Press(suite, run, kButton3) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  ExpectInstalledFiles(suite, folder);   // the user's change is gone with the old files
  if (!CloseWith(suite, run, kButton3)) return;
  Expect(suite, Exists(Join(place.temp, kListFile)), "list file after the reinstallation");
}

void FolderTextRejected(Suite& suite) {
  const Place place = MakePlace(suite, "folder-text");
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);
  for (const char* text : {"C:", "C:\\", "x:y\\VQ3K", ""}) {
    TypeText(run, kEdit1, text);
    Press(suite, run, kButton3);
    ExpectScreen(suite, run, kRejected, text, true);
    ExpectButtons(suite, run, kFolderButtons);
  }
  Shoot(suite, run, "folder-rejected");
  // The box takes at most 249 characters, the room of the folder buffer.
  TypeText(run, kEdit1, "C:\\" + std::string(260, 'x'));
  Expect(suite, ControlText(run, kEdit1).size() == 249, "typing stops at 249 characters");
  // A box that is not editable takes no typing.
  Press(suite, run, kButton2);
  TypeText(run, kEdit1, "typed");
  ExpectText(suite, ControlText(run, kEdit1), kNoInstallation, "the read-only box keeps its text");
  CloseWith(suite, run, kButton4);
}

// TEMP and TMP unset, or naming a folder that does not exist: the installation stops
// with its message before anything is touched.
void TempFolderMissing(Suite& suite) {
  const Place place = MakePlace(suite, "no-temp");
  const std::string missingTemp = Join(place.root, "nowhere");
  const std::vector<std::vector<EnvChange>> environments = {
      {{"TEMP", false, ""}, {"TMP", false, ""}},
      {{"TEMP", true, missingTemp}, {"TMP", true, missingTemp}},
  };
  for (const std::vector<EnvChange>& environment : environments) {
    const std::string folder = Join(Join(place.root, "new"), "VQ3K");
    InstallerRun run;
    if (!Start(suite, run, place, environment)) return;
    if (!InstallInto(suite, run, folder, false)) return Abandon(run);
    ExpectText(suite, ControlText(run, kLabel1), "Environment variable TEMP (TMP) is not correct set!", "message");
    ExpectButtons(suite, run, kFailedButtons);
    Shoot(suite, run, environment[0].set ? "temp-nowhere" : "temp-unset");
    Expect(suite, !Exists(Join(place.root, "new")), "no folder made");
    Expect(suite, CountEntries(place.current) == 0, "nothing written in the current folder");
    Press(suite, run, kButton2);
    ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true);
    CloseWith(suite, run, kButton4);
    Expect(suite, !Exists(missingTemp), "the missing temporary folder stays missing");
  }
}

void FolderNotEmpty(Suite& suite) {
  const Place place = MakePlace(suite, "not-empty");
  const std::string folder = Join(place.root, "busy");
  MakeFolders(folder);
  WriteWhole(Join(folder, "mine.txt"), "keep me\r\n");
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  ExpectScreen(suite, run, "Installation failed (folder is not empty)", folder.c_str(), false);
  ExpectButtons(suite, run, kFailedButtons);
  Shoot(suite, run, "failed");
  Expect(suite, CountEntries(folder) == 1, "the folder keeps only its own file");
  CloseWith(suite, run, kButton4);
}

void HelpPages(Suite& suite) {
  const Place place = MakePlace(suite, "help");
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  const SIZE oneLine = LabelSize(run);
  const COLORREF face = ClientPixel(run, 10, 300);
  if (!Press(suite, run, kButton1)) return Abandon(run);
  ExpectText(suite, ControlText(run, kLabel1), kHelpPage1, "help page 1");
  ExpectButtons(suite, run, "Exit Help+|<<-|>>+|Exit+|.|.");
  Expect(suite, !IsShown(run, kEdit1), "Edit1 hidden in help");
  Expect(suite, ClientPixel(run, 10, 300) == RGB(255, 255, 255), "the window is white in help");
  const SIZE threeLines = LabelSize(run);
  Expect(suite, threeLines.cy >= 3 * oneLine.cy - 3 && threeLines.cx > oneLine.cx,
         "Label1 grows to three lines: " + std::to_string(threeLines.cx) + "x" + std::to_string(threeLines.cy));
  Shoot(suite, run, "help");
  for (int page = 2; page <= 10; ++page) Press(suite, run, kButton3);
  ExpectText(suite, ControlText(run, kLabel1), kHelpPage10, "help page 10");
  ExpectButtons(suite, run, "Exit Help+|<<+|>>-|Exit+|.|.");
  for (int page = 9; page >= 1; --page) Press(suite, run, kButton2);
  ExpectText(suite, ControlText(run, kLabel1), kHelpPage1, "back on page 1");
  ExpectButtons(suite, run, "Exit Help+|<<-|>>+|Exit+|.|.");
  Press(suite, run, kButton1);
  ExpectScreen(suite, run, kProduct, kNoInstallation, false);
  ExpectButtons(suite, run, kMainButtons);
  Expect(suite, ClientPixel(run, 10, 300) == face, "the button face colour is back");
  // Nothing moves when the window is maximised or restored.
  for (int show : {SW_MAXIMIZE, SW_RESTORE}) {
    ShowWindowAsync(run.form, show);
    Sleep(500);
    Expect(suite, ControlsInPlace(run), std::string(show == SW_MAXIMIZE ? "maximised" : "restored") +
                                            ": " + run.problem);
  }
  CloseWith(suite, run, kButton4);
}

// Browse through the real dialog: it opens in the folder typed, offers the name
// "VQ3K", and accepting it gives that folder with "\VQ3K" below it. The dialog leaves
// the installer's current folder alone, as the diagnostic files then show.
void BrowseDialog(Suite& suite) {
  const Place place = MakePlace(suite, "browse");
  const std::string picked = Join(place.root, "picked");
  MakeFolders(picked);
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);
  TypeText(run, kEdit1, picked);
  if (!ClickAndGoOn(run, kButton5)) return Abandon(run);
  HWND dialog = WaitForDialog(run, "Enter Folder Name", 20000);
  if (!Expect(suite, dialog != nullptr, "browse dialog: " + run.problem)) return Abandon(run);
  ExpectText(suite, DialogFileName(dialog), "VQ3K", "the dialog's preset name");
  char shot[MAX_PATH];
  snprintf(shot, sizeof shot, "%s\\%02d-%s-dialog.bmp", suite.shotFolder.c_str(), ++suite.shots, suite.scenario.c_str());
  SaveWindowShot(dialog, shot);
  if (!Expect(suite, AcceptDialog(run, dialog, "VQ3K"), "dialog accepted: " + run.problem)) return Abandon(run);
  const std::string folder = Join(picked, "VQ3K");
  ExpectScreen(suite, run, kFolderLabel, folder.c_str(), true);
  if (!Press(suite, run, kButton3) || !Press(suite, run, kButton3) || !Completed(suite, run))
    return Abandon(run);
  ExpectCompletion(suite, run, folder);
  Expect(suite, Exists(Join(place.current, "dekom.tmp")) && !Exists(Join(picked, "dekom.tmp")),
         "the current folder is unchanged by the dialog");
  CloseWith(suite, run, kButton3);
}

}  // namespace

const std::vector<Scenario> kScenarios = {
    {"fresh-install", FreshInstall},
    {"second-run", SecondRunInspects},
    {"modified-missing", ModifiedAndMissing},
    {"uninstall-no", UninstallKeepingModified},
    {"uninstall-yes", UninstallEverything},
    {"install-over", InstallOverRecorded},
    {"folder-text", FolderTextRejected},
    {"temp-missing", TempFolderMissing},
    {"not-empty", FolderNotEmpty},
    {"help", HelpPages},
    {"browse", BrowseDialog},
};
