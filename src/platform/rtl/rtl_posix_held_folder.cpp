// Posix backend of the held folder (rtl.h), for the native build. Each level is opened
// relative to the one above it with O_NOFOLLOW, so a symbolic link at any level refuses
// the hold, and a later rename of a level cannot move what is held: files are opened,
// listed and removed relative to the held folder's descriptor. Linux has no share modes
// and no deletion by descriptor: a file is looked at through the descriptor it was
// opened with and then unlinked by its name in the held folder, after a check that the
// name still leads to that file. The hooked build asks the fault hook first, with the
// core's path for the call (the folder's text, a backslash and the name).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_posix_internal.h"

namespace {

int Descriptor(const RtlHeldFolder& held, uint32_t level) {
  return static_cast<int>(held.levels[level]);
}

int FolderDescriptor(const RtlHeldFolder& held) { return Descriptor(held, held.levelCount - 1); }

// The core's name of a file in the held folder.
std::string CorePath(const RtlHeldFolder& held, const char* name) {
  return std::string(held.text) + '\\' + name;
}

// A name the held folder may open: one level, no separator of either kind.
bool IsPlainName(const char* name) {
  return name && *name && !std::strchr(name, '/') && !std::strchr(name, '\\') &&
         std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// The host names of the levels below the start of path: its components, and where each
// ends in the text (the host form keeps every position of the core's text).
int SplitLevels(const std::string& host, std::string* names, int capacity, size_t* ends = nullptr) {
  int count = 0;
  for (size_t at = 0; at < host.size();) {
    const size_t end = std::min(host.find('/', at), host.size());
    if (end > at) {
      if (count == capacity) return -1;
      if (ends) ends[count] = end;
      names[count++] = host.substr(at, end - at);
    }
    at = end + 1;
  }
  return count;
}

// The core's text of a level: the folder's text up to the end of that level.
std::string LevelText(const RtlHeldFolder& held, size_t end) { return std::string(held.text, end); }

void CloseLevels(RtlHeldFolder* held, uint32_t from) {
  while (held->levelCount > from) close(Descriptor(*held, --held->levelCount));
}

// Removes the levels from the innermost one down to first, each by its name in the
// level above it; levels[i] (i >= 1) is names[i - 1].
bool RemoveLevelsDownTo(RtlHeldFolder* held, uint32_t first) {
  std::string names[kRtlMaxHeldLevels];
  size_t ends[kRtlMaxHeldLevels];
  const int count = SplitLevels(RtlHostPath(held->text), names, kRtlMaxHeldLevels, ends);
  bool removed = true;
  while (held->levelCount > first && held->levelCount >= 2) {
    const uint32_t level = held->levelCount - 1;
    close(Descriptor(*held, level));
    held->levelCount = level;
    if (static_cast<int>(level) > count) {
      removed = false;
      continue;
    }
    const std::string text = LevelText(*held, ends[level - 1]);
    const int parent = Descriptor(*held, level - 1);
    const RtlTry t = RtlRetryWhileHeld([&] {
      const RtlTry fault = VQ3K_RTL_FAULT_TRY(RemoveFolder, text.c_str());
      if (fault != RtlTry::Done) return fault;
      return unlinkat(parent, names[level - 1].c_str(), AT_REMOVEDIR) == 0 ? RtlTry::Done
                                                                           : RtlTryOfErrno();
    });
    if (t != RtlTry::Done) removed = false;
  }
  return removed;
}

int FailHold(RtlHeldFolder* held, int result) {
  RemoveLevelsDownTo(held, held->firstCreated);
  CloseLevels(held, 0);
  return result;
}

}  // namespace

int RtlHoldFolder(const char* path, bool create, RtlHeldFolder* held) {
  *held = RtlHeldFolder{};
  held->firstCreated = kRtlMaxHeldLevels;
  const size_t textLength = path ? std::strlen(path) : 0;
  if (textLength == 0 || textLength >= kRtlHeldTextBytes) return kRtlHoldFailed;
  std::memcpy(held->text, path, textLength + 1);

  const std::string host = RtlHostPath(path);
  std::string names[kRtlMaxHeldLevels];
  size_t ends[kRtlMaxHeldLevels];
  const int count = SplitLevels(host, names, kRtlMaxHeldLevels - 1, ends);
  if (count < 0) return kRtlHoldFailed;
  const int start = open(host[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (start < 0) return kRtlHoldFailed;
  held->levels[held->levelCount++] = start;

  for (int i = 0; i < count; ++i) {
    const int parent = FolderDescriptor(*held);
    const char* name = names[i].c_str();
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(parent, name, flags);
    if (fd < 0 && errno == ENOENT && create) {
      const RtlTry t = VQ3K_RTL_FAULT_TRY(CreateFolder, LevelText(*held, ends[i]).c_str());
      if (t == RtlTry::Denied) return FailHold(held, kRtlHoldDenied);
      if (t != RtlTry::Done) return FailHold(held, kRtlHoldFailed);
      if (mkdirat(parent, name, 0777) != 0)
        return FailHold(held, errno == EACCES || errno == EPERM ? kRtlHoldDenied : kRtlHoldFailed);
      if (held->firstCreated > held->levelCount) held->firstCreated = held->levelCount;
      fd = openat(parent, name, flags);
    }
    if (fd < 0) {
      // A file where a level should be: the folder itself is no folder; a level above
      // it cannot be made, or (without create) the folder cannot exist.
      const int error = errno;
      const bool last = i == count - 1;
      struct stat st;
      const bool isLink = fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      int result = kRtlHoldFailed;
      if (error == ELOOP || isLink) result = kRtlHoldLink;
      else if (error == ENOTDIR && last) result = kRtlHoldNotFolder;
      else if (error == ENOENT || (error == ENOTDIR && !create)) result = kRtlHoldMissing;
      return FailHold(held, result);
    }
    held->levels[held->levelCount++] = fd;
  }
  if (held->firstCreated > held->levelCount) held->firstCreated = held->levelCount;

  char link[64];
  char final[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", FolderDescriptor(*held));
  const ssize_t n = readlink(link, final, sizeof final - 1);
  if (n <= 0 || static_cast<size_t>(n) >= kRtlFinalPathBytes) return FailHold(held, kRtlHoldFailed);
  std::memcpy(held->finalPath, final, static_cast<size_t>(n));
  held->finalPath[n] = '\0';
  return kRtlHeld;
}

void RtlReleaseFolder(RtlHeldFolder* held) { CloseLevels(held, 0); }

int RtlRemoveHeldFolder(RtlHeldFolder* held) {
  if (held->levelCount < 2) {
    CloseLevels(held, 0);
    return -1;
  }
  const bool removed = RemoveLevelsDownTo(held, held->levelCount - 1);
  CloseLevels(held, 0);
  return removed ? 0 : -1;
}

int RtlRemoveCreatedLevels(RtlHeldFolder* held) {
  const bool removed = RemoveLevelsDownTo(held, held->firstCreated);
  CloseLevels(held, 0);
  return removed ? 0 : -1;
}

FILE* RtlOpenInFolder(const RtlHeldFolder& held, const char* name, const char* mode) {
  if (held.levelCount == 0 || !IsPlainName(name) || !mode) return nullptr;
  return RtlOpenFileAt(FolderDescriptor(held), name, CorePath(held, name).c_str(), mode, true);
}

int RtlDeleteInFolder(const RtlHeldFolder& held, const char* name, const RtlFileStamp* stamp) {
  if (held.levelCount == 0 || !IsPlainName(name)) return -1;
  const std::string core = CorePath(held, name);
  const int folder = FolderDescriptor(held);
  int result = -1;
  RtlRetryWhileHeld([&] {
    // The deletion opens the file to look at it, then removes it: both can be refused.
    RtlTry fault = VQ3K_RTL_FAULT_OPEN_TRY(core.c_str(), "rb");
    if (fault == RtlTry::Done) fault = VQ3K_RTL_FAULT_TRY(DeleteFile, core.c_str());
    if (fault != RtlTry::Done) {
      result = -1;
      return fault;
    }
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      result = errno == ENOENT ? kRtlNoSuchFile : -1;
      return RtlTry::Failed;
    }
    struct stat opened, named;
    uint16_t date = 0, time = 0;
    result = -1;
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_nlink != 1) {
      // a link, a folder, a device, a file with another name: refused
    } else if (stamp && (static_cast<uint64_t>(opened.st_size) != stamp->size ||
                         RtlDosTimeOf(opened.st_mtime, &date, &time) != 0 ||
                         date != stamp->dosDate)) {
      result = kRtlFileChanged;
    } else if (fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
               unlinkat(folder, name, 0) == 0) {
      result = 0;
    }
    close(fd);
    return result == 0 ? RtlTry::Done : RtlTry::Failed;
  });
  return result;
}

bool RtlExistsInFolder(const RtlHeldFolder& held, const char* name) {
  if (held.levelCount == 0 || !IsPlainName(name)) return false;
  if (VQ3K_RTL_FAULT_TRY(PathExists, CorePath(held, name).c_str()) != RtlTry::Done) return false;
  struct stat st;
  return fstatat(FolderDescriptor(held), name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int RtlForEachEntryInFolder(const RtlHeldFolder& held, RtlFolderVisitor visit, void* context) {
  if (held.levelCount == 0) return -1;
  if (VQ3K_RTL_FAULT_TRY(CountFolderEntries, held.text) != RtlTry::Done) return -1;
  const int fd = openat(FolderDescriptor(held), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    return -1;
  }
  while (const struct dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    if (!visit(entry->d_name, context)) break;
  }
  closedir(dir);
  return 0;
}

int RtlTrustOfFile([[maybe_unused]] const RtlHeldFolder& held,
                   [[maybe_unused]] const char* name, RtlFileTrust* trust) {
  *trust = RtlFileTrust{};
#if VQ3K_RTL_FAULT_HOOKS
  if (RtlTrustReader scripted = RtlScriptedTrust())
    return scripted(CorePath(held, name).c_str(), trust);
#endif
  return 0;   // the host build never runs elevated
}

int RtlFinalFolderPath(const char* path, char* out, uint32_t size) {
  char final[PATH_MAX];
  if (!path || !realpath(RtlHostPath(path).c_str(), final)) return -1;
  const size_t n = std::strlen(final);
  if (n >= size) return -1;
  std::memcpy(out, final, n + 1);
  return 0;
}
