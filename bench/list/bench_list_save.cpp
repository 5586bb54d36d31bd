// List save benchmark: a list file of LINES short record lines (51,199 by default, as
// many as the file holds), loaded and parsed as a run's start-up does; then another run
// saves the same list but its first line, and this run saves over it (the merge with
// the other run's change). Times that one save, through the installer's own calls
// only, and prints the median and the range over the runs.
//
// Usage: bench_list_save [lines] [runs]   (defaults 51199 and 9)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installlist/list_file.h"
#include "installlist/records.h"
#include "format/block_archive.h"
#include "format/list_container.h"
#include "format/record_line.h"
#include "support/reset_state.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

RunStorage storage;   // the run's buffers
ListRun listRun;      // the benchmark's own run record, as the installer's start-up sets it

// The bytes of a list file holding text: scrambled, then the checksum (little-endian).
std::string Stored(const std::string& text) { return ListFileOf(text); }

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A run's start-up on the list in folder temp.
void StartRun(const std::string& temp) {
  listRun = ListRun{};
  ResetArenas();
  ListRun& s = listRun;
  storage.AttachTo(s);
  s.tempFolder = temp.c_str();
  s.tmpFolder = temp.c_str();
  s.programFilesFolder = "C:\\Program Files";
  LoadInstallationList(s);
  ParseInstallationList(s);
}

}  // namespace

int main(int argc, char** argv) {
  const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 51199;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
  char pattern[] = "/tmp/vq3k_bench_list_XXXXXX";
  if (!mkdtemp(pattern)) return 3;
  const fs::path root = pattern;
  const std::string temp = root.string();

  // Lines of 32 characters, the shortest that end a record line.
  std::string text;
  const std::string entry = EntryTextOf("x", 1, 1);
  char folder[16];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(folder, sizeof folder, "C:\\L\\%08d", i);
    text += RecordLineOf("VQ3K", folder, entry);
  }
  const std::string other = text.substr(text.find('\n') + 1);
  if (text.size() + 4 > kListTextBytes) {
    std::fprintf(stderr, "bench_list_save: %d lines do not fit the list file\n", lines);
    return 2;
  }

  std::vector<double> times;
  for (int run = 0; run <= runs; ++run) {   // run 0 warms the caches and is not counted
    Write(root / kListFileName, Stored(text));
    StartRun(temp);
    Write(root / kListFileName, Stored(other));   // the other run's save
    listRun.listChanged = 1;
    const Clock::time_point start = Clock::now();
    const int32_t result = SaveInstallationList(listRun);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (result != 0) {
      std::fprintf(stderr, "bench_list_save: the save failed\n");
      return 1;
    }
    if (run > 0) times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  std::printf("list of %d lines (%zu bytes), another run's save without its first line\n", lines,
              text.size());
  std::printf("runs: %d (milliseconds)\n", runs);
  std::printf("  one save, median                %8.2f\n", times[times.size() / 2] * 1e3);
  std::printf("  one save, least / most          %8.2f / %.2f\n", times.front() * 1e3,
              times.back() * 1e3);
  fs::remove_all(root);
  return 0;
}
