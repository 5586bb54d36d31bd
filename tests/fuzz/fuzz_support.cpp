// Scratch tree, path guard and arena release shared by the fuzz targets.
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "state/arena.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

std::string root;
std::string work;
uint32_t allowed = kAllOperations;
std::string openModes = "rb|wb|wt|at";
bool readsAnywhere = false;
std::vector<void*> arenaChunks;

// The absolute, lexically normal form of a path as the posix runtime layer sees it.
std::string Resolve(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  fs::path full = fs::path(p).is_absolute() ? fs::path(p) : fs::path(work) / p;
  return full.lexically_normal().string();
}

bool Inside(const std::string& resolved) {
  return resolved == work || resolved.compare(0, work.size() + 1, work + "/") == 0;
}

bool ModeAllowed(const char* mode) {
  if (!mode) return false;
  size_t start = 0;
  while (start <= openModes.size()) {
    size_t end = openModes.find('|', start);
    if (end == std::string::npos) end = openModes.size();
    if (openModes.compare(start, end - start, mode) == 0) return true;
    start = end + 1;
  }
  return false;
}

bool IsRead(RtlOperation op, const char* mode) {
  switch (op) {
    case RtlOperation::PathExists:
    case RtlOperation::CountFolderEntries:
    case RtlOperation::FileLength:
    case RtlOperation::GetFileDosTime:
      return true;
    case RtlOperation::OpenFile:
      return mode && mode[0] == 'r';
    default:
      return false;
  }
}

// Traps a forbidden call; refuses (as if nothing were there) a read outside the tree
// when a target allows those, so that no input reaches the machine's own files.
bool Guard(RtlOperation op, const char* path, const char* mode) {
  if (!(allowed & Bit(op)))
    Fail("forbidden runtime operation", std::to_string(static_cast<int>(op)) + " on " + path);
  if (op == RtlOperation::OpenFile && !ModeAllowed(mode))
    Fail("forbidden open mode", std::string(mode ? mode : "(none)") + " on " + path);
  if (Inside(Resolve(path))) return false;
  if (readsAnywhere && IsRead(op, mode)) return true;
  Fail("path outside the scratch tree", std::to_string(static_cast<int>(op)) + " on " + path);
}

void* TrackingAllocator(uint32_t n) {
  void* block = std::malloc(n == 0 ? 1 : n);
  if (block) arenaChunks.push_back(block);
  return block;
}

}  // namespace

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "\n*** fuzz check failed: %s: %s\n", what, detail.c_str());
  std::abort();
}

const std::string& StartScratch() {
  if (!root.empty()) return work;
  // In memory when the machine offers it: the targets create and remove files for
  // every input.
  char shmPattern[] = "/dev/shm/vq3k-fuzz-XXXXXX";
  char tmpPattern[] = "/tmp/vq3k-fuzz-XXXXXX";
  const char* made = mkdtemp(shmPattern);
  if (!made) made = mkdtemp(tmpPattern);
  if (!made) Fail("scratch", "mkdtemp failed");
  root = made;
  work = root + "/work";
  fs::create_directories(work + "/inst");
  fs::create_directories(root + "/outside");
  if (chdir(work.c_str()) != 0) Fail("scratch", "chdir failed");
  // The tree goes when the process ends normally; a crash leaves it for inspection.
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  });
  RtlSetPathObserver(Guard);
  return work;
}

void AllowOperations(uint32_t mask) { allowed = mask; }
void AllowOpenModes(const char* modes) { openModes = modes; }
void AllowReadsAnywhere(bool allow) { readsAnywhere = allow; }

void CheckNothingOutside() {
  for (const fs::directory_entry& e : fs::directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name != "work" && name != "outside") Fail("something appeared beside the tree", name);
  }
  if (!fs::is_empty(root + "/outside")) Fail("something appeared outside", root + "/outside");
}

void ResetWork(const char* keep) {
  const std::string keepList = std::string("|") + keep + "|";
  for (const fs::directory_entry& e : fs::directory_iterator(work)) {
    const std::string name = e.path().filename().string();
    if (keepList.find("|" + name + "|") != std::string::npos) continue;
    std::error_code ignored;
    fs::remove_all(e.path(), ignored);
  }
  fs::create_directories(work + "/inst");
}

void TrackArenas() { SetRawAllocator(TrackingAllocator); }

void ReleaseArenasWhenGrown() {
  if (arenaChunks.size() > kKeptArenaChunks) ReleaseArenas();
}

void ReleaseArenas() {
  for (void* chunk : arenaChunks) std::free(chunk);
  arenaChunks.clear();
  ResetArenas();
}

}  // namespace fuzz

