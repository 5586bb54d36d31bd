// The driver's waits with a deadline, on the tick counter.
#include "wait.h"

bool WaitUntil(DWORD timeoutMs, const Check& check, std::string* seen) {
  const DWORD start = GetTickCount();
  for (;;) {
    seen->clear();
    if (check(seen)) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(kPollMs);
  }
}

bool WaitForPath(const std::string& path, bool present, DWORD timeoutMs) {
  std::string seen;
  return WaitUntil(
      timeoutMs,
      [&](std::string* now) {
        const bool exists = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        *now = exists ? "present" : "absent";
        return exists == present;
      },
      &seen);
}
