// The shared steps of the scenarios (steps.h).
#include "steps.h"

#include <cstdio>
#include <cstdlib>

std::vector<EnvChange> EnvironmentOf(const Place& place) {
  return {{"TEMP", true, place.temp}, {"TMP", true, place.temp}};
}

// A failed start is abandoned here, after its problem is reported, so the caller only has to
// return; abandoning the run is its job only once this has returned true.
bool Start(Suite& suite, InstallerRun& run, const Place& place, const std::vector<EnvChange>& changes) {
  if (StartInstaller(run, suite.setupExe, place.current, changes)) return true;
  Expect(suite, false, "installer starts: " + run.problem);
  Abandon(run);
  return false;
}

// The report is built only when Click fails, since || skips its right side after a click that was
// taken.
bool Press(Suite& suite, InstallerRun& run, ControlId id) {
  return Click(run, id) || Expect(suite, false, "click: " + run.problem);
}

// A refused click abandons the run here, so callers return without an Abandon of their own.
bool CloseWith(Suite& suite, InstallerRun& run, ControlId id) {
  if (!Press(suite, run, id)) {
    Abandon(run);
    return false;
  }
  const int status = WaitForExit(run, kExitTimeoutMs);
  return Expect(suite, status == 0, "exit status 0 after closing, got " + std::to_string(status));
}

// Button3 is Install, Next and Finish in turn. The label is awaited between the presses, since a
// click sent too early would land on the button of the screen before. On false the run is still
// open, and the caller abandons it.
bool InstallInto(Suite& suite, InstallerRun& run, const std::string& folder, bool shoot) {
  if (!Press(suite, run, kButton3)) return false;
  if (!ExpectControlText(suite, run, kLabel1, kFolderLabel, "the folder screen")) return false;
  TypeText(run, kEdit1, folder);
  if (!ExpectControlText(suite, run, kEdit1, folder, "the folder typed")) return false;
  if (!Press(suite, run, kButton3)) return false;
  // The folder of a recorded installation brings the overwrite question.
  std::string seen;
  // The result of the wait is not used: when neither text appears in time, the check of the
  // confirm screen below reports what is shown instead.
  WaitUntil(kSettleTimeoutMs, [&](std::string*) {
    const std::string label = ControlText(run, kLabel1);
    return label == kOverwrite || label == kConfirmLabel;
  }, &seen);
  // Here true means that the question is still open and nothing is installed yet. The caller has
  // to press Yes and then Finish itself, as ScannerInstallOver does.
  if (ControlText(run, kLabel1) == kOverwrite) return true;
  ExpectScreen(suite, run, kConfirmLabel, folder.c_str(), false);
  ExpectButtons(suite, run, kConfirmButtons);
  if (shoot) Shoot(suite, run, "confirm");
  return Press(suite, run, kButton3);
}

bool Completed(Suite& suite, const InstallerRun& run) {
  return ExpectWithin(suite, "completion text", [&](std::string* seen) {
    *seen = "\"" + ControlText(run, kLabel1) + "\"";
    // rfind from position 0 matches only at the very start, and the opening quote is part of the
    // match because seen holds the label in quotes.
    return seen->rfind("\"Installation is completed", 0) == 0;
  });
}

// It uses a run of its own, so a scenario can prepare an earlier installation and then launch the
// installer it tests.
bool InstallFresh(Suite& suite, const Place& place, const std::string& folder) {
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return false;
  const bool done = InstallInto(suite, run, folder, false) && Completed(suite, run);
  if (!done) {
    Abandon(run);
    return false;
  }
  return CloseWith(suite, run, kButton3) && ExpectPath(suite, Join(place.temp, kListFile), true, "list file written");
}

namespace {

uint64_t ProductBytes(const Suite& suite) {
  uint64_t total = 0;
  for (const ProductFile& file : suite.product) {
    std::string bytes;
    if (ReadWhole(file.source, &bytes)) total += bytes.size();
  }
  return total;
}

}  // namespace

// The label is read once, without waiting, so Completed must have succeeded first.
void ExpectCompletion(Suite& suite, const InstallerRun& run, const std::string& folder) {
  const std::string text = ControlText(run, kLabel1);
  unsigned files = 0, kb = 0, fromKb = 0;
  int ms = -1;
  const int read = sscanf(text.c_str(), "Installation is completed ** %u files, total %u kB (from %u kB in %d ms).",
                          &files, &kb, &fromKb, &ms);
  Expect(suite, read == 4, "completion line with four numbers: \"" + text + "\"");
  Expect(suite, files == suite.product.size(), "completion counts " + std::to_string(suite.product.size()) + " files");
  // The bytes are summed before the division, so rounding down happens once: files of 1000 and
  // 1100 bytes give 2100 / 1024 = 2 kB, where rounding each file would give 0 + 1.
  Expect(suite, kb == ProductBytes(suite) / 1024, "completion total kB");
  Expect(suite, fromKb > 0 && ms >= 0 && ms < 60000, "completion payload kB and time");
  const size_t firstBreak = text.find('\n');
  // Without a line break, npos + 1 would wrap to 0 and pass the first line off as the rest; an
  // empty text is compared instead, and fails.
  ExpectText(suite, firstBreak == std::string::npos ? std::string() : text.substr(firstBreak + 1),
             "Files README.TXT and INSTALL.TXT are found in folder\n\"" + folder + "\"", "completion lines 2-3");
  ExpectButtons(suite, run, ".|.|OK+|.|.|.");
  Expect(suite, !IsShown(run, kEdit1), "Edit1 hidden after the installation");
}

