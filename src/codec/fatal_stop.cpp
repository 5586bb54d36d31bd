// FatalStop: the runtime's normal exit with status 1, unless a program registered its
// own way out. The trace texts gathered so far go to the trace file first; the exit
// then flushes and closes the open files, so the trace written up to the stop stays
// readable.
#include "codec/fatal_stop.h"

#include <cstdlib>

#include "codec/decoder.h"

namespace {
constexpr int kFatalStopStatus = 1;
FatalStopHandler fatalStopHandler = nullptr;
}  // namespace

const char* StopCauseText(StopCause cause) {
  switch (cause) {
    case StopCause::kNoMemory: return "no memory";
    case StopCause::kStreamEnded: return "the stream ends early";
    case StopCause::kCodeCollision: return "code collision";
    case StopCause::kNoCode: return "bits that are no code";
    case StopCause::kOffsetBeforeOutput: return "an offset before the output";
    case StopCause::kLiteralRunPastOutput: return "a literal run past the output length";
  }
  return "an unknown fault";
}

void SetFatalStopHandler(FatalStopHandler handler) { fatalStopHandler = handler; }

void FatalStop(StopCause cause, uint64_t bit) {
  FlushOpenDecoderTrace();
  if (fatalStopHandler) fatalStopHandler(cause, bit);
  std::exit(kFatalStopStatus);
}
