// FatalStop: the runtime's normal exit with status 1, unless a program registered its
// own way out. The trace texts gathered so far go to the trace file first; the exit
// then flushes and closes the open files, so the trace written up to the stop stays
// readable.
#include "codec/fatal_stop.h"

#include <cstdlib>

#include "codec/decoder_trace.h"

namespace {
constexpr int kFatalStopStatus = 1;
FatalStopHandler fatalStopHandler = nullptr;
}  // namespace

void SetFatalStopHandler(FatalStopHandler handler) { fatalStopHandler = handler; }

void FatalStop() {
  FlushDecoderTrace();
  if (fatalStopHandler) fatalStopHandler();
  std::exit(kFatalStopStatus);
}
