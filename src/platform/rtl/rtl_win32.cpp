// Win32 backend of the runtime layer, for the Windows build: files and printf through
// msvcrt's stdio, everything else through the Win32 API on the file's own handle. Paths
// are used as given (Windows accepts '\' and '/').
//
// printf: C++ code is compiled with the compiler runtime's own printf family in place
// of msvcrt's (libstdc++ asks for it), a large implementation with floating point. The
// functions below call msvcrt's by their other names (__ms_*), which its headers
// declare for that purpose.
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>

#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_retry.h"

// msvcrt's printf under its other names. stdio.h declares them only in the mode
// that compiles the runtime's own family in, so they are declared here as well.
extern "C" int __cdecl __ms_vsnprintf(char* buffer, size_t size, const char* format, va_list args);
extern "C" int __cdecl __ms_vfprintf(FILE* file, const char* format, va_list args);

namespace {

// The Win32 handle under an open stdio file; INVALID_HANDLE_VALUE when there is none.
HANDLE FileHandle(FILE* file) {
  if (!file) return INVALID_HANDLE_VALUE;
  const int descriptor = _fileno(file);
  if (descriptor < 0) return INVALID_HANDLE_VALUE;
  return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

// Whether text ends in '\\' or '/' that is a character of its own, not the second byte
// of a two-byte character.
bool EndsInSeparator(const char* text, size_t length) {
  bool separator = false;
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    separator = c == '\\' || c == '/';
    if (IsDBCSLeadByte(c) && i + 1 < length) ++i;
  }
  return separator;
}

// Room for the pattern of a folder's entries; the ANSI find functions take no longer
// path than this anyway.
constexpr size_t kFolderPatternBytes = 1024;

// "path\*" (no second separator when path ends in one) into pattern; false when it does
// not fit, which the callers answer as for a folder that cannot be listed.
bool FolderPattern(const char* path, char (&pattern)[kFolderPatternBytes]) {
  const size_t length = std::strlen(path);
  if (length + 3 > kFolderPatternBytes) return false;
  std::memcpy(pattern, path, length);
  size_t end = length;
  if (!EndsInSeparator(path, length)) pattern[end++] = '\\';
  pattern[end++] = '*';
  pattern[end] = '\0';
  return true;
}

// An environment variable holds at most this many characters, its zero included.
constexpr DWORD kEnvironmentChars = 32767;

// A wide text in the ANSI code page, as a new text that lives as long as the process
// (as the environment's own texts do); nullptr when a character has no exact
// counterpart there (no best-fit letters, no '?').
const char* ToAnsiWithoutLoss(const wchar_t* wide) {
  BOOL lossy = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, nullptr, 0,
                                        nullptr, &lossy);
  if (bytes <= 0 || lossy) return nullptr;
  char* ansi = static_cast<char*>(std::malloc(static_cast<size_t>(bytes)));
  if (!ansi) return nullptr;
  lossy = FALSE;
  if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, ansi, bytes, nullptr,
                          &lossy) != bytes || lossy) {
    std::free(ansi);
    return nullptr;
  }
  return ansi;
}

// The working buffers of RtlGetEnv: the value, and its short form.
wchar_t environmentValue[kEnvironmentChars];
wchar_t environmentShortForm[kEnvironmentChars];

// How a call that failed with the thread's last error went: another program holding
// the file, access refused, or anything else.
RtlTry TryOf(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return RtlTry::Held;
    case ERROR_ACCESS_DENIED: return RtlTry::Denied;
    default: return RtlTry::Failed;
  }
}

RtlTry TryOf(BOOL succeeded) { return succeeded ? RtlTry::Done : TryOf(GetLastError()); }

int ResultOf(RtlTry t) { return t == RtlTry::Done ? 0 : -1; }

}  // namespace

void RtlPause(uint32_t milliseconds) { Sleep(milliseconds); }

int RtlFormat(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = __ms_vsnprintf(buffer, size, format, args);
  va_end(args);
  // msvcrt answers -1 and leaves the buffer unterminated when the text does not fit.
  if (size > 0 && (length < 0 || static_cast<size_t>(length) >= size)) buffer[size - 1] = '\0';
  return length;
}

int RtlPrintFile(FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = __ms_vfprintf(file, format, args);
  va_end(args);
  return length;
}

