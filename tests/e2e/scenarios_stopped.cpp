// Installations that stop short (the group Stopped), on the real exe: the installer
// killed at the completion screen (a crash, a power cut, Task Manager), and a disk that
// fills up in the middle of an installation. Afterwards the rule is the same: the next
// run finds either the disk and the list file as they were before, or a record that
// Inspect shows and Uninstall removes completely.
#include <cstdio>
#include <string>
#include <vector>

#include "list_view.h"
#include "steps.h"

namespace {

using Stopped = InstallerTest;

// No file of the product is left in the folder.
void ExpectNoProductFiles(Suite& suite, const std::string& folder, const std::string& what) {
  std::string left;
  for (const ProductFile& file : suite.product)
    if (Exists(Join(folder, file.name))) left += " " + file.name;
  Expect(suite, left.empty(), what + ": no file of the installation in " + folder + "; found" + left);
}

// A fresh run finds the record of folder, inspects it (with the given status, or any
// when null) and uninstalls it completely; the list keeps no record of it.
void RemoveInFreshRun(Suite& suite, const Place& place, const std::string& folder, const char* status) {
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  ExpectButtons(suite, run, kMainButtonsWithRecord);
  if (!InspectRecordOf(suite, run, folder)) return Abandon(run);
  if (status) ExpectControlText(suite, run, kLabel1, status, "the inspection of the record");
  if (!UninstallShown(suite, run)) return Abandon(run);
  ExpectNoProductFiles(suite, folder, "after the uninstallation");
  Expect(suite, !Exists(folder), "the folder is gone after the uninstallation");
  if (!CloseWith(suite, run, kButton4)) return;
  const ListView list = ReadList(Widen(place.temp));
  Expect(suite, !RecordsFolder(list, folder), "no record of the folder is left; found " + Describe(list));
}

TEST_F(Stopped, KilledAtCompletion) {
  const std::string folder = Join(place.root, "VQ3K");
  if (!Launch()) return;
  if (!InstallInto(suite, run, folder, false) || !Completed(suite, run)) return Abandon(run);
  // Killed as Task Manager kills it: the window never closes.
  Expect(suite, TerminateProcess(run.process.hProcess, 1) != 0, "the installer killed");
  Expect(suite, WaitForExit(run, kExitTimeoutMs) == 1, "the installer ended with the status it was killed with");
  ExpectInstalledFiles(suite, folder);
  RemoveInFreshRun(suite, place, folder, kStatusOk);
}

// The failure text of an installation that stopped on a system error, and its number.
bool SystemErrorShown(const std::string& label, int* number) {
  int consumed = -1;
  return sscanf(label.c_str(), "Installation failed (system error %d)%n", number, &consumed) == 1 &&
         consumed == static_cast<int>(label.size());
}

TEST_F(Stopped, DiskFull) {
  if (!Expect(suite, !suite.smallDisk.empty(),
              "a small disk to fill: run-e2e.sh mounts a 48 KB tmpfs (as root) and names it in VQ3K_E2E_SMALL_DISK"))
    return;
  const std::string folder = Join(suite.smallDisk, "VQ3K");
  RemoveTree(folder);
  // An earlier installation is recorded, so that the list file has something to lose.
  const std::string earlier = Join(place.root, "earlier");
  if (!InstallFresh(suite, place, earlier)) return;
  const ListView before = ReadList(Widen(place.temp));

  if (!Launch()) return;
  if (!InstallInto(suite, run, folder, false)) return Abandon(run);
  int number = 0;
  ExpectWithin(suite, "\"Installation failed (system error 1NN)\" with NN from 00 to 99", [&](std::string* seen) {
    *seen = "\"" + ControlText(run, kLabel1) + "\"";
    return SystemErrorShown(ControlText(run, kLabel1), &number) && number >= 100 && number <= 199;
  });
  ExpectButtons(suite, run, kFailedButtons);
  Shoot(suite, run, "disk-full");
  if (!CloseWith(suite, run, kButton4)) return;

  const ListView after = ReadList(Widen(place.temp));
  Expect(suite, RecordsFolder(after, earlier), "the earlier installation stays recorded; found " + Describe(after));
  const bool recorded = RecordsFolder(after, folder);
  printf("  note: [%s] system error %d; %s\n", suite.scenario.c_str(), number,
         recorded ? "the failed installation is recorded: a fresh run removes it"
                  : Exists(folder) ? "nothing of it is recorded, its folder is left" : "nothing of it is left");
  if (recorded) {
    RemoveInFreshRun(suite, place, folder, nullptr);
  } else {
    ExpectNoProductFiles(suite, folder, "with no record of the folder");
    Expect(suite, after.bytes == before.bytes, "the list file is as before; found " + Describe(after));
  }
  RemoveTree(folder);
}

}  // namespace
