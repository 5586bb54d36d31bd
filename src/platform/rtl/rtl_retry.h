// The runtime layer's one retry, shared by its backends: a file that another program
// holds for a moment (a virus scanner or an indexer opens each file right after it is
// written, sharing it for reading only) refuses a deletion, a rename, a folder removal
// or an open for writing with a sharing or access error. Each of those calls is tried
// again in small steps for about two seconds; only a hold that lasts longer is a
// failure. Any other error (no such file, a full disk) fails at once.
#pragma once
#include <cstdint>

// How one try of a call went, as the backend reads the system's error.
enum class RtlTry : int {
  Done,     // the call succeeded
  Held,     // a sharing or lock violation: another program has the file open
  Denied,   // access denied (also what Windows says for a file whose deletion is pending)
  Failed,   // any other error
};

// The bound of the retry: kRtlRetrySteps pauses of kRtlRetryStepMs, 2 s in all.
constexpr uint32_t kRtlRetryStepMs = 50;
constexpr uint32_t kRtlRetrySteps = 40;

// Pauses the calling thread (each backend has its own).
void RtlPause(uint32_t milliseconds);

// Tries attempt (a callable answering RtlTry) until it is neither Held nor Denied, at
// most kRtlRetrySteps times more; answers the last try.
template <typename Attempt>
RtlTry RtlRetryWhileHeld(Attempt attempt) {
  RtlTry result = attempt();
  for (uint32_t step = 0; step < kRtlRetrySteps; ++step) {
    if (result != RtlTry::Held && result != RtlTry::Denied) break;
    RtlPause(kRtlRetryStepMs);
    result = attempt();
  }
  return result;
}
