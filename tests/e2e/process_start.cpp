// StartProcess (process_start.h): CreateProcessW, tried again while Wine's own start-up
// of the new process fails.
#include "process_start.h"

#include <cstdio>

#include "disk.h"

// After a retry that succeeds, problem still holds the earlier try's error, so only the return
// value tells the outcome.
bool StartProcess(ProcessStart& start, PROCESS_INFORMATION* process, std::string* problem) {
  start.startup.cb = sizeof start.startup;
  // The block is wide text; without this flag CreateProcessW would read it as ANSI.
  const DWORD flags = start.environment.empty() ? 0 : CREATE_UNICODE_ENVIRONMENT;
  const DWORD begin = GetTickCount();
  for (int attempt = 1;; ++attempt) {
    std::wstring commandLine = start.commandLine;   // CreateProcessW may write into it
    if (CreateProcessW(start.exePath.c_str(), &commandLine[0], nullptr, nullptr, start.inheritHandles, flags,
                       start.environment.empty() ? nullptr : &start.environment[0],
                       start.currentFolder.empty() ? nullptr : start.currentFolder.c_str(), &start.startup,
                       process))
      return true;
    const DWORD error = GetLastError();
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const DWORD spent = GetTickCount() - begin;
    *problem = "CreateProcess failed, error " + std::to_string(error);
    // Both limits are checked only after a failed try, so a slow try can run past kStartRetryMs;
    // the fifth failure is final.
    if (error != ERROR_INTERNAL_ERROR || attempt >= kStartTries || spent >= kStartRetryMs) return false;
    printf("  note: starting %s, try %d: %s after %lu ms (the new process ended in Wine's start-up); "
           "trying again\n",
           Narrow(start.exePath).c_str(), attempt, problem->c_str(), static_cast<unsigned long>(spent));
    fflush(stdout);
  }
}
