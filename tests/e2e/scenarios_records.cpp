// The installation records on the real exe: an uninstall after the installation folder
// was deleted by hand, a second overwrite attempt while a read-only file of the earlier
// installation stays, and two installers open at once, closed in either order. Each
// scenario works in its own folders and can run alone.
#include <string>
#include <vector>

#include "suite.h"

namespace {

constexpr DWORD kExitTimeoutMs = 30000;

const char kProduct[] = "VQ3K LITE 1.6B";
const char kStatusOk[] = "Installation inspected, status OK";
const char kConfirmUninstall[] = "Select 'Finish' to perform the uninstallation";
const char kNotRemoved[] = "Error, some file(s)/folder was not removed";
const char kOverwrite[] = "The folder contains an installation, do you want to overwrite it?";
const char kConfirmLabel[] = "Select 'Finish' to perform the installation";
const char kNotEmpty[] = "Installation failed (folder is not empty)";
const char kListFile[] = "_VQ3KFLI.TMP";

struct Place {
  std::string root, temp, current;
};

Place MakePlace(const Suite& suite, const std::string& name) {
  Place place;
  place.root = Join(suite.workRoot, name);
  RemoveTree(place.root);
  place.temp = Join(place.root, "temp");
  place.current = Join(place.root, "cwd");
  MakeFolders(place.temp);
  MakeFolders(place.current);
  return place;
}

bool Start(Suite& suite, InstallerRun& run, const Place& place) {
  if (StartInstaller(run, suite.setupExe, place.current,
                     {{"TEMP", true, place.temp}, {"TMP", true, place.temp}}))
    return true;
  Expect(suite, false, "installer starts: " + run.problem);
  Abandon(run);
  return false;
}

// A click that must be accepted; the installer has handled it when this returns.
bool Press(Suite& suite, InstallerRun& run, ControlId id) {
  return Click(run, id) || Expect(suite, false, "click: " + run.problem);
}

// Closes the window with a button and waits, with a deadline, for the process to end:
// the list file is saved by then.
bool CloseWith(Suite& suite, InstallerRun& run, ControlId id) {
  if (!Press(suite, run, id)) {
    Abandon(run);
    return false;
  }
  const int status = WaitForExit(run, kExitTimeoutMs);
  return Expect(suite, status == 0, "exit status 0 after closing, got " + std::to_string(status));
}

std::string Description(const std::string& folder) {
  return std::string(kProduct) + " \"" + folder + "\"";
}

// Main screen -> folder screen with folder -> Next; true at the overwrite question.
bool NextWithFolder(Suite& suite, InstallerRun& run, const std::string& folder) {
  if (!Press(suite, run, kButton3)) return false;
  TypeText(run, kEdit1, folder);
  return Press(suite, run, kButton3);
}

// An installation into folder, through to the completion text.
bool InstallInto(Suite& suite, InstallerRun& run, const std::string& folder) {
  if (!NextWithFolder(suite, run, folder)) return false;
  ExpectText(suite, ControlText(run, kLabel1), kConfirmLabel, "confirm screen for " + folder);
  if (!Press(suite, run, kButton3)) return false;
  const std::string label = ControlText(run, kLabel1);
  return label.rfind("Installation is completed", 0) == 0 ||
         Expect(suite, false, "completion text, got \"" + label + "\"");
}

bool InstallFresh(Suite& suite, const Place& place, const std::string& folder) {
  InstallerRun run;
  if (!Start(suite, run, place)) return false;
  if (!InstallInto(suite, run, folder)) {
    Abandon(run);
    return false;
  }
  return CloseWith(suite, run, kButton3);
}

std::string ListFileBytes(const Place& place) {
  std::string bytes;
  return ReadWhole(Join(place.temp, kListFile), &bytes) ? bytes : "(no list file)";
}

// The installed folder deleted by hand between Inspect and Uninstall: nothing can be
// tried, the screen reports the failure instead of the earlier inspection, Uninstall is
// not offered again, and the record stays in the list.
void FolderDeletedByHand(Suite& suite) {
  const Place place = MakePlace(suite, "folder-gone");
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const std::string list = ListFileBytes(place);

  InstallerRun run;
  if (!Start(suite, run, place)) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  ExpectText(suite, ControlText(run, kLabel1), kStatusOk, "inspection before the deletion");
  Expect(suite, RemoveTree(folder), "folder deleted by hand");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectText(suite, ControlText(run, kLabel1), kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectScreen(suite, run, kNotRemoved, Description(folder).c_str(), false);
  ExpectButtons(suite, run, "Details-|Back+|Uninstall-|Exit+|<<-|>>-");
  Shoot(suite, run, "not-removed");
  if (!CloseWith(suite, run, kButton4)) return;
  Expect(suite, ListFileBytes(place) == list, "the record stays in the list file");
}

// A read-only file of the earlier installation: the overwrite cannot delete it, so the
// folder is not empty and the record is kept. Back, Next, Yes, Finish again: the second
// attempt looks at the files again, fails the same way and keeps the record; the next
// run still inspects the installation (the read-only file is there, the rest missing).
void SecondAttemptKeepsTheRecord(Suite& suite) {
  const Place place = MakePlace(suite, "second-attempt");
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const std::string list = ListFileBytes(place);
  std::string kept;
  for (const ProductFile& file : suite.product)
    if (file.name != "VQ3K.EXE") kept = Join(folder, file.name);
  Expect(suite, SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_READONLY) != 0, "read-only " + kept);

  InstallerRun run;
  if (!Start(suite, run, place)) return;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const std::string which = attempt == 1 ? "first attempt: " : "second attempt: ";
    if (attempt == 1 ? !NextWithFolder(suite, run, folder) : !Press(suite, run, kButton3))
      return Abandon(run);
    ExpectText(suite, ControlText(run, kLabel1), kOverwrite, which + "overwrite question");
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Yes
    ExpectText(suite, ControlText(run, kLabel1), kConfirmLabel, which + "confirm screen");
    if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
    ExpectText(suite, ControlText(run, kLabel1), kNotEmpty, which + "outcome");
    Expect(suite, Exists(kept), which + "the read-only file stays");
    if (attempt == 1 && !Press(suite, run, kButton2)) return Abandon(run);   // Back
  }
  Shoot(suite, run, "second-attempt");
  if (!CloseWith(suite, run, kButton4)) return;
  Expect(suite, ListFileBytes(place) == list, "the record stays in the list file");

