// Posix backend of the runtime layer, for the native build: each backslash of a path
// becomes '/' at the file-system boundary, so the core's Windows paths work on Linux.
// Compiled twice: plain for the programs (vq3k_rtl), and with VQ3K_RTL_FAULT_HOOKS for
// the test builds (vq3k_rtl_hooked_san, the fuzz build), where every operation first
// asks the fault-injection hook (rtl_faults.h, rtl_faults_posix.cpp) when a test has
// armed it, and the clock and the lead-byte test can be scripted. The plain backend
// has none of that.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_posix_internal.h"
#include "platform/rtl/rtl_retry.h"
#if VQ3K_RTL_FAULT_HOOKS
#include "platform/rtl/rtl_faults.h"
#endif

// Each backslash that is a character of its own becomes '/'; the second byte of a
// two-byte character stays as it is, as Windows reads it (RtlIsLeadByte).
std::string RtlHostPath(const char* path) {
  std::string p = path ? path : "";
  for (size_t i = 0; i < p.size(); ++i) {
    if (RtlIsLeadByte(static_cast<uint8_t>(p[i])) && i + 1 < p.size())
      ++i;
    else if (p[i] == '\\')
      p[i] = '/';
  }
  return p;
}

// A write mode ("w..." or "a..." without '+') opens with O_NOFOLLOW and looks at what it
// opened before a byte is written: a symbolic link, anything but a plain file, or a
// file with another name besides this one (a hard link) is closed again untouched, as
// the Windows backend refuses a reparse point. Then "w" truncates (an empty file is left
// alone: on ext4 a truncation makes the file's data go to disk at its close, and its
// deletion wait for that), "a" appends at every write, "x" asks for a new file.
static FILE* OpenHostFileForWriting(int folder, const char* hostPath, const char* mode) {
  const bool append = mode[0] == 'a';
  const bool createNew = std::strchr(mode, 'x') != nullptr;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : 0) |
                    (createNew ? O_EXCL : 0);
  const int fd = openat(folder, hostPath, flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1 ||
      (!append && !createNew && st.st_size != 0 && ftruncate(fd, 0) != 0)) {
    close(fd);
    errno = ELOOP;   // as O_NOFOLLOW answers a link: not a hold, no retry
    return nullptr;
  }
  FILE* file = fdopen(fd, append ? "a" : "w");
  if (!file) close(fd);
  return file;
}

// How a call that failed with errno went: a busy file stands for one another program
// holds (Linux has no sharing modes), a refused permission for a refused access.
RtlTry RtlTryOfErrno() {
  switch (errno) {
    case EBUSY:
    case ETXTBSY: return RtlTry::Held;
    case EACCES:
    case EPERM: return RtlTry::Denied;
    default: return RtlTry::Failed;
  }
}

static int ResultOf(RtlTry t) { return t == RtlTry::Done ? 0 : -1; }

// Opens hostPath relative to the folder descriptor folder (AT_FDCWD: the current
// folder). A folder cannot be opened as a file, as under msvcrt (fopen on Linux opens
// one for reading). strict reads as the writes do: never through a link, only a plain
// file with one name.
static FILE* OpenHostFile(int folder, const char* hostPath, const char* mode, bool strict) {
  if ((mode[0] == 'w' || mode[0] == 'a') && !std::strchr(mode, '+'))
    return OpenHostFileForWriting(folder, hostPath, mode);
  const int fd = openat(folder, hostPath, O_RDONLY | O_CLOEXEC | (strict ? O_NOFOLLOW : 0));
  if (fd < 0) return nullptr;
  struct stat st;
  const bool seen = fstat(fd, &st) == 0;
  if (!seen || S_ISDIR(st.st_mode) || (strict && (!S_ISREG(st.st_mode) || st.st_nlink > 1))) {
    close(fd);
    errno = seen && S_ISDIR(st.st_mode) ? EISDIR : ELOOP;   // not a hold: no retry
    return nullptr;
  }
  FILE* file = fdopen(fd, "rb");
  if (!file) close(fd);
  return file;
}

