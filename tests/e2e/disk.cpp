// Disk helpers of the end-to-end driver, on plain Win32 calls.
#include "disk.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "process_start.h"

// Gives the end-to-end driver its file and folder operations and a way to run a program and
// collect its output. Most functions that take a narrow path widen it and leave the work to a wide
// twin; FileDosTime hands its path to the ANSI call instead. The two converters call the system
// twice, first for the length and then to fill a string of that size, and return early on empty
// text because the system call rejects a zero length. Failures come back as return values such as
// false or -1.
std::wstring Widen(const std::string& text, unsigned codePage) {
  if (text.empty()) return std::wstring();
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
  return wide;
}

std::string Narrow(const std::wstring& text, unsigned codePage) {
  if (text.empty()) return std::string();
  // The last two arguments stay null because the UTF-8 code page accepts nothing else there.
  const int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &narrow[0], length, nullptr, nullptr);
  return narrow;
}

std::string Join(const std::string& folder, const std::string& name) {
  // Without this an empty folder would give "\name", a path at the root of the current drive.
  if (folder.empty()) return name;
  return folder + "\\" + name;
}

std::wstring JoinW(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  return folder + L"\\" + name;
}

// Any failed query counts as absent, a denied one included.
bool ExistsW(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool Exists(const std::string& path) { return ExistsW(Widen(path)); }

bool IsFolderW(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
bool IsFolder(const std::string& path) { return IsFolderW(Widen(path)); }

bool MakeFoldersW(const std::wstring& path) {
  if (path.empty() || IsFolderW(path)) return true;
  const size_t cut = path.find_last_of(L"\\/");
  // Parents come first: for C:\a\b the cut at 4 recurses on C:\a, whose own cut at 2 follows the
  // drive's colon and stops there. A parent's failure shows in the creation below.
  if (cut != std::wstring::npos && cut > 0 && path[cut - 1] != L':') MakeFoldersW(path.substr(0, cut));
  // Creation fails when the folder is already there, as with a trailing backslash whose recursion
  // has just made it; the second test turns that into success.
  return CreateDirectoryW(path.c_str(), nullptr) || IsFolderW(path);
}
bool MakeFolders(const std::string& path) { return MakeFoldersW(Widen(path)); }

bool RemoveTreeW(const std::wstring& path) {
  if (!ExistsW(path)) return true;
  if (IsFolderW(path)) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(JoinW(path, L"*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        // Following these two names would recurse into the folder itself and its parent.
        if (name != L"." && name != L"..") RemoveTreeW(JoinW(path, name));
      } while (FindNextFileW(search, &found));
      // The search handle must be closed before the removal, since an open one keeps the folder in
      // use.
      FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
  } else {
    // DeleteFileW refuses a read-only file, so the attribute is cleared first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
  }
  // Single failures are not collected: one file left behind keeps its parent folders too, so the
  // top path still exists.
  return !ExistsW(path);
}
bool RemoveTree(const std::string& path) { return RemoveTreeW(Widen(path)); }

bool ReadWholeW(const std::wstring& path, std::string* bytes) {
  // Binary mode keeps line ends and Ctrl-Z bytes as they are on disk. If the open fails, *bytes is
  // left untouched.
  FILE* file = _wfopen(path.c_str(), L"rb");
  if (!file) return false;
  bytes->clear();
  char buffer[65536];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  fclose(file);
  return true;
}
bool ReadWhole(const std::string& path, std::string* bytes) { return ReadWholeW(Widen(path), bytes); }

bool WriteWhole(const std::string& path, const std::string& bytes) {
  FILE* file = _wfopen(Widen(path).c_str(), L"wb");
  if (!file) return false;
  const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose writes out what is still buffered and can fail on a full disk. It stands first so that
  // the file is closed after a short write too.
  return fclose(file) == 0 && written;
}

int CountEntriesW(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(JoinW(path, L"*").c_str(), &found);
  // A missing folder counts as 0, just like an empty one; subfolders count as one entry each and
  // are not walked.
  if (search == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") ++count;
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return count;
}
int CountEntries(const std::string& path) { return CountEntriesW(Widen(path)); }

bool FileDosTime(const std::string& path, uint16_t* dosDate, uint16_t* dosTime) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME written, local;
  const bool read = GetFileTime(file, nullptr, nullptr, &written) && FileTimeToLocalFileTime(&written, &local);
  CloseHandle(file);
  WORD date = 0, time = 0;
  // DOS dates start in 1980, so an earlier time fails here. The results are stored only after
  // every step has succeeded.
  if (!read || !FileTimeToDosDateTime(&local, &date, &time)) return false;
  *dosDate = date;
  *dosTime = time;
  return true;
}

int RunAndCapture(const std::string& exePath, const std::string& folder, std::string* output) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return -1;
  // The child inherits the write end only; the read end stays with this process.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  ProcessStart start;
  start.exePath = Widen(exePath);
  start.commandLine = L"\"" + start.exePath + L"\"";
  start.currentFolder = Widen(folder);
  start.inheritHandles = true;
  start.startup.dwFlags = STARTF_USESTDHANDLES;
  start.startup.hStdOutput = writeEnd;
  start.startup.hStdError = writeEnd;
  start.startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  std::string problem;
  const bool started = StartProcess(start, &process, &problem);
  // While this copy of the write end is open, the read loop would never see the end of the output.
  CloseHandle(writeEnd);
  if (!started) {
    CloseHandle(readEnd);
    return -1;
  }
  output->clear();
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) output->append(buffer, got);
  CloseHandle(readEnd);
  DWORD status = static_cast<DWORD>(-1);
  // The wait follows the reading, as a child with much output would block on a full pipe. The 30
  // seconds start once the output has ended; after a timeout the answer is -1, not the 99 given to
  // the ended process.
  if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &status);
  else TerminateProcess(process.hProcess, 99);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return static_cast<int>(status);
}
