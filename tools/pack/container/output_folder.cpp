// Writing files into an output folder held open (see output_folder.h).
#include "output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "payload_output.h"

namespace {

// How many temporary names a write tries before it gives up (another process would
// have to hold every one of them).
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0644;   // less the umask, as a new file gets

// Creates a new temporary file in the folder, exclusively; its name in *temporary.
int CreateTemporary(const OutputFolder& folder, const std::string& name, std::string* temporary) {
  for (int k = 0; k < kTemporaryNameTries; ++k) {
    *temporary = "." + name + ".vq3kpack-" + std::to_string(getpid()) + "-" + std::to_string(k);
    const int fd = openat(folder.handle, temporary->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Moves the temporary file to its name. Without replace the move fails on any entry at
// the name, atomically; a file system that cannot rename so gets a hard link made and
// the temporary name removed, which fails on an entry just as well.
bool MoveIntoPlace(const OutputFolder& folder, const std::string& temporary, const std::string& name,
                   bool replace) {
  if (replace) return renameat(folder.handle, temporary.c_str(), folder.handle, name.c_str()) == 0;
  if (renameat2(folder.handle, temporary.c_str(), folder.handle, name.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (linkat(folder.handle, temporary.c_str(), folder.handle, name.c_str(), 0) != 0) return false;
  unlinkat(folder.handle, temporary.c_str(), 0);
  return true;
}

}  // namespace

bool OpenOutputFolder(const std::string& path, OutputFolder* folder, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(path, code);
  if (code) {
    *error = "cannot create the output folder " + path + ": " + code.message();
    return false;
  }
  folder->handle = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder->handle < 0) {
    *error = (errno == ENOTDIR ? "the output folder " + path + " is not a folder"
                               : "cannot open the output folder " + path + ": " + std::strerror(errno));
    return false;
  }
  folder->path = path;
  if (faccessat(folder->handle, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    *error = "cannot write in the output folder " + path + ": " + std::strerror(errno);
    CloseOutputFolder(folder);
    return false;
  }
  return true;
}

void CloseOutputFolder(OutputFolder* folder) {
  if (folder->handle >= 0) close(folder->handle);
  folder->handle = -1;
}

bool OutputEntryExists(const OutputFolder& folder, const std::string& name) {
  struct stat info;
  return fstatat(folder.handle, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string ExistingEntriesRefusal(const OutputFolder& folder, const std::vector<std::string>& names) {
  std::set<std::string> existing;
  for (const std::string& name : names)
    if (OutputEntryExists(folder, name)) existing.insert(name);
  if (existing.empty()) return "";
  std::string shown;
  size_t count = 0;
  for (const std::string& name : existing)
    if (++count <= kEntriesNamed) shown += (count == 1 ? " " : ", ") + name;
  if (existing.size() > kEntriesNamed) shown += " and " + std::to_string(existing.size() - kEntriesNamed) + " more";
  return folder.path + " already holds" + shown + "; nothing was written (give -f or --force to replace)";
}

bool WriteIntoOutputFolder(const OutputFolder& folder, const std::string& name, const void* bytes, size_t size,
                           const std::function<void(FILE*)>& beforeClose, bool replace, std::string* error) {
  const std::string shown = folder.path + "/" + name;
  std::string temporary;
  const int fd = CreateTemporary(folder, name, &temporary);
  int reason = 0;
  bool ok = WriteAndClose(fd, bytes, size, beforeClose, &reason);
  bool taken = false;   // an entry appeared at the name since the command looked
  if (ok && !MoveIntoPlace(folder, temporary, name, replace)) {
    ok = false;
    reason = errno;
    taken = reason == EEXIST;
  }
  if (!ok) {
    if (fd >= 0) unlinkat(folder.handle, temporary.c_str(), 0);
    *error = taken ? shown + " already exists (give -f or --force to replace it)"
                              : "cannot write " + shown + ": " + std::strerror(reason);
  }
  return ok;
}