void ExpectInstalledFiles(Suite& suite, const std::string& folder) {
  for (const ProductFile& file : suite.product) {
    const std::string path = Join(folder, file.name);
    std::string installed, original;
    if (!Expect(suite, ReadWhole(path, &installed), file.name + " installed")) continue;
    ReadWhole(file.source, &original);
    // The installer stamps its folder into this file, so only the size can match the source.
    if (file.name == "VQ3K.EXE")
      Expect(suite, installed.size() == original.size(), file.name + " keeps its size");
    else
      Expect(suite, installed == original, file.name + " installed byte for byte");
    uint16_t date = 0, time = 0;
    FileDosTime(path, &date, &time);
    Expect(suite, date == file.dosDate, file.name + " dated " + std::to_string(file.dosDate) + ", got " +
                                            std::to_string(date));
    // A DOS time holds the hour from bit 11, the minute in bits 5 to 10 and the seconds below.
    // 03:21 is 3 * 2048 + 21 * 32 = 6816, and the seconds are left out of the check.
    Expect(suite, (time >> 11) == 3 && ((time >> 5) & 63) == 21, file.name + " timed 03:21");
  }
  // Each missing file was reported above, so with all of them present an equal count rules out
  // extra entries.
  Expect(suite, CountEntries(folder) == static_cast<int>(suite.product.size()), "nothing else in the folder");
}

std::string SuggestedFolder() {
  const char* programFiles = getenv("ProgramFiles");
  return Join(Join(programFiles ? programFiles : "C:\\Program Files", "qolm"), "VQ3K");
}

std::string Description(const std::string& folder) { return std::string(kProduct) + " \"" + folder + "\""; }

void ExpectCompilerRuns(Suite& suite, const std::string& folder) {
  std::string output;
  const int status = RunAndCapture(Join(folder, "VQ3K.EXE"), folder, &output);
  Expect(suite, status == 0, "installed VQ3K.EXE runs");
  Expect(suite, output.find(folder) != std::string::npos, "VQ3K.EXE prints its folder; it printed: " + output);
  Expect(suite, output.find(kProduct) != std::string::npos, "VQ3K.EXE prints the product text");
}

bool InspectRecordOf(Suite& suite, InstallerRun& run, const std::string& folder) {
  if (!Press(suite, run, kButton2)) return false;
  // Button2 reads Inspect on the main screen, so its change to Back shows that the screen has
  // switched.
  if (!ExpectControlText(suite, run, kButton2, "Back", "the inspect screen")) return false;
  const std::string wanted = Description(folder);
  constexpr int kMostRecords = 10;
  for (int step = 0; step < kMostRecords && ControlText(run, kEdit1) != wanted; ++step) {
    // A disabled << means there is no earlier record; the check after the loop then reports the
    // last one seen.
    if (!IsEnabled(run, kButton5)) break;
    const std::string shown = ControlText(run, kEdit1);
    if (!Press(suite, run, kButton5)) return false;
    // Without this wait the loop could read the old record again and step twice. It needs
    // neighbouring records to differ in their text.
    if (!ExpectWithin(suite, "the record before " + shown, [&](std::string* now) {
          *now = ControlText(run, kEdit1);
          return *now != shown;
        }))
      return false;
  }
  const std::string shown = ControlText(run, kEdit1);
  return Expect(suite, shown == wanted, "the inspect screen shows \"" + wanted + "\"; last saw \"" + shown + "\"");
}

bool UninstallShown(Suite& suite, InstallerRun& run) {
  if (!Press(suite, run, kButton3)) return false;   // Uninstall
  if (!ExpectWithin(suite, "the uninstall question or confirmation", [&](std::string* now) {
        *now = "\"" + ControlText(run, kLabel1) + "\"";
        return *now == "\"" + std::string(kConfirmUninstall) + "\"" || *now == "\"" + std::string(kModifiedQuestion) + "\"";
      }))
    return false;
  // Yes only answers the question about modified files; the confirmation still follows, so both
  // paths meet at Finish.
  if (ControlText(run, kLabel1) == kModifiedQuestion) {
    if (!Press(suite, run, kButton3)) return false;   // Yes
    if (!ExpectControlText(suite, run, kLabel1, kConfirmUninstall, "confirm uninstall")) return false;
  }
  if (!Press(suite, run, kButton3)) return false;     // Finish
  return ExpectControlText(suite, run, kLabel1, kRemoved, "uninstall outcome");
}

const ProductFile& FirstTextFile(const Suite& suite) {
  for (const ProductFile& file : suite.product)
    if (file.name != "VQ3K.EXE") return file;
  // Reached when VQ3K.EXE is the only product file; the product list must not be empty.
  return suite.product.front();
}

const ProductFile& LastTextFile(const Suite& suite) {
  // The test comes before the decrement takes effect, so three files are visited as 2, 1, 0 and
  // the unsigned index is never used after wrapping.
  for (size_t i = suite.product.size(); i-- > 0;)
    if (suite.product[i].name != "VQ3K.EXE") return suite.product[i];
  return suite.product.back();
}
