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
