// An installed file that cannot be removed (the group PinnedFile, a table of cases):
// held open without sharing by another process (as a running program or an editor holds
// it), or made read-only. For each, the two roads that remove a recorded installation:
// installing over it, and uninstalling it from the inspect screen. The user sees the
// failure the wizard defines for the road; nothing is extracted into the folder, the
// pinned file keeps its bytes (VQ3K.EXE, the installation's proof of origin, stays
// beside it), the list file still records the installation, and once the file is free a
// new run finishes the removal.
#include "file_hold.h"
#include "steps.h"

namespace {

enum class PinKind { Held, ReadOnly };
enum class Road { InstallOver, Uninstall };

// One installed file that the user's system keeps from being removed.
struct Pin {
  PinKind kind;
  std::string path;
  FileHold hold;
};

bool PinFile(Suite& suite, PinKind kind, const std::string& path, Pin* pin) {
  pin->kind = kind;
  pin->path = path;
  if (kind == PinKind::ReadOnly)
    return Expect(suite, SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != 0, "made read-only: " + path);
  std::string problem;
  return Expect(suite, HoldFile(suite.driverExe, path, &pin->hold, &problem), "file held: " + problem);
}

void Unpin(Suite& suite, Pin& pin) {
  if (pin.kind == PinKind::ReadOnly)
    Expect(suite, SetFileAttributesA(pin.path.c_str(), FILE_ATTRIBUTE_NORMAL) != 0, "made writable: " + pin.path);
  else
    Expect(suite, ReleaseFile(&pin.hold), "the holder lets the file go");
}

// A file that another process holds cannot be opened to be inspected: the installer
// counts it missing. A read-only file opens and is unchanged.
std::string InspectedWhilePinned(PinKind kind) {
  return kind == PinKind::Held ? "Installation inspected, 0 file(s) found modified and 1 missing"
                               : "Installation inspected, status OK";
}

// The road taken while the file is pinned, up to the failure the user sees.
void FailWhilePinned(Suite& suite, InstallerRun& run, Road road, PinKind kind, const std::string& folder) {
  if (road == Road::InstallOver) {
    if (!InstallInto(suite, run, folder, false)) return;
    ExpectScreen(suite, run, kOverwrite, folder.c_str(), false);
    if (!Press(suite, run, kButton3)) return;   // Yes
    ExpectControlText(suite, run, kLabel1, kConfirmLabel, "confirm after the question");
    if (!Press(suite, run, kButton3)) return;   // Finish
    ExpectScreen(suite, run, kFolderNotEmpty, folder.c_str(), false);
    ExpectButtons(suite, run, kFailedButtons);
  } else {
    if (!Press(suite, run, kButton2)) return;   // Inspect
    ExpectControlText(suite, run, kLabel1, InspectedWhilePinned(kind), "inspected while pinned");
    if (!Press(suite, run, kButton3)) return;   // Uninstall
    ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
    if (!Press(suite, run, kButton3)) return;   // Finish
    ExpectControlText(suite, run, kLabel1, kNotRemoved, "uninstall outcome");
  }
  Shoot(suite, run, "failed");
}

// A case of the table: the pin and the road taken while it holds.
struct PinnedCase {
  const char* name;
  PinKind kind;
  Road road;
};

using PinnedFile = InstallerCaseTest<PinnedCase>;

TEST_P(PinnedFile, FailsThenANewRunRemoves) {
  const PinKind kind = GetParam().kind;
  const Road road = GetParam().road;
  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const ProductFile& pinned = FirstTextFile(suite);
  const std::string pinnedPath = Join(folder, pinned.name);
  std::string original;
  ReadWhole(pinnedPath, &original);
  Pin pin;
  if (!PinFile(suite, kind, pinnedPath, &pin)) return;

  if (Launch()) {
    FailWhilePinned(suite, run, road, kind, folder);
    CloseWith(suite, run, kButton4);
  }
  // Nothing was extracted: the folder holds the pinned file and VQ3K.EXE, the earlier
  // installation's other files removed. VQ3K.EXE, the proof that the installation is
  // the installer's own, goes last and stays while a file of it stays, so that a later
  // run may finish the removal.
  Expect(suite, CountEntries(folder) == 2 && Exists(Join(folder, "VQ3K.EXE")),
         "the folder holds the pinned file and VQ3K.EXE, got " + std::to_string(CountEntries(folder)) + " entries");
  ExpectPath(suite, Join(place.temp, kListFile), true, "the list file while a file is left");
  Unpin(suite, pin);
  std::string after;
  Expect(suite, ReadWhole(pinnedPath, &after) && after == original, "the pinned file keeps its bytes");

  // A new run finds the installation still recorded and finishes its removal.
  if (!Launch()) return;
  ExpectScreen(suite, run, kProduct, kSameVersion, false);
  ExpectButtons(suite, run, kMainButtonsWithRecord);
  if (!Press(suite, run, kButton2)) return Abandon(run);
  const std::string missing = std::to_string(suite.product.size() - 2);   // all but those two
  ExpectControlText(suite, run, kLabel1, "Installation inspected, 0 file(s) found modified and " + missing + " missing",
                    "inspected once free");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Uninstall
  ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall");
  if (!Press(suite, run, kButton3)) return Abandon(run);   // Finish
  ExpectControlText(suite, run, kLabel1, kRemoved, "the removal finished");
  Expect(suite, !Exists(folder), "the folder is gone");
  if (!CloseWith(suite, run, kButton4)) return;
  ExpectPath(suite, Join(place.temp, kListFile), false, "no list file once nothing is recorded");
}

INSTANTIATE_TEST_SUITE_P(, PinnedFile,
                         ::testing::Values(PinnedCase{"HeldInstallOver", PinKind::Held, Road::InstallOver},
                                           PinnedCase{"HeldUninstall", PinKind::Held, Road::Uninstall},
                                           PinnedCase{"ReadOnlyInstallOver", PinKind::ReadOnly, Road::InstallOver},
                                           PinnedCase{"ReadOnlyUninstall", PinKind::ReadOnly, Road::Uninstall}),
                         CaseName());

}  // namespace