namespace {

// Whether the handle opened at path is the entry that path names in its folder, not a
// file reached through a link: its final path is the final path of path's folder, a
// separator and path's last name. Wine shows a Unix symbolic link to a file as a plain
// file and opens through it; this is how such a link is seen there.
bool HandleIsAtPath(HANDLE handle, const char* path) {
  constexpr int kChars = MAX_PATH * 4;
  wchar_t wide[kChars];
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, path, -1, wide, kChars) <= 0) return false;
  wchar_t* name = wide;
  for (wchar_t* c = wide; *c; ++c)
    if (*c == L'\\' || *c == L'/') name = c + 1;
  if (!*name) return false;
  // The folder: the text before the last separator (the root keeps its separator), or
  // the current folder.
  wchar_t folderText[kChars];
  if (name == wide) {
    folderText[0] = L'.';
    folderText[1] = L'\0';
  } else {
    size_t n = static_cast<size_t>(name - wide) - 1;
    if (n == 0 || (n == 2 && wide[1] == L':')) ++n;
    std::wmemcpy(folderText, wide, n);
    folderText[n] = L'\0';
  }
  HANDLE folder = CreateFileW(folderText, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  wchar_t expected[kChars * 2];
  DWORD n = GetFinalPathNameByHandleW(folder, expected, kChars, FILE_NAME_NORMALIZED);
  CloseHandle(folder);
  if (n == 0 || n >= static_cast<DWORD>(kChars)) return false;
  if (expected[n - 1] != L'\\') expected[n++] = L'\\';
  std::wcscpy(expected + n, name);
  wchar_t final[kChars * 2];
  n = GetFinalPathNameByHandleW(handle, final, kChars * 2, FILE_NAME_NORMALIZED);
  return n > 0 && n < static_cast<DWORD>(kChars * 2) &&
         CompareStringOrdinal(final, -1, expected, -1, TRUE) == CSTR_EQUAL;
}

// Whether mode writes: "w..." or "a..." without '+'; the read modes go to fopen as they are.
bool IsWriteMode(const char* mode) {
  return (mode[0] == 'w' || mode[0] == 'a') && !std::strchr(mode, '+');
}

// Opens path for a write mode on a handle of our own, so that what stands at the path
// is looked at before a byte is written: the handle is opened on a reparse point
// itself rather than on its target (FILE_FLAG_OPEN_REPARSE_POINT), and a reparse point,
// a folder or a file with another name besides this one is closed again untouched.
// Then the handle becomes the stdio stream the mode asks for: truncated for "w",
// appending at every write for "a", new for "x", text (CRLF) for "t".
FILE* OpenForWriting(const char* path, const char* mode) {
  const bool append = mode[0] == 'a';
  const bool createNew = std::strchr(mode, 'x') != nullptr;
  const bool text = std::strchr(mode, 't') != nullptr;
  // An existing file is opened as it is, a new one made only where nothing stands: an
  // open that may create would create the target of a link that leads nowhere.
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle = CreateFileA(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              createNew ? CREATE_NEW : OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE && !createNew && GetLastError() == ERROR_FILE_NOT_FOUND)
    handle = CreateFileA(path, GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info;
  const bool plainFile =
      GetFileInformationByHandle(handle, &info) &&
      !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
      info.nNumberOfLinks <= 1 && HandleIsAtPath(handle, path);
  if (!plainFile || (!append && !createNew && !SetEndOfFile(handle))) {
    CloseHandle(handle);
    // Not a hold that passes: no retry.
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                         (append ? _O_APPEND : 0) | (text ? _O_TEXT : _O_BINARY));
  if (descriptor < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  FILE* file = _fdopen(descriptor, append ? (text ? "at" : "ab") : (text ? "wt" : "wb"));
  if (!file) _close(descriptor);
  return file;
}

}  // namespace

FILE* RtlOpenFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  FILE* file = nullptr;
  RtlRetryWhileHeld([&] {
    if (IsWriteMode(mode)) {
      SetLastError(ERROR_SUCCESS);
      file = OpenForWriting(path, mode);
      return file ? RtlTry::Done : TryOf(GetLastError());
    }
    // msvcrt keeps the system's error of a failed open in _doserrno.
    _doserrno = 0;
    file = std::fopen(path, mode);
    return file ? RtlTry::Done : TryOf(static_cast<DWORD>(_doserrno));
  });
  return file;
}

uint32_t RtlProcessId() { return GetCurrentProcessId(); }

