// Posix backend of the runtime layer, for the native build: each backslash of a path
// becomes '/' at the file-system boundary, so the core's Windows paths work on Linux.
#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/rtl/rtl.h"

static std::string HostPath(const char* path) {
  std::string p = path ? path : "";
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// A folder cannot be opened as a file, as under msvcrt (fopen on Linux opens one for
// reading).
FILE* RtlOpenFile(const char* path, const char* mode) {
  FILE* file = std::fopen(HostPath(path).c_str(), mode);
  struct stat st;
  if (file && fstat(fileno(file), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(file);
    return nullptr;
  }
  return file;
}

bool RtlPathExists(const char* path) {
  struct stat st;
  return !HostPath(path).empty() && stat(HostPath(path).c_str(), &st) == 0;
}

int RtlDeleteFile(const char* path) { return unlink(HostPath(path).c_str()) == 0 ? 0 : -1; }

int RtlCreateFolder(const char* path) {
  return mkdir(HostPath(path).c_str(), 0777) == 0 ? 0 : -1;
}

int RtlRemoveFolder(const char* path) { return rmdir(HostPath(path).c_str()) == 0 ? 0 : -1; }

int RtlReplaceFile(const char* source, const char* target) {
  return std::rename(HostPath(source).c_str(), HostPath(target).c_str()) == 0 ? 0 : -1;
}

int RtlCountFolderEntries(const char* path, int atMost) {
  DIR* dir = opendir(HostPath(path).c_str());
  if (!dir) return 0;
  int count = 0;
  while (count < atMost && readdir(dir)) ++count;
  closedir(dir);
  return count;
}

int32_t RtlFileLength(FILE* file) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0 || st.st_size > INT32_MAX) return -1;
  return static_cast<int32_t>(st.st_size);
}

int RtlGetFileDosTime(FILE* file, uint16_t* dosDate, uint16_t* dosTime) {
  struct stat st;
  if (fstat(fileno(file), &st) != 0) return -1;
  struct tm local;
  time_t t = st.st_mtime;
  if (!localtime_r(&t, &local) || local.tm_year < 80) return -1;
  *dosDate = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                   local.tm_mday);
  *dosTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                   (local.tm_sec / 2));
  return 0;
}

int RtlSetFileDosTime(FILE* file, uint16_t dosDate, uint16_t dosTime) {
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
  return futimens(fileno(file), times) == 0 ? 0 : -1;
}

void RtlLocalClock(int* seconds, int* hundredths) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  struct tm local;
  time_t t = tv.tv_sec;
  localtime_r(&t, &local);
  *seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
  *hundredths = static_cast<int>(tv.tv_usec / 10000);
}

const char* RtlGetEnv(const char* name) { return std::getenv(name); }
