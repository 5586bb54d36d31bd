// The fault table of the runtime layer's test hook: armed faults with their own
// counters of matching calls, the call counters, the path observer, and the paths of
// the streams opened while the hook is active. The backend asks RtlFaultHit before each
// operation; this file decides, the backend applies the effect.
#include "platform/rtl/rtl_faults.h"

#include <cstring>

namespace {

struct ArmedFault {
  RtlFault fault;
  uint32_t matched;   // matching calls seen since it was armed
  bool spent;         // an nth-call fault fires once
};

constexpr int kRememberedStreams = 64;
constexpr size_t kRememberedPathBytes = 512;

struct RememberedStream {
  FILE* file;
  char path[kRememberedPathBytes];
};

ArmedFault armed[kMaxArmedFaults];
int armedCount = 0;
uint32_t fired = 0;
uint32_t calls[kRtlOperationCount];
RtlPathObserver observer = nullptr;
RememberedStream streams[kRememberedStreams];
int nextStream = 0;

// A null or empty part matches everything, even a null text; any other part never matches a null
// text.
bool Contains(const char* text, const char* part) {
  if (!part || !*part) return true;
  return text && std::strstr(text, part) != nullptr;
}

}  // namespace

bool RtlArmFault(const RtlFault& fault) {
  if (armedCount >= kMaxArmedFaults) return false;
  // The copy keeps only the pointers to the path and mode parts, so those strings must outlive the
  // armed fault.
  armed[armedCount++] = {fault, 0, false};
  return true;
}

// The scripted clock, lead-byte test, pause and trust reader are not reset here; each stays until
// its own setter gets nullptr.
void RtlClearFaults() {
  armedCount = 0;
  fired = 0;
  std::memset(calls, 0, sizeof calls);
  observer = nullptr;
  std::memset(streams, 0, sizeof streams);
  nextStream = 0;
}

uint32_t RtlFaultsFired() { return fired; }

uint32_t RtlCallCount(RtlOperation operation) { return calls[static_cast<int>(operation)]; }

void RtlSetPathObserver(RtlPathObserver pathObserver) { observer = pathObserver; }

// The backend asks this before RtlFaultHit, so calls are counted only while a fault is armed or an
// observer is set.
bool RtlFaultsActive() { return armedCount > 0 || observer != nullptr; }

bool RtlFaultHit(RtlOperation operation, const char* path, const char* mode,
                 RtlFault* firedFault) {
  calls[static_cast<int>(operation)] += 1;
  // An observer that returns true fails the call before the table is searched, so neither matched
  // nor fired moves.
  if (observer && observer(operation, path ? path : "", mode)) {
    if (firedFault) *firedFault = {operation, 1, nullptr, nullptr, RtlFaultEffect::Fail, 0, false};
    return true;
  }
  // The first fault that fires ends the search, so faults armed after it do not count this call.
  for (int i = 0; i < armedCount; ++i) {
    ArmedFault& a = armed[i];
    if (a.spent || a.fault.operation != operation) continue;
    if (!Contains(path, a.fault.pathPart)) continue;
    if (operation == RtlOperation::OpenFile && !Contains(mode, a.fault.modePart)) continue;
    a.matched += 1;
    // With nth 3 and times 2, matches 1 and 2 pass, 3 and 4 fire, and the fourth marks the fault
    // spent. With nth 0 every match fires.
    if (a.fault.nth != 0) {
      const uint32_t times = a.fault.times ? a.fault.times : 1;
      if (a.matched < a.fault.nth) continue;
      if (a.matched - a.fault.nth + 1 >= times) a.spent = true;
    }
    fired += 1;
    if (firedFault) *firedFault = a.fault;
    return true;
  }
  return false;
}

void RtlRememberStream(FILE* file, const char* path) {
  if (!file) return;
  RememberedStream* slot = nullptr;
  // A FILE address can come back after a close, so its old slot is reused; a second entry could
  // leave the lookup finding the stale path.
  for (RememberedStream& s : streams)
    if (s.file == file) slot = &s;
  if (!slot) {
    // The table is a ring: the 65th new stream overwrites the oldest slot.
    slot = &streams[nextStream];
    nextStream = (nextStream + 1) % kRememberedStreams;
  }
  slot->file = file;
  std::strncpy(slot->path, path ? path : "", kRememberedPathBytes - 1);
  slot->path[kRememberedPathBytes - 1] = '\0';
}

// The result points into the table, so a later RtlRememberStream or RtlClearFaults can change its
// text.
const char* RtlStreamPath(FILE* file) {
  for (const RememberedStream& s : streams)
    if (s.file == file) return s.path;
  return "";
}

namespace {
RtlClockReader scriptedClock = nullptr;
}  // namespace

void RtlSetLocalClock(RtlClockReader clock) { scriptedClock = clock; }

// On nullptr the backend reads the system clock.
RtlClockReader RtlScriptedClock() { return scriptedClock; }

namespace {
RtlLeadByteTest scriptedLeadBytes = nullptr;
}  // namespace

void RtlSetLeadBytes(RtlLeadByteTest test) { scriptedLeadBytes = test; }

RtlLeadByteTest RtlScriptedLeadBytes() { return scriptedLeadBytes; }

namespace {
RtlPauser scriptedPause = nullptr;
}  // namespace

void RtlSetPause(RtlPauser pause) { scriptedPause = pause; }

// On nullptr the backend really sleeps.
RtlPauser RtlScriptedPause() { return scriptedPause; }

namespace {
RtlTrustReader scriptedTrust = nullptr;
}  // namespace

void RtlSetTrustReader(RtlTrustReader reader) { scriptedTrust = reader; }

RtlTrustReader RtlScriptedTrust() { return scriptedTrust; }
