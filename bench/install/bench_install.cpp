// Install benchmark: each measure times one thing and its anchor the same thing done by
// a system tool on the same files.
//
//   install    PrepareInstallation and RunInstallation into a fresh folder, alone in a
//              child process (the decoder's trace "dekom.tmp" and its other diagnostic
//              files and the list's save of the new record included, as a real run
//              writes them), against `tar -xzf` of a tarball of the same files into a
//              fresh folder. Both timed in the parent from fork to exit; the child also
//              reports its own time around the two calls.
//   inspect    LoadRecordEntries of the new record, in a second child that has loaded
//              and parsed the list as the installer's next run does.
//   uninstall  RemoveInstallation(1) in that child, right after the inspection, against
//              `rm -r` of the tree that tar unpacked (the same files), fork to exit.
//
// Each install runs in a child forked from a parent that never decodes, so that every run
// starts with the decoder's trace counter at zero and writes the same trace as a real
// installer run. The parent leaves its run record as the installer's start-up does
// before the child is forked (the 1.6 MB list buffer cleared, the folder chosen): that
// is start-up's work, not the install's, and clearing the buffer in the child would
// copy every page of it. Prints the medians over the runs and the ratios of the medians.
//
// Usage: bench_install [runs [folder]]   (default 9 runs, in a scratch folder under /tmp;
// a folder on another file system, /dev/shm for one in memory, shows what the disk adds)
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

#include "format/list_container.h"
#include "installlist/inspect_uninstall.h"
#include "installlist/list_file.h"
#include "installlist/records.h"
#include "format/payload_block.h"
#include "install/install_procedure.h"
#include "payload/payload_blocks.h"
#include "state/folder_rule.h"
#include "support/reset_state.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDefaultRuns = 9;

// What a child reports through its pipe. result: 0 when its work succeeded.
struct ChildReport {
  int32_t result;
  uint32_t files;
  uint32_t bytes;
  uint32_t inspectedEntries;
  double ownSeconds;         // the install, or the uninstall, inside the process
  double inspectSeconds;
};

RunStorage storage;   // the run's buffers
InstallRun run;       // the benchmark's own run record, as the installer's start-up sets it
std::string tempFolder;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The run record as start-up leaves it before the list is loaded.
void StartRun() {
  run = InstallRun{};
  InstallRun& s = run;
  storage.AttachTo(s);
  s.payload = payloadBlocks;
  s.tempFolder = tempFolder.c_str();
  s.tmpFolder = tempFolder.c_str();
  s.programFilesFolder = "C:\\Program Files";
  ReadSystemFolders(&s.systemFolders);
  s.removalRecord = -1;
}

// The install child: installs into the folder chosen (the list saved with the new
// record), from the state the parent prepared (PrepareInstall).
ChildReport InstallChild(const std::string&) {
  ChildReport report{};
  const Clock::time_point start = Clock::now();
  report.result = PrepareInstallation(run);
  if (report.result == InstallReady) report.result = RunInstallation(run);
  report.ownSeconds = Seconds(start);
  report.files = run.filesWritten;
  report.bytes = run.bytesWritten;
  return report;
}

// In the parent, before an install child is forked: start-up's state, folder chosen.
void PrepareInstall(const std::string& folder) {
  StartRun();
  std::snprintf(run.chosenFolder, kFolderBytes, "%s", folder.c_str());
}

// The uninstall child: the next run's start (list loaded and parsed), then the
// inspection and the uninstall of the record the install saved, each timed alone.
ChildReport UninstallChild(const std::string& folder) {
  ChildReport report{};
  StartRun();
  LoadInstallationList(run);
  ParseInstallationList(run);
  Clock::time_point start = Clock::now();
  LoadRecordEntries(run, static_cast<int32_t>(run.currentRecord));
  report.inspectSeconds = Seconds(start);
  report.inspectedEntries = run.entryCount;
  start = Clock::now();
  RemoveInstallation(run, 1);
  report.ownSeconds = Seconds(start);
  std::error_code error;
  if (fs::exists(folder, error) || error) report.result = -1;   // something was left
  return report;
}

