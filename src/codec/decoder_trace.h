// DecoderTrace: the codec's running trace. Every trace write first counts itself in a
// process-wide 32-bit counter that is never reset; its text goes out only while the
// counter is at most kTraceWriteCap and a sink is open. The caller of DecodeBlock opens
// the sink ("dekom.tmp") around each block and hands it over with SetDecoderTraceSink.
//
// The texts are formatted by hand into one large buffer and reach the sink in big
// chunks: DecodeBlock flushes the buffer before it returns and FatalStop before the
// process ends, so the file holds every text as soon as the decoder is done with it.
// Any other fatal end (the toolkit's, vq3kpack's) flushes it too: SetDecoderTraceSink
// registers the flush with the runtime layer (RtlSetFlushBeforeExit).
// A text is put together at its call site, formatted only when it goes out:
//
//   TraceText([result](char* t) {
//     t = PutText(t, "kode ");
//     t = PutHex(t, result);
//     return PutText(t, "\n");
//   });
//
// The decode loop takes its texts through a tracer instead (decode_block.cpp), which
// writes them this way or only counts them.
#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// How many trace writes from now on would all go unwritten: none below the cap with a
// sink open, otherwise those left before the counter wraps back to 0 (all of them
// without a sink). The decoder's CountedTrace counts its writes in bulk within this budget.
inline uint32_t SilentTraceWrites() {
  if (!decoderTrace.sink) return UINT32_MAX;
  return decoderTrace.writes < kTraceWriteCap ? 0 : UINT32_MAX - decoderTrace.writes;
}

// ---- Trace texts --------------------------------------------------------------------
constexpr uint32_t kTraceBufferBytes = 1u << 20;   // texts gathered before one write
constexpr uint32_t kLongestTraceText = 128;        // room reserved for one text

struct TraceBuffer {
  uint32_t used;
  char bytes[kTraceBufferBytes];
};

extern TraceBuffer traceBuffer;

// Writes the gathered texts to the sink and empties the buffer.
void FlushDecoderTrace();

// Drops texts not yet written (their decode was left without returning).
inline void DiscardDecoderTrace() { traceBuffer.used = 0; }

// Where the next text goes; room for kLongestTraceText bytes.
inline char* BeginTraceText() {
  if (kTraceBufferBytes - traceBuffer.used < kLongestTraceText) FlushDecoderTrace();
  return traceBuffer.bytes + traceBuffer.used;
}

// The text ends at end.
inline void EndTraceText(char* end) {
  assert(end >= traceBuffer.bytes + traceBuffer.used &&
         end <= traceBuffer.bytes + traceBuffer.used + kLongestTraceText);
  traceBuffer.used = uint32_t(end - traceBuffer.bytes);
}

// One trace write: counted, and while texts go out, format(at) puts the text at `at`
// and returns its end.
template <typename Format>
inline void TraceText(Format format) {
  if (CountTraceWrite()) EndTraceText(format(BeginTraceText()));
}

// A fixed text (a string literal, without its zero).
template <size_t N>
inline char* PutText(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

char* PutDecimal(char* at, uint32_t value);        // %u
char* PutDecimalLeft3(char* at, uint32_t value);   // %-3u: padded with spaces to 3
char* PutHex(char* at, uint32_t value);            // %X
char* PutHexRight8(char* at, uint32_t value);      // %8X: spaces first, to 8