#if VQ3K_RTL_FAULT_HOOKS
// ---- Fault injection ------------------------------------------------------------------
// A failing stream (a full disk): the real file is opened, and a glibc cookie stream in
// front of it passes on writableBytes bytes, then refuses every write with ENOSPC; its
// close can fail too. The calls that need the descriptor find the real one through
// the table of open failing streams.
namespace {

struct FailingStream {
  FILE* stream;        // the cookie stream handed to the core
  FILE* real;          // the real file behind it
  uint32_t writable;   // bytes still accepted
  bool failClose;      // armed to fail the close
  bool refused;        // a write was refused: the close reports it, as a full disk's does
};

constexpr int kMaxFailingStreams = 16;
FailingStream* failingStreams[kMaxFailingStreams];

ssize_t FailingRead(void* cookie, char* buffer, size_t size) {
  return static_cast<ssize_t>(std::fread(buffer, 1, size, static_cast<FailingStream*>(cookie)->real));
}

ssize_t FailingWrite(void* cookie, const char* buffer, size_t size) {
  FailingStream* f = static_cast<FailingStream*>(cookie);
  size_t n = size < f->writable ? size : f->writable;
  n = std::fwrite(buffer, 1, n, f->real);
  f->writable -= static_cast<uint32_t>(n);
  if (n < size) {
    f->refused = true;
    errno = ENOSPC;
  }
  return static_cast<ssize_t>(n);
}

int FailingClose(void* cookie) {
  FailingStream* f = static_cast<FailingStream*>(cookie);
  int result = std::fclose(f->real);
  for (FailingStream*& slot : failingStreams)
    if (slot == f) slot = nullptr;
  bool failClose = f->failClose || f->refused;
  delete f;
  if (failClose) {
    errno = EIO;
    return -1;
  }
  return result == 0 ? 0 : -1;
}

FILE* OpenFailingStream(int folder, const char* hostPath, const char* mode, bool strict,
                        const RtlFault& fault) {
  int slot = 0;
  while (slot < kMaxFailingStreams && failingStreams[slot]) ++slot;
  if (slot == kMaxFailingStreams) return nullptr;
  FILE* real = OpenHostFile(folder, hostPath, mode, strict);
  if (!real) return nullptr;
  std::setvbuf(real, nullptr, _IONBF, 0);   // the cookie stream does the buffering
  FailingStream* f =
      new FailingStream{nullptr, real, fault.writableBytes, fault.failClose, false};
  cookie_io_functions_t io = {FailingRead, FailingWrite, nullptr, FailingClose};
  f->stream = fopencookie(f, mode, io);
  if (!f->stream) {
    std::fclose(real);
    delete f;
    return nullptr;
  }
  failingStreams[slot] = f;
  return f->stream;
}

// The descriptor of an open stream, the real file's for a failing stream.
int Descriptor(FILE* file) {
  int fd = fileno(file);
  if (fd >= 0) return fd;
  for (FailingStream* f : failingStreams)
    if (f && f->stream == file) return fileno(f->real);
  return -1;
}

// Asks the hook about an operation on a path (an open with its mode); true when the
// call must fail.
bool Faulted(RtlOperation operation, const char* path, RtlFault* fault = nullptr,
             const char* mode = nullptr) {
  RtlFault ignored;
  return RtlFaultsActive() && RtlFaultHit(operation, path, mode, fault ? fault : &ignored);
}

// The try an armed fault makes of a call: Done when none fires and the call goes ahead,
// else how the fault fails it (a file held by another program, access refused, or a
// plain failure).
RtlTry FaultTry(RtlOperation operation, const char* path, const char* mode = nullptr) {
  RtlFault fault;
  if (!Faulted(operation, path, &fault, mode)) return RtlTry::Done;
  switch (fault.effect) {
    case RtlFaultEffect::Held: errno = EBUSY; return RtlTry::Held;
    case RtlFaultEffect::Denied: errno = EACCES; return RtlTry::Denied;
    default: errno = EIO; return RtlTry::Failed;
  }
}

// The same for an operation on an open stream, matched by the path it was opened with.
bool Faulted(RtlOperation operation, FILE* file) {
  return RtlFaultsActive() && Faulted(operation, RtlStreamPath(file));
}

}  // namespace
RtlTry RtlFaultTry(RtlOperation operation, const char* path, const char* mode) {
  return FaultTry(operation, path, mode);
}
#define VQ3K_FAULTED(operation, subject) Faulted(RtlOperation::operation, subject)
#define VQ3K_FAULT_TRY(operation, path) FaultTry(RtlOperation::operation, path)
#else
// The plain backend: every call goes ahead.
#define VQ3K_FAULTED(operation, subject) false
#define VQ3K_FAULT_TRY(operation, path) RtlTry::Done
static int Descriptor(FILE* file) { return fileno(file); }
#endif

