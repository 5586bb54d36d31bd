// DecoderTrace: the counter and the sink, the text buffer and its flush (the number
// formats of the texts are inline, in decoder_trace.h).
#include "codec/decoder_trace.h"

#include "codec/codec.h"
#include "platform/rtl/rtl.h"

DecoderTrace decoderTrace{0, nullptr};
TraceBuffer traceBuffer;

// Whoever opens a trace also has its texts written on a fatal end that skips the exit
// handlers (FatalStop flushes them itself).
void SetDecoderTraceSink(FILE* sink) {
  DiscardDecoderTrace();
  decoderTrace.sink = sink;
  RtlSetFlushBeforeExit(FlushDecoderTrace);
}

void FlushDecoderTrace() {
  if (traceBuffer.used != 0 && decoderTrace.sink)
    std::fwrite(traceBuffer.bytes, 1, traceBuffer.used, decoderTrace.sink);
  traceBuffer.used = 0;
}
