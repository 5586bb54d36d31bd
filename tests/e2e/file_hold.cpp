// The holder process of file_hold.h, and the driver's side that starts and stops it.
#include "file_hold.h"

#include <cstdio>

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

bool HoldFile(const std::string& driverExe, const std::string& path, FileHold* hold, std::string* problem) {
  *hold = FileHold{};
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inputRead = nullptr, outputWrite = nullptr;
  if (!CreatePipe(&inputRead, &hold->release, &inherit, 0) || !CreatePipe(&hold->said, &outputWrite, &inherit, 0)) {
    *problem = "no pipe for the holder";
    CloseIf(&inputRead);
    ReleaseFile(hold);
    return false;
  }
  SetHandleInformation(hold->release, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(hold->said, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = inputRead;
  startup.hStdOutput = outputWrite;
  startup.hStdError = outputWrite;
  std::string commandLine = "\"" + driverExe + "\" --hold \"" + path + "\"";
  const BOOL started = CreateProcessA(driverExe.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &hold->process);
  CloseHandle(inputRead);
  CloseHandle(outputWrite);
  if (!started) {
    *problem = "cannot start the holder, error " + std::to_string(GetLastError());
    ReleaseFile(hold);
    return false;
  }
  std::string said, seen;
  const bool answered = WaitUntil(
      kHolderTimeoutMs,
      [&](std::string* now) {
        said += ReadAvailable(hold->said);
        *now = said.empty() ? "nothing said" : "\"" + said + "\"";
        return said.find('\n') != std::string::npos ||
               WaitForSingleObject(hold->process.hProcess, 0) == WAIT_OBJECT_0;
      },
      &seen);
  if (answered && said.rfind("held", 0) == 0) return true;
  *problem = "the holder did not hold " + path + ": it said " + seen;
  ReleaseFile(hold);
  return false;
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
