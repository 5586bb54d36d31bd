// The Decoder's trace: setting the sink, the text buffer's flush, and the one trace
// that a fatal end flushes (the number formats of the texts are inline, in
// decoder_trace.h).
#include "codec/decoder.h"

#include "codec/codec.h"
#include "platform/rtl/rtl.h"

namespace {
// The decoder whose sink was set last, while one is set: a fatal end passes no decoder,
// so this is how FatalStop and the runtime's fatal exits find the texts they must write.
Decoder* openDecoder = nullptr;
}  // namespace

// Whoever opens a trace also has its texts written on a fatal end that skips the exit
// handlers (FatalStop flushes them itself).
void SetDecoderTraceSink(Decoder& decoder, FILE* sink) {
  DiscardDecoderTrace(decoder);
  decoder.trace.sink = sink;
  openDecoder = sink ? &decoder : nullptr;
  RtlSetFlushBeforeExit(FlushOpenDecoderTrace);
}

void FlushDecoderTrace(Decoder& decoder) {
  DecoderTrace& trace = decoder.trace;
  if (trace.used != 0 && trace.sink) std::fwrite(decoder.traceText, 1, trace.used, trace.sink);
  trace.used = 0;
}

void FlushOpenDecoderTrace() {
  if (openDecoder) FlushDecoderTrace(*openDecoder);
}