  InstallerRun next;
  if (Start(suite, next, place)) {
    if (Press(suite, next, kButton2)) {
      ExpectText(suite, ControlText(next, kLabel1),
                 "Installation inspected, 0 file(s) found modified and " +
                     std::to_string(suite.product.size() - 1) + " missing",
                 "the next run inspects what is left");
      ExpectText(suite, ControlText(next, kEdit1), Description(folder), "the record's folder");
    }
    CloseWith(suite, next, kButton4);
  }
  SetFileAttributesA(kept.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The records a run shows on the inspect screen, from the current one down to the
// first: description and status text of each.
std::vector<std::pair<std::string, std::string>> InspectEveryRecord(Suite& suite, InstallerRun& run) {
  std::vector<std::pair<std::string, std::string>> seen;
  if (!Press(suite, run, kButton2)) return seen;
  for (;;) {
    seen.emplace_back(ControlText(run, kEdit1), ControlText(run, kLabel1));
    if (!IsEnabled(run, kButton5) || seen.size() > 10 || !Press(suite, run, kButton5)) break;
  }
  return seen;
}

// Two installers open at once with the same TEMP: each installs into its own folder,
// and they close in one order, then (in fresh folders) in the other. The next run
// finds both records, and each inspects as unchanged.
void TwoInstallersAtOnce(Suite& suite) {
  for (const bool firstClosesFirst : {true, false}) {
    const Place place = MakePlace(suite, firstClosesFirst ? "two-at-once-12" : "two-at-once-21");
    const std::string folders[2] = {Join(place.root, "X"), Join(place.root, "Y")};
    InstallerRun runs[2];
    if (!Start(suite, runs[0], place)) return;
    if (!Start(suite, runs[1], place)) return Abandon(runs[0]);
    for (int i = 0; i < 2; ++i)
      if (!InstallInto(suite, runs[i], folders[i])) {
        Abandon(runs[0]);
        Abandon(runs[1]);
        return;
      }
    const int order[2] = {firstClosesFirst ? 0 : 1, firstClosesFirst ? 1 : 0};
    if (!CloseWith(suite, runs[order[0]], kButton3)) return Abandon(runs[order[1]]);
    if (!CloseWith(suite, runs[order[1]], kButton3)) return;

    InstallerRun next;
    if (!Start(suite, next, place)) return;
    const auto seen = InspectEveryRecord(suite, next);
    const std::string order12 = firstClosesFirst ? "closed 1, 2: " : "closed 2, 1: ";
    Expect(suite, seen.size() == 2, order12 + "two records, saw " + std::to_string(seen.size()));
    for (const std::string& folder : folders) {
      bool found = false;
      for (const auto& record : seen) {
        if (record.first != Description(folder)) continue;
        found = true;
        ExpectText(suite, record.second, kStatusOk, order12 + "inspection of " + folder);
      }
      Expect(suite, found, order12 + "a record of " + folder);
    }
    if (firstClosesFirst) Shoot(suite, next, "two-at-once");
    CloseWith(suite, next, kButton4);
  }
}

}  // namespace

const std::vector<Scenario> kRecordScenarios = {
    {"folder-gone", FolderDeletedByHand},
    {"second-attempt", SecondAttemptKeepsTheRecord},
    {"two-at-once", TwoInstallersAtOnce},
};
