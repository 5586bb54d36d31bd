// Scratch tree, path guard, arena release and diagnostic-file sinks shared by the fuzz
// targets. Everything here runs once or more per input, so it works with plain POSIX
// calls and reused buffers rather than std::filesystem, whose allocations are what
// AddressSanitizer makes slow.
#include "fuzz_support.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "state/arena.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"

namespace fuzz {
namespace {

std::string root;
std::string work;
uint32_t allowed = kAllOperations;
std::string openModes = "rb|wb|wbx|wt|at";
bool readsAnywhere = false;
std::vector<void*> arenaChunks;
std::string resolved;   // Resolve's result, reused so that a call allocates nothing

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The absolute, lexically normal form of a path as the posix runtime layer sees it:
// backslashes as '/', relative to the work folder, "." and ".." folded, no doubled or
// trailing '/'.
const std::string& Resolve(const char* path) {
  resolved.clear();
  if (!IsSeparator(path[0])) resolved = work;
  const char* p = path;
  while (*p) {
    while (IsSeparator(*p)) ++p;
    const char* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    const size_t n = size_t(p - start);
    if (n == 0 || (n == 1 && start[0] == '.')) continue;
    if (n == 2 && start[0] == '.' && start[1] == '.') {
      const size_t cut = resolved.rfind('/');
      resolved.resize(cut == std::string::npos ? 0 : cut);
      continue;
    }
    resolved += '/';
    resolved.append(start, n);
  }
  if (resolved.empty()) resolved = "/";
  return resolved;
}

bool Inside(const std::string& path) {
  return path.compare(0, work.size(), work) == 0 &&
         (path.size() == work.size() || path[work.size()] == '/');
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

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool Listed(const char* name, const char* list) {   // list: names separated by '|'
  const size_t n = std::strlen(name);
  for (const char* p = list; *p;) {
    const char* end = std::strchr(p, '|');
    const size_t len = end ? size_t(end - p) : std::strlen(p);
    if (len == n && std::memcmp(p, name, n) == 0) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

void RemoveEntry(int folder, const char* name);

// Removes every entry of the open folder fd except the names in keep (nullptr: none);
// closes fd. Errors are ignored: whatever stays is found by the next check.
void RemoveEntries(int fd, const char* keep) {
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = readdir(dir)) {
    if (IsDotOrDotDot(e->d_name) || (keep && Listed(e->d_name, keep))) continue;
    names.emplace_back(e->d_name);
  }
  for (const std::string& name : names) RemoveEntry(dirfd(dir), name.c_str());
  closedir(dir);
}

// Removes the entry name of the open folder, with all it holds when it is a folder.
void RemoveEntry(int folder, const char* name) {
  if (unlinkat(folder, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) return;
  const int inner = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  if (inner >= 0) RemoveEntries(inner, nullptr);
  unlinkat(folder, name, AT_REMOVEDIR);
}

// Calls visit with the name of every entry of the folder at path but "." and "..".
template <typename Visit>
void ForEachEntry(const std::string& path, Visit visit) {
  DIR* dir = opendir(path.c_str());
  if (!dir) Fail("scratch", "cannot list " + path);
  while (const dirent* e = readdir(dir))
    if (!IsDotOrDotDot(e->d_name)) visit(e->d_name);
  closedir(dir);
}

ssize_t Discard(void*, const char*, size_t size) { return static_cast<ssize_t>(size); }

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
  if (mkdir(work.c_str(), 0700) != 0 || mkdir((work + "/inst").c_str(), 0700) != 0 ||
      mkdir((root + "/outside").c_str(), 0700) != 0)
    Fail("scratch", "mkdir failed");
  if (chdir(work.c_str()) != 0) Fail("scratch", "chdir failed");
  // The tree goes when the process ends normally; a crash leaves it for inspection.
  std::atexit([] {
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) RemoveEntries(fd, nullptr);
    rmdir(root.c_str());
  });
  RtlSetPathObserver(Guard);
  return work;
}

void AllowOperations(uint32_t mask) { allowed = mask; }
void AllowOpenModes(const char* modes) { openModes = modes; }
void AllowReadsAnywhere(bool allow) { readsAnywhere = allow; }

void CheckNothingOutside() {
  ForEachEntry(root, [](const char* name) {
    if (std::strcmp(name, "work") != 0 && std::strcmp(name, "outside") != 0)
      Fail("something appeared beside the tree", name);
  });
  ForEachEntry(root + "/outside",
               [](const char* name) { Fail("something appeared outside", name); });
}

void ResetWork(const char* keep) {
  const int fd = open(work.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) Fail("scratch", "cannot open " + work);
  // "inst" is emptied rather than removed, so that it need not be made again.
  const std::string keepList = std::string(keep) + "|inst";
  RemoveEntries(fd, keepList.c_str());
  if (!Listed("inst", keep)) {
    const std::string inst = work + "/inst";
    struct stat st;
    if (lstat(inst.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) unlink(inst.c_str());
    if (mkdir(inst.c_str(), 0700) != 0 && errno != EEXIST) Fail("scratch", "mkdir inst");
    const int instFd = open(inst.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (instFd < 0) Fail("scratch", "cannot open " + inst);
    RemoveEntries(instFd, nullptr);
  }
}

FILE* OpenDiscardingStream() {
  cookie_io_functions_t io{};
  io.write = Discard;
  FILE* stream = fopencookie(nullptr, "w", io);
  if (!stream) Fail("sink", "fopencookie failed");
  return stream;
}

void LinkToNullDevice(const char* name) {
  const std::string path = work + "/" + name;
  unlink(path.c_str());
  if (symlink("/dev/null", path.c_str()) != 0) Fail("scratch", "symlink " + path);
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

FILE* StartDecoderTarget(void* (*allocate)(size_t)) {
  StartScratch();
  AllowOperations(Bit(RtlOperation::OpenFile));
  AllowOpenModes("wt|at");
  TrackArenas();
  SetOutputAllocator(allocate);
  LinkToNullDevice("kodetre.tmp");
  return OpenDiscardingStream();
}

}  // namespace fuzz
