// Install benchmark: a whole installation of the payload linked into the build
// (PrepareInstallation and RunInstallation into a fresh folder, the decoder's trace file
// "dekom.tmp" and its other diagnostic files included) against `tar -xzf` of a tarball
// of the same files into a fresh folder; then inspecting and uninstalling the
// installation as a later run does (list saved, loaded and parsed, LoadRecordEntries,
// RemoveInstallation).
//
// Each install runs in a child process forked from a parent that never decodes, so that
// every run starts with the decoder's trace counter at zero and writes the same trace
// as a real installer run. Both sides are timed in the parent from fork to exit; the
// install child also reports its own times for the install, the inspection and the
// uninstall. Prints the medians over the runs and the ratio of the two medians.
//
// Usage: bench_install [runs]   (default 9)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/records.h"
#include "format/payload_block.h"
#include "install/install_procedure.h"
#include "payload/payload_blocks.h"
#include "state/folder_rule.h"
#include "state/installer_state.h"
#include "support/reset_state.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct ChildReport {
  int32_t result;
  uint32_t files;
  uint32_t bytes;
  double installSeconds;
  double inspectSeconds;
  double uninstallSeconds;
  uint32_t inspectedEntries;
};

std::vector<uint8_t> listBuffer(kListTextBytes);
std::vector<InstallationRecord> recordTable(kMaxRecords);
std::vector<FileEntry> entryTable(kMaxEntries);
char folderBuffer[kFolderBytes];
std::string tempFolder;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// installerState as start-up leaves it with an empty list.
void StartRun() {
  ResetInstallerState();
  InstallerState& s = installerState;
  std::fill(listBuffer.begin(), listBuffer.end(), 0);
  s.listText = listBuffer.data();
  s.records = recordTable.data();
  s.entries = entryTable.data();
  std::memset(folderBuffer, 0, sizeof folderBuffer);
  s.chosenFolder = folderBuffer;
  s.payload = payloadBlocks;
  s.tempFolder = tempFolder.c_str();
  s.tmpFolder = tempFolder.c_str();
  s.programFilesFolder = "C:\\Program Files";
  ReadSystemFolders(&s.systemFolders);
  s.removalRecord = -1;
}

// The child: installs into folder; with removeAfter, then inspects and uninstalls it as
// the next run of the installer would.
ChildReport InstallChild(const std::string& folder, bool removeAfter) {
  ChildReport report{};
  // Each run starts from a list without records: the installation saves its record
  // itself, and the inspection and uninstall below must find that one.
  fs::remove(fs::path(tempFolder) / "_VQ3KFLI.TMP");
  StartRun();
  std::snprintf(folderBuffer, sizeof folderBuffer, "%s", folder.c_str());
  Clock::time_point start = Clock::now();
  report.result = PrepareInstallation();
  if (report.result == InstallReady) report.result = RunInstallation();
  report.installSeconds = Seconds(start);
  report.files = installerState.filesWritten;
  report.bytes = installerState.bytesWritten;
  if (report.result != InstallReady || !removeAfter) return report;

  SaveInstallationList();
  StartRun();
  LoadInstallationList();
  ParseInstallationList();
  start = Clock::now();
  LoadRecordEntries(static_cast<int32_t>(installerState.currentRecord));
  report.inspectSeconds = Seconds(start);
  report.inspectedEntries = installerState.entryCount;
  start = Clock::now();
  RemoveInstallation(1);
  report.uninstallSeconds = Seconds(start);
  if (fs::exists(folder)) report.result = -1;   // the uninstall left something
  return report;
}

// Runs InstallChild in a child process; returns the parent's fork-to-exit time.
double ForkInstall(const std::string& folder, bool removeAfter, ChildReport* report) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::exit(3);
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    ChildReport r = InstallChild(folder, removeAfter);
    ssize_t ignored = write(pipeEnds[1], &r, sizeof r);
    (void)ignored;
    _exit(0);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Seconds(start);
  *report = ChildReport{};
  report->result = -2;
  if (read(pipeEnds[0], report, sizeof *report) != static_cast<ssize_t>(sizeof *report))
    report->result = -2;
  close(pipeEnds[0]);
  return seconds;
}

