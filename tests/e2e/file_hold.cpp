// The holder process of file_hold.h, and the driver's side that starts and stops it.
#include "file_hold.h"

#include <cstdio>

#include "disk.h"
#include "process_start.h"
#include "wait.h"

namespace {

constexpr DWORD kHolderTimeoutMs = 30000;

void CloseIf(HANDLE* handle) {
  if (*handle) CloseHandle(*handle);
  *handle = nullptr;
}

// Reads what the holder has said so far without blocking.
std::string ReadAvailable(HANDLE pipe) {
  std::string text;
  DWORD available = 0;
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
    char buffer[256];
    DWORD got = 0;
    if (!ReadFile(pipe, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr) || got == 0)
      break;
    text.append(buffer, got);
  }
  return text;
}

}  // namespace

namespace {

// How one start of the holder went.
enum class HolderAnswer { kHeld, kRefused, kEndedSilent, kNoAnswer };

// Starts the holder on path and waits for its first line: "held", or why not.
HolderAnswer TryHold(const std::string& driverExe, const std::wstring& arguments, const std::string& path,
                     FileHold* hold, std::string* problem) {
  *hold = FileHold{};
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inputRead = nullptr, outputWrite = nullptr;
  if (!CreatePipe(&inputRead, &hold->release, &inherit, 0) || !CreatePipe(&hold->said, &outputWrite, &inherit, 0)) {
    *problem = "no pipe for the holder";
    CloseIf(&inputRead);
    ReleaseFile(hold);
    return HolderAnswer::kRefused;
  }
  SetHandleInformation(hold->release, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(hold->said, HANDLE_FLAG_INHERIT, 0);
  ProcessStart start;
  start.exePath = Widen(driverExe);
  start.commandLine = L"\"" + start.exePath + L"\" " + arguments;
  start.inheritHandles = true;
  start.startup.dwFlags = STARTF_USESTDHANDLES;
  start.startup.hStdInput = inputRead;
  start.startup.hStdOutput = outputWrite;
  start.startup.hStdError = outputWrite;
  std::string why;
  const bool started = StartProcess(start, &hold->process, &why);
  CloseHandle(inputRead);
  CloseHandle(outputWrite);
  if (!started) {
    *problem = "cannot start the holder: " + why;
    ReleaseFile(hold);
    return HolderAnswer::kRefused;
  }
  std::string said, seen;
  bool ended = false;
  const bool answered = WaitUntil(
      kHolderTimeoutMs,
      [&](std::string* now) {
        said += ReadAvailable(hold->said);
        ended = WaitForSingleObject(hold->process.hProcess, 0) == WAIT_OBJECT_0;
        if (ended) said += ReadAvailable(hold->said);   // what it said before it ended
        *now = (said.empty() ? std::string("nothing said") : "\"" + said + "\"") +
               (ended ? ", the holder ended" : ", the holder running");
        return said.find('\n') != std::string::npos || ended;
      },
      &seen);
  if (answered && said.rfind("held", 0) == 0) return HolderAnswer::kHeld;
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(hold->process.hProcess, &status);
  char end[64] = "";
  if (status != STILL_ACTIVE) snprintf(end, sizeof end, " with status 0x%lx", static_cast<unsigned long>(status));
  *problem = "the holder did not hold " + path +
             (answered ? "" : " within " + std::to_string(kHolderTimeoutMs / 1000) + " s") + ": last saw " + seen + end;
  ReleaseFile(hold);
  if (!answered) return HolderAnswer::kNoAnswer;
  return said.empty() ? HolderAnswer::kEndedSilent : HolderAnswer::kRefused;
}

}  // namespace

namespace {

// Starts the holder with these arguments until it holds (path names what it holds in
// the messages). A holder that ended without a word never reached its first line: its
// start failed inside Wine (as a start that CreateProcess reports, see
// process_start.h). Such a start is tried again, and logged.
bool StartHolder(const std::string& driverExe, const std::wstring& arguments, const std::string& path,
                 FileHold* hold, std::string* problem) {
  for (int attempt = 1;; ++attempt) {
    const HolderAnswer answer = TryHold(driverExe, arguments, path, hold, problem);
    if (answer == HolderAnswer::kHeld) return true;
    if (answer != HolderAnswer::kEndedSilent || attempt >= kStartTries) return false;
    printf("  note: the file holder, try %d: %s; trying again\n", attempt, problem->c_str());
    fflush(stdout);
  }
}

}  // namespace

bool HoldFile(const std::string& driverExe, const std::string& path, FileHold* hold, std::string* problem) {
  return StartHolder(driverExe, L"--hold \"" + Widen(path) + L"\"", path, hold, problem);
}

bool StartScanner(const std::string& driverExe, const std::vector<std::string>& folders, FileHold* hold,
                  std::string* problem) {
  std::wstring arguments = L"--scan";
  std::string named;
  for (const std::string& folder : folders) {
    arguments += L" \"" + Widen(folder) + L"\"";
    named += (named.empty() ? "" : ", ") + folder;
  }
  return StartHolder(driverExe, arguments, "the files of " + named, hold, problem);
}

bool ReleaseFile(FileHold* hold) {
  CloseIf(&hold->release);
  bool ended = true;
  if (hold->process.hProcess) {
    ended = WaitForSingleObject(hold->process.hProcess, kHolderTimeoutMs) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(hold->process.hProcess, 99);
    CloseIf(&hold->process.hProcess);
    CloseIf(&hold->process.hThread);
  }
  CloseIf(&hold->said);
  return ended;
}

int RunFileHolder(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    printf("cannot open %s, error %lu\n", path, GetLastError());
    fflush(stdout);
    return 1;
  }
  printf("held\n");
  fflush(stdout);
  // Hold until the driver closes our input.
  char buffer[64];
  DWORD got = 0;
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  while (ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
  }
  CloseHandle(file);
  return 0;
}

namespace {

// Whether the driver still keeps the scanner's input open.
bool InputOpen(HANDLE input) {
  DWORD available = 0;
  return PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) != 0;
}

// The files (not folders) of folder, as they stand now.
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> files;
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return files;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.push_back(folder + "\\" + entry.cFileName);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
  return files;
}

}  // namespace

int RunScanner(int folderCount, char** folders) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  printf("held\n");
  fflush(stdout);
  // The hold is the scanner's own behaviour (as long as a scanner reads a small file),
  // not a wait for the installer.
  unsigned long held = 0;
  while (InputOpen(input)) {
    bool any = false;
    for (int f = 0; f < folderCount; ++f) {
      for (const std::string& path : FilesOf(folders[f])) {
        if (!InputOpen(input)) break;
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        any = true;
        ++held;
        Sleep(kScanHoldMs);
        CloseHandle(file);
      }
    }
    if (!any) Sleep(1);   // nothing to scan yet: look again soon
  }
  printf("held %lu files in all\n", held);
  fflush(stdout);
  return 0;
}
