// What a user's Windows does that a bare Wine does not (the groups Scanner and
// LongFolders), on the real exe: a virus scanner
// that holds each file of a folder for a moment right after it is written or touched
// (the scanner of file_hold.h, on the installation folder, the temporary folder with the
// list file and the current folder with the diagnostic files), while the installer
// installs, installs over an earlier installation, and uninstalls; and folders at
// Windows' path limits, which Wine does not enforce but the installer checks itself.
#include "file_hold.h"
#include "steps.h"

namespace {

using Scanner = InstallerTest;
using LongFolders = InstallerTest;

// Starts the scanner on the folders; reported when it does not run.
bool StartScanning(Suite& suite, const std::vector<std::string>& folders, FileHold* scanner) {
  std::string problem;
  return Expect(suite, StartScanner(suite.driverExe, folders, scanner, &problem), "the scanner runs: " + problem);
}

void StopScanning(Suite& suite, FileHold* scanner) {
  Expect(suite, ReleaseFile(scanner), "the scanner stops");
}

// A fresh installation into an existing empty folder that the scanner watches.
TEST_F(Scanner, ScannerInstall) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!Expect(suite, MakeFolders(folder), "the empty folder made")) return;
  FileHold scanner;
  if (!StartScanning(suite, {folder, place.temp, place.current}, &scanner)) return;
  if (Launch()) {
    if (InstallInto(suite, run, folder, false) && Completed(suite, run)) {
      ExpectCompletion(suite, run, folder);
      CloseWith(suite, run, kButton3);
    } else {
      Abandon(run);
    }
  }
  StopScanning(suite, &scanner);
  ExpectInstalledFiles(suite, folder);
  ExpectPath(suite, Join(place.temp, kListFile), true, "the list file");
  ExpectPath(suite, Join(place.current, "dekom.tmp"), true, "the decoder's trace");
}

// Installing over an earlier installation: its files are deleted while the scanner
// holds them one after another.
TEST_F(Scanner, ScannerInstallOver) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  FileHold scanner;
  if (!StartScanning(suite, {folder, place.temp, place.current}, &scanner)) return;
  if (Launch()) {
    bool done = InstallInto(suite, run, folder, false);
    done = done && ExpectScreen(suite, run, kOverwrite, folder.c_str(), false) && Press(suite, run, kButton3);  // Yes
    done = done && ExpectControlText(suite, run, kLabel1, kConfirmLabel, "confirm after the question") &&
           Press(suite, run, kButton3);   // Finish
    if (done && Completed(suite, run)) {
      ExpectCompletion(suite, run, folder);
      CloseWith(suite, run, kButton3);
    } else {
      Shoot(suite, run, "stopped");
      Abandon(run);
    }
  }
  StopScanning(suite, &scanner);
  ExpectInstalledFiles(suite, folder);
}

// Uninstalling from the inspect screen while the scanner holds the files in turn: every
// file and the folder go, and the list file with them.
TEST_F(Scanner, ScannerUninstall) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  FileHold scanner;
  if (!StartScanning(suite, {folder, place.temp, place.current}, &scanner)) return;
  if (Launch()) {
    bool done = Press(suite, run, kButton2);   // Inspect
    done = done && ExpectControlText(suite, run, kLabel1, kStatusOk, "inspected while scanned");
    done = done && Press(suite, run, kButton3);   // Uninstall
    done = done && ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
    done = done && Press(suite, run, kButton3);   // Finish
    done = done && ExpectControlText(suite, run, kLabel1, kRemoved, "uninstall outcome");
    Shoot(suite, run, "uninstalled");
    if (done) CloseWith(suite, run, kButton4);
    else Abandon(run);
  }
  StopScanning(suite, &scanner);
  ExpectPath(suite, folder, false, "the folder is gone");
  ExpectPath(suite, Join(place.temp, kListFile), false, "no list file once nothing is recorded");
}

// A folder of exactly length characters below the place's root.
std::string FolderOfLength(const Place& place, size_t length) {
  const std::string parent = Join(place.root, "p");
  return parent + "\\" + std::string(length - parent.size() - 1, 'v');
}

// A 240-character folder installs (the default payload's longest name, INSTALL.TXT,
// leaves room up to 247), and the installed VQ3K.EXE knows its folder.
TEST_F(LongFolders, Folder240) {
  const std::string folder = FolderOfLength(place, 240);
  if (!Launch()) return;
  if (!InstallInto(suite, run, folder, false) || !Completed(suite, run)) return Abandon(run);
  ExpectCompletion(suite, run, folder);
  CloseWith(suite, run, kButton3);
  ExpectInstalledFiles(suite, folder);
  ExpectCompilerRuns(suite, folder);
}

// Folders over Windows' limit for a new folder (247) are refused at Next with the
// folder-name message, before anything is written; 248 and 249 characters, the
// longest a folder text may hold.
TEST_F(LongFolders, FolderOverWindowsLimit) {
  if (!Launch()) return;
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Install
  for (size_t length : {248u, 249u}) {
    const std::string folder = FolderOfLength(place, length);
    TypeText(run, kEdit1, folder);
    if (!ExpectControlText(suite, run, kEdit1, folder, "the folder typed")) return Abandon(run);
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Next
    const std::string over = std::to_string(length - 247);   // Windows' longest folder: 247
    ExpectScreen(suite, run, RejectedBecause(("The folder is too long for Windows by " + over + " character(s)").c_str()),
                 folder.c_str(), true);
    ExpectButtons(suite, run, kFolderButtons);
  }
  Shoot(suite, run, "refused");
  CloseWith(suite, run, kButton4);
  ExpectPath(suite, Join(place.root, "p"), false, "no folder made");
  ExpectPath(suite, Join(place.temp, kListFile), false, "no list file");
}

}  // namespace