int RtlFormat(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  return length;
}

int RtlPrintFile(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vfprintf(file, format, args);
  va_end(args);
  return length;
}

// One try of an open of hostPath in folder, path being the core's name for it; *file is
// the stream or nullptr.
static RtlTry TryOpen(int folder, const char* hostPath, [[maybe_unused]] const char* path, const char* mode,
                      bool strict, FILE** file) {
#if VQ3K_RTL_FAULT_HOOKS
  if (RtlFaultsActive()) {
    RtlFault fault;
    *file = nullptr;
    if (!RtlFaultHit(RtlOperation::OpenFile, path, mode, &fault)) {
      *file = OpenHostFile(folder, hostPath, mode, strict);
    } else if (fault.effect == RtlFaultEffect::FailingStream) {
      *file = OpenFailingStream(folder, hostPath, mode, strict, fault);
    } else {
      errno = fault.effect == RtlFaultEffect::Held ? EBUSY : EACCES;
      return fault.effect == RtlFaultEffect::Held     ? RtlTry::Held
             : fault.effect == RtlFaultEffect::Denied ? RtlTry::Denied
                                                      : RtlTry::Failed;
    }
    RtlRememberStream(*file, path);
    return *file ? RtlTry::Done : RtlTryOfErrno();
  }
#endif
  *file = OpenHostFile(folder, hostPath, mode, strict);
  return *file ? RtlTry::Done : RtlTryOfErrno();
}

FILE* RtlOpenFileAt(int folder, const char* hostPath, const char* path, const char* mode,
                    bool strict) {
  FILE* file = nullptr;
  RtlRetryWhileHeld([&] { return TryOpen(folder, hostPath, path, mode, strict, &file); });
  return file;
}

FILE* RtlOpenFile(const char* path, const char* mode) {
  return RtlOpenFileAt(AT_FDCWD, RtlHostPath(path).c_str(), path, mode, false);
}

bool RtlPathExists(const char* path) {
  if (VQ3K_FAULTED(PathExists, path)) return false;
  struct stat st;
  return !RtlHostPath(path).empty() && stat(RtlHostPath(path).c_str(), &st) == 0;
}

int RtlDeleteFile(const char* path) {
  return ResultOf(RtlRetryWhileHeld([&] {
    const RtlTry fault = VQ3K_FAULT_TRY(DeleteFile, path);
    if (fault != RtlTry::Done) return fault;
    return unlink(RtlHostPath(path).c_str()) == 0 ? RtlTry::Done : RtlTryOfErrno();
  }));
}

int RtlCreateFolder(const char* path) {
  RtlTry t = VQ3K_FAULT_TRY(CreateFolder, path);
  if (t == RtlTry::Done && mkdir(RtlHostPath(path).c_str(), 0777) != 0) t = RtlTryOfErrno();
  return t == RtlTry::Denied ? kRtlAccessDenied : ResultOf(t);
}

int RtlRemoveFolder(const char* path) {
  return ResultOf(RtlRetryWhileHeld([&] {
    const RtlTry fault = VQ3K_FAULT_TRY(RemoveFolder, path);
    if (fault != RtlTry::Done) return fault;
    return rmdir(RtlHostPath(path).c_str()) == 0 ? RtlTry::Done : RtlTryOfErrno();
  }));
}

int RtlReplaceFile(const char* source, const char* target) {
  return ResultOf(RtlRetryWhileHeld([&] {
    const RtlTry fault = VQ3K_FAULT_TRY(ReplaceFile, target);
    if (fault != RtlTry::Done) return fault;
    return std::rename(RtlHostPath(source).c_str(), RtlHostPath(target).c_str()) == 0 ? RtlTry::Done
                                                                                : RtlTryOfErrno();
  }));
}

