// FatalStop: the runtime's normal exit with status 1. The trace texts gathered so far go
// to the trace file first; the exit then flushes and closes the open files, so the trace
// written up to the stop stays readable.
#include "codec/fatal_stop.h"

#include <cstdlib>

#include "codec/decoder_trace.h"

constexpr int kFatalStopStatus = 1;

void FatalStop() {
  FlushDecoderTrace();
  std::exit(kFatalStopStatus);
}