bool RtlPathExists(const char* path) {
  return path && *path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// Deletes the entry at path itself through the handle it checked: a link is removed,
// never the file it leads to.
int RtlDeleteFile(const char* path) {
  return ResultOf(RtlRetryWhileHeld([&] {
    HANDLE handle = CreateFileA(path, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return TryOf(GetLastError());
    BY_HANDLE_FILE_INFORMATION info;
    FILE_DISPOSITION_INFO disposition = {TRUE};
    RtlTry t = RtlTry::Failed;
    if (GetFileInformationByHandle(handle, &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && HandleIsAtPath(handle, path))
      t = TryOf(SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                           sizeof disposition));
    CloseHandle(handle);
    return t;
  }));
}

int RtlCreateFolder(const char* path) {
  const RtlTry t = TryOf(CreateDirectoryA(path, nullptr));
  if (t == RtlTry::Denied) return kRtlAccessDenied;
  return ResultOf(t);
}

int RtlRemoveFolder(const char* path) {
  return ResultOf(RtlRetryWhileHeld([&] { return TryOf(RemoveDirectoryA(path)); }));
}

int RtlReplaceFile(const char* source, const char* target) {
  return ResultOf(RtlRetryWhileHeld([&] {
    return TryOf(MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
  }));
}

int RtlCountFolderEntries(const char* path, int atMost) {
  if (!path || !*path || atMost <= 0) return 0;
  char pattern[kFolderPatternBytes];
  if (!FolderPattern(path, pattern)) return 0;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return 0;   // missing, a file, or no access
  int count = 0;
  do {
    ++count;
  } while (count < atMost && FindNextFileA(find, &entry));
  FindClose(find);
  return count;
}

int RtlForEachFolderEntry(const char* path, RtlFolderVisitor visit, void* context) {
  if (!path || !*path) return -1;
  char pattern[kFolderPatternBytes];
  if (!FolderPattern(path, pattern)) return -1;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return -1;
  do {
    if (!std::strcmp(entry.cFileName, ".") || !std::strcmp(entry.cFileName, "..")) continue;
    if (!visit(entry.cFileName, context)) break;
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return 0;
}

RtlFileLock* RtlLockFile(const char* path, uint32_t timeoutMs) {
  if (!path || !*path) return nullptr;
  // Read access is enough to lock, and a scanner that holds the file sharing it for
  // reading only does not refuse it; a hold that refuses even that is waited out too.
  HANDLE handle = INVALID_HANDLE_VALUE;
  for (uint32_t waited = 0;; waited += kRtlLockStepMs) {
    if (handle == INVALID_HANDLE_VALUE) {
      // Made only where nothing stands (not through a link that leads nowhere).
      for (const DWORD disposition : {OPEN_EXISTING, CREATE_NEW}) {
        handle = CreateFileA(path, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                             nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) break;
      }
      if (handle == INVALID_HANDLE_VALUE) {
        if (TryOf(GetLastError()) == RtlTry::Failed) return nullptr;
      } else {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(handle, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) ||
            !HandleIsAtPath(handle, path)) {
          CloseHandle(handle);
          return nullptr;
        }
      }
    }
    if (handle != INVALID_HANDLE_VALUE) {
      OVERLAPPED at = {};
      if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return reinterpret_cast<RtlFileLock*>(handle);
    }
    if (waited >= timeoutMs) break;
    RtlPause(kRtlLockStepMs);
  }
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  return nullptr;
}

void RtlUnlockFile(RtlFileLock* lock) {
  if (!lock) return;
  HANDLE handle = reinterpret_cast<HANDLE>(lock);
  OVERLAPPED at = {};
  UnlockFileEx(handle, 0, 1, 0, &at);
  CloseHandle(handle);
}

int32_t RtlFileLength(FILE* file) {
  HANDLE handle = FileHandle(file);
  LARGE_INTEGER size;
  if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &size) ||
      size.QuadPart > INT32_MAX)
    return -1;
  return static_cast<int32_t>(size.QuadPart);
}

int RtlGetFileDosTime(FILE* file, uint16_t* dosDate, uint16_t* dosTime) {
  HANDLE handle = FileHandle(file);
  FILETIME written, local;
  WORD date, time;
  if (handle == INVALID_HANDLE_VALUE || !GetFileTime(handle, nullptr, nullptr, &written) ||
      !FileTimeToLocalFileTime(&written, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return -1;
  *dosDate = date;
  *dosTime = time;
  return 0;
}

int RtlSetFileDosTime(FILE* file, uint16_t dosDate, uint16_t dosTime) {
  // Data still in the stdio buffer would be written at fclose and move the time again.
  if (!file || std::fflush(file) != 0) return -1;
  HANDLE handle = FileHandle(file);
  FILETIME local, written;
  if (handle == INVALID_HANDLE_VALUE || !DosDateTimeToFileTime(dosDate, dosTime, &local) ||
      !LocalFileTimeToFileTime(&local, &written) ||
      !SetFileTime(handle, nullptr, nullptr, &written))
    return -1;
  return 0;
}

void RtlLocalClock(int* seconds, int* hundredths) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  *seconds = now.wSecond > 59 ? 59 : now.wSecond;
  *hundredths = now.wMilliseconds / 10;
}

const char* RtlGetEnv(const char* name) {
  wchar_t wideName[64];
  size_t n = 0;
  for (; name && name[n] && n + 1 < sizeof wideName / sizeof *wideName; ++n)
    wideName[n] = static_cast<wchar_t>(name[n]);   // ASCII names
  wideName[n] = L'\0';
  SetLastError(ERROR_SUCCESS);
  const DWORD length = GetEnvironmentVariableW(wideName, environmentValue, kEnvironmentChars);
  if (length == 0) return GetLastError() == ERROR_ENVVAR_NOT_FOUND ? nullptr : "";
  if (length >= kEnvironmentChars) return nullptr;

  if (const char* ansi = ToAnsiWithoutLoss(environmentValue)) return ansi;
  // Outside the code page (a Cyrillic profile on an English Windows): the short form of
  // the folder, which every ANSI call accepts.
  const DWORD shortLength =
      GetShortPathNameW(environmentValue, environmentShortForm, kEnvironmentChars);
  if (shortLength == 0 || shortLength >= kEnvironmentChars) return nullptr;
  return ToAnsiWithoutLoss(environmentShortForm);
}

bool RtlIsLeadByte(uint8_t c) { return IsDBCSLeadByte(c) != 0; }