void RtlPause(uint32_t milliseconds) {
#if VQ3K_RTL_FAULT_HOOKS
  if (RtlPauser scripted = RtlScriptedPause()) return scripted(milliseconds);
#endif
  struct timespec pause = {static_cast<time_t>(milliseconds / 1000),
                           static_cast<long>(milliseconds % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

int RtlCountFolderEntries(const char* path, int atMost) {
  if (VQ3K_FAULTED(CountFolderEntries, path)) return 0;
  DIR* dir = opendir(RtlHostPath(path).c_str());
  if (!dir) return 0;
  int count = 0;
  while (count < atMost && readdir(dir)) ++count;
  closedir(dir);
  return count;
}

int RtlForEachFolderEntry(const char* path, RtlFolderVisitor visit, void* context) {
  if (VQ3K_FAULTED(CountFolderEntries, path)) return -1;
  DIR* dir = opendir(RtlHostPath(path).c_str());
  if (!dir) return -1;
  while (const struct dirent* entry = readdir(dir)) {
    if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, "..")) continue;
    if (!visit(entry->d_name, context)) break;
  }
  closedir(dir);
  return 0;
}

// The lock is the descriptor of the lock file, plus one (so that no lock is nullptr).
RtlFileLock* RtlLockFile(const char* path, uint32_t timeoutMs) {
  if (!path || !*path) return nullptr;
  const int fd = open(RtlHostPath(path).c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  for (uint32_t waited = 0;; waited += kRtlLockStepMs) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
      return reinterpret_cast<RtlFileLock*>(static_cast<intptr_t>(fd) + 1);
    if (errno != EWOULDBLOCK || waited >= timeoutMs) break;
    RtlPause(kRtlLockStepMs);
  }
  close(fd);
  return nullptr;
}

void RtlUnlockFile(RtlFileLock* lock) {
  if (!lock) return;
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(lock) - 1);
  flock(fd, LOCK_UN);
  close(fd);
}

int32_t RtlFileLength(FILE* file) {
  if (VQ3K_FAULTED(FileLength, file)) return -1;
  struct stat st;
  if (fstat(Descriptor(file), &st) != 0 || st.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(st.st_size);
}

int RtlDosTimeOf(time_t t, uint16_t* dosDate, uint16_t* dosTime) {
  struct tm local;
  if (!localtime_r(&t, &local) || local.tm_year < 80) return -1;
  *dosDate = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                   local.tm_mday);
  *dosTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                   (local.tm_sec / 2));
  return 0;
}

int RtlGetFileDosTime(FILE* file, uint16_t* dosDate, uint16_t* dosTime) {
  if (VQ3K_FAULTED(GetFileDosTime, file)) return -1;
  struct stat st;
  if (fstat(Descriptor(file), &st) != 0) return -1;
  return RtlDosTimeOf(st.st_mtime, dosDate, dosTime);
}

int RtlSetFileDosTime(FILE* file, uint16_t dosDate, uint16_t dosTime) {
  if (VQ3K_FAULTED(SetFileDosTime, file)) return -1;
  if (std::fflush(file) != 0) return -1;
  struct tm local = {};
  local.tm_year = (dosDate >> 9) + 80;
  local.tm_mon = ((dosDate >> 5) & 15) - 1;
  local.tm_mday = dosDate & 31;
  local.tm_hour = dosTime >> 11;
  local.tm_min = (dosTime >> 5) & 63;
  local.tm_sec = (dosTime & 31) * 2;
  local.tm_isdst = -1;
  time_t t = mktime(&local);
  if (t == static_cast<time_t>(-1)) return -1;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;   // access time untouched
  times[1].tv_sec = t;
  times[1].tv_nsec = 0;
  return futimens(Descriptor(file), times) == 0 ? 0 : -1;
}

void RtlLocalClock(int* seconds, int* hundredths) {
#if VQ3K_RTL_FAULT_HOOKS
  if (RtlClockReader scripted = RtlScriptedClock()) return scripted(seconds, hundredths);
#endif
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm local;
  time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  *seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  *hundredths = static_cast<int>(tv.tv_usec / 10000);
}

const char* RtlGetEnv(const char* name) { return std::getenv(name); }

uint32_t RtlProcessId() { return static_cast<uint32_t>(getpid()); }

// Single-byte text, unless a test stands in a double-byte code page (rtl_faults.h).
bool RtlIsLeadByte([[maybe_unused]] uint8_t c) {
#if VQ3K_RTL_FAULT_HOOKS
  RtlLeadByteTest test = RtlScriptedLeadBytes();
  return test && test(c);
#else
  return false;
#endif
}