// Runs a command (no shell) and returns its fork-to-exit time; exits on failure.
double ForkCommand(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_install: %s failed\n", args[0].c_str());
    std::exit(1);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void RemoveDiagnostics(const fs::path& work) {
  for (const char* name : {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"}) fs::remove(work / name);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  for (const PayloadBlockRef& block : payloadBlocks) {
    if (!VerifyPayloadBlock(block.start, block.streamLength) || block.streamLength == 0) {
      std::fprintf(stderr,
                   "bench_install: the payload linked in is not a real one (the placeholder?)\n");
      return 2;
    }
  }

  char pattern[] = "/tmp/vq3k_bench_install_XXXXXX";
  if (!mkdtemp(pattern)) return 3;
  const fs::path root = pattern;
  const fs::path work = root / "work";
  tempFolder = (root / "temp").string();
  fs::create_directories(work);
  fs::create_directories(tempFolder);
  fs::current_path(work);
  // The installer takes drive folders only: "C:/name" is a folder under work/C:.
  fs::create_directories(work / "C:");
  const std::string drive = "C:/";

  // The reference installation, and the tarball of its files.
  ChildReport reference;
  ForkInstall(drive + "reference", false, &reference);
  if (reference.result != 0) {
    std::fprintf(stderr, "bench_install: the installation failed with %d\n", reference.result);
    return 1;
  }
  RemoveDiagnostics(work);
  const std::string tarball = (root / "files.tar.gz").string();
  ForkCommand({"tar", "-czf", tarball, "-C", (work / "C:" / "reference").string(), "."});

  std::vector<double> installWall, installOwn, inspect, uninstall, untar;
  for (int run = 0; run <= runs; ++run) {   // run 0 warms the caches and is not counted
    const std::string name = std::to_string(run);
    ChildReport r;
    double wall = ForkInstall(drive + "inst" + name, true, &r);
    if (r.result != 0) {
      std::fprintf(stderr, "bench_install: run %d failed with %d\n", run, r.result);
      return 1;
    }
    RemoveDiagnostics(work);
    fs::create_directory(root / ("tar" + name));
    double tar = ForkCommand({"tar", "-xzf", tarball, "-C", (root / ("tar" + name)).string()});
    fs::remove_all(root / ("tar" + name));
    if (run == 0) continue;
    installWall.push_back(wall);
    installOwn.push_back(r.installSeconds);
    inspect.push_back(r.inspectSeconds);
    uninstall.push_back(r.uninstallSeconds);
    untar.push_back(tar);
  }

  const double install = Median(installWall);
  const double tar = Median(untar);
  std::printf("payload: %u files, %u bytes (%u kB) from %u kB compressed; tarball %ju bytes\n",
              reference.files, reference.bytes, reference.bytes / 1024, PayloadTotalKB,
              static_cast<uintmax_t>(fs::file_size(tarball)));
  std::printf("runs: %d (medians, milliseconds)\n", runs);
  std::printf("  install, fork to exit          %8.2f\n", install * 1e3);
  std::printf("  install, inside the process    %8.2f\n", Median(installOwn) * 1e3);
  std::printf("  tar -xzf, fork to exit         %8.2f\n", tar * 1e3);
  std::printf("  ratio install / tar            %8.2f\n", install / tar);
  std::printf("  inspect (%u entries)           %8.3f\n", reference.files, Median(inspect) * 1e3);
  std::printf("  uninstall with folder          %8.3f\n", Median(uninstall) * 1e3);

  fs::current_path(root.parent_path());
  fs::remove_all(root);
  return 0;
}