// Runs work(folder) in a child process; returns the parent's fork-to-exit time.
double ForkChild(ChildReport (*work)(const std::string&), const std::string& folder,
                 ChildReport* report) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) std::exit(3);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) std::exit(3);
  if (pid == 0) {
    close(pipeEnds[0]);
    const ChildReport r = work(folder);
    const ssize_t ignored = write(pipeEnds[1], &r, sizeof r);
    (void)ignored;
    _exit(0);
  }
  close(pipeEnds[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Seconds(start);
  *report = ChildReport{};
  if (read(pipeEnds[0], report, sizeof *report) != static_cast<ssize_t>(sizeof *report) ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report->result = -2;
  close(pipeEnds[0]);
  return seconds;
}

// Runs a command (no shell) and returns its fork-to-exit time; exits on failure.
double ForkCommand(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) std::exit(3);
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = Seconds(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_install: %s failed\n", args[0].c_str());
    std::exit(1);
  }
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Between runs: the diagnostic files (kodetx.tmp grows by appending) and the list, so
// that every install starts as the first of a fresh machine.
void ResetBetweenRuns(const fs::path& work) {
  for (const char* name : {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"}) fs::remove(work / name);
  fs::remove(fs::path(tempFolder) / kListFileName);
}

struct Series {
  std::vector<double> installWall, installOwn, tar, inspect, uninstall, rm;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRuns;
  for (const PayloadBlockRef& block : payloadBlocks) {
    if (!VerifyPayloadBlock(block.start, block.streamLength) || block.streamLength == 0) {
      std::fprintf(stderr,
                   "bench_install: the payload linked in is not a real one (the placeholder?)\n");
      return 2;
    }
  }

  std::string pattern = std::string(argc > 2 ? argv[2] : "/tmp") + "/vq3k_bench_install_XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "bench_install: cannot make a folder %s\n", pattern.c_str());
    return 3;
  }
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
  ResetBetweenRuns(work);
  PrepareInstall(drive + "reference");
  ForkChild(InstallChild, drive + "reference", &reference);
  if (reference.result != 0) {
    std::fprintf(stderr, "bench_install: the installation failed with %d\n", reference.result);
    return 1;
  }
  const std::string tarball = (root / "files.tar.gz").string();
  ForkCommand({"tar", "-czf", tarball, "-C", (work / "C:" / "reference").string(), "."});

  Series s;
  uint32_t inspectedEntries = 0;
  for (int run = 0; run <= runs; ++run) {   // run 0 warms the caches and is not counted
    const std::string name = std::to_string(run);
    const std::string folder = drive + "inst" + name;
    ResetBetweenRuns(work);
    PrepareInstall(folder);
    ChildReport installed;
    const double installWall = ForkChild(InstallChild, folder, &installed);
    ChildReport removed;
    if (installed.result == 0) ForkChild(UninstallChild, folder, &removed);
    if (installed.result != 0 || removed.result != 0) {
      std::fprintf(stderr, "bench_install: run %d failed (install %d, uninstall %d)\n", run,
                   installed.result, removed.result);
      return 1;
    }
    const std::string tree = (root / ("tar" + name)).string();
    fs::create_directory(tree);
    const double tar = ForkCommand({"tar", "-xzf", tarball, "-C", tree});
    const double rm = ForkCommand({"rm", "-r", tree});
    if (run == 0) continue;
    inspectedEntries = removed.inspectedEntries;
    s.installWall.push_back(installWall);
    s.installOwn.push_back(installed.ownSeconds);
    s.tar.push_back(tar);
    s.inspect.push_back(removed.inspectSeconds);
    s.uninstall.push_back(removed.ownSeconds);
    s.rm.push_back(rm);
  }

  const double install = Median(s.installWall);
  const double tar = Median(s.tar);
  const double uninstall = Median(s.uninstall);
  const double rm = Median(s.rm);
  std::printf("payload: %u files, %u bytes (%u kB) from %u kB compressed; tarball %ju bytes\n",
              reference.files, reference.bytes, reference.bytes / 1024, PayloadTotalKB,
              static_cast<uintmax_t>(fs::file_size(tarball)));
  std::printf("runs: %d (medians, milliseconds)\n", runs);
  std::printf("  install alone, fork to exit          %8.2f\n", install * 1e3);
  std::printf("  install alone, inside the process    %8.2f\n", Median(s.installOwn) * 1e3);
  std::printf("  tar -xzf, fork to exit               %8.2f\n", tar * 1e3);
  std::printf("  ratio install / tar                  %8.2f\n", install / tar);
  std::printf("  inspect alone (%3u entries)          %8.3f\n", inspectedEntries,
              Median(s.inspect) * 1e3);
  std::printf("  uninstall alone, inside the process  %8.3f\n", uninstall * 1e3);
  std::printf("  rm -r of the same tree, fork to exit %8.3f\n", rm * 1e3);
  std::printf("  ratio uninstall / rm -r              %8.2f\n", uninstall / rm);

  fs::current_path(root.parent_path());
  fs::remove_all(root);
  return 0;
}
