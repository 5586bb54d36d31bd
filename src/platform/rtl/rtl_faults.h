// Fault injection for the runtime layer, a test hook of the host build alone (the
// Windows build has no such layer): a test arms faults, and the backend that consults
// this layer (rtl_posix.cpp) makes the chosen call fail as the disk or the system would: the Nth matching call of an operation fails, or an open
// hands back a stream whose writes or close fail (a full disk). A path observer sees
// every path the core hands to the runtime layer, so that fuzz targets can check that
// nothing outside their scratch folder is touched. With nothing armed and no observer,
// every call behaves as the plain backend.
#pragma once
#include <cstdint>
#include <cstdio>

enum class RtlOperation : int {
  OpenFile,
  PathExists,
  DeleteFile,
  CreateFolder,
  RemoveFolder,
  ReplaceFile,
  CountFolderEntries,
  FileLength,
  GetFileDosTime,
  SetFileDosTime,
};
constexpr int kRtlOperationCount = 10;

enum class RtlFaultEffect : int {
  Fail,            // the call fails (open: no stream; existence: nothing there; others: -1)
                   // with an error that is not tried again
  Held,            // the call fails as on a file another program holds open (a sharing
                   // violation); the runtime tries a deletion, rename, folder removal or
                   // open again for a while (rtl_retry.h)
  Denied,          // the call fails with access denied (a standard user); creating a
                   // folder answers kRtlAccessDenied; other calls are tried again as Held
  FailingStream,   // open only: the file is opened, but its stream accepts writableBytes
                   // bytes and then refuses every write; with failClose its close fails too
};

struct RtlFault {
  RtlOperation operation;
  uint32_t nth;               // fail the nth matching call from now on (1 = the next);
                              // 0 = every matching call
  const char* pathPart;       // only calls whose path contains this text match (for the
                              // calls on an open stream: the path it was opened with);
                              // nullptr or "" = every path
  const char* modePart;       // open only: only modes containing this text match ("w")
  RtlFaultEffect effect;
  uint32_t writableBytes;     // FailingStream: bytes written before writes fail
  bool failClose;             // FailingStream: fclose reports failure
  uint32_t times = 1;         // with nth: this many matching calls in a row fail, from
                              // the nth on (a hold that ends after a few tries)
};

constexpr int kMaxArmedFaults = 8;

// Arms a fault (up to kMaxArmedFaults at once); false when the table is full.
bool RtlArmFault(const RtlFault& fault);
// Disarms every fault, clears the counters and the observer.
void RtlClearFaults();
// How many armed faults have fired, and how often an operation was called since the
// last clear.
uint32_t RtlFaultsFired();
uint32_t RtlCallCount(RtlOperation operation);

// Called with every operation, its path (as the core wrote it, before any mapping) and
// for an open its mode (else nullptr), while set; nullptr removes it. An observer that
// answers true refuses the call: it fails as an armed fault with the Fail effect would
// (a fuzz target keeps reads of arbitrary paths off the machine's own files that way).
using RtlPathObserver = bool (*)(RtlOperation operation, const char* path, const char* mode);
void RtlSetPathObserver(RtlPathObserver observer);

// The clock RtlLocalClock reads while set (a test scripts the times that an installation
// measures); nullptr returns to the system's clock. RtlClearFaults leaves it alone.
using RtlClockReader = void (*)(int* seconds, int* hundredths);
void RtlSetLocalClock(RtlClockReader clock);

// The pause between two tries of a held call (rtl_retry.h) while set: a test counts the
// pauses instead of waiting; nullptr returns to a real pause. RtlClearFaults leaves it
// alone.
using RtlPauser = void (*)(uint32_t milliseconds);
void RtlSetPause(RtlPauser pause);

// The lead-byte test RtlIsLeadByte answers with while set (a test stands in a double-
// byte code page such as 932); nullptr returns to single-byte text. RtlClearFaults
// leaves it alone.
using RtlLeadByteTest = bool (*)(uint8_t c);
void RtlSetLeadBytes(RtlLeadByteTest test);

// What RtlTrustOfFile answers for the file at path (the held folder's text, a backslash
// and the name) while set: a test stands in an elevated run and the owners and rights
// that Windows would report; nullptr returns to the host's answer (not elevated).
// RtlClearFaults leaves it alone.
struct RtlFileTrust;
using RtlTrustReader = int (*)(const char* path, RtlFileTrust* trust);
void RtlSetTrustReader(RtlTrustReader reader);

// ---- Backend side -------------------------------------------------------------------
// Whether any fault is armed or an observer set; the backend skips everything else
// when not.
bool RtlFaultsActive();
// Counts the call, tells the observer, and answers the effect to apply; false when the
// call goes ahead normally. mode is the open mode (nullptr for other operations).
bool RtlFaultHit(RtlOperation operation, const char* path, const char* mode,
                 RtlFault* firedFault);
// The path a stream was opened with, remembered while faults are active, so that
// calls on an open stream can be matched by path.
void RtlRememberStream(FILE* file, const char* path);
const char* RtlStreamPath(FILE* file);
// The clock a test set, or nullptr.
RtlClockReader RtlScriptedClock();
// The pause a test set, or nullptr.
RtlPauser RtlScriptedPause();
// The lead-byte test a test set, or nullptr.
RtlLeadByteTest RtlScriptedLeadBytes();
// The trust reader a test set, or nullptr.
RtlTrustReader RtlScriptedTrust();
