// DecoderTrace: the codec's running trace. Every trace write first counts itself in a
// process-wide 32-bit counter that is never reset; its text goes out only while the
// counter is at most kTraceWriteCap and a sink is open. The caller of DecodeBlock opens
// the sink ("dekom.tmp") around each block and hands it over with SetDecoderTraceSink.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr uint32_t kTraceWriteCap = 500000;

struct DecoderTrace {
  uint32_t writes;   // trace writes so far, counted whether or not their text went out
  FILE* sink;        // open trace file, or nullptr
};

extern DecoderTrace decoderTrace;

// Counts one trace write; true when its text is to be written.
inline bool CountTraceWrite() {
  ++decoderTrace.writes;
  return decoderTrace.writes <= kTraceWriteCap && decoderTrace.sink != nullptr;
}

// Writes the text of a counted trace write to the sink.
void WriteTraceText(const char* format, ...) __attribute__((format(printf, 1, 2)));
