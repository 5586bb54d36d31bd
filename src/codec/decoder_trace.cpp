// DecoderTrace: the counter and the sink, and the formatted write of a trace text.
#include "codec/decoder_trace.h"

#include <cstdarg>

#include "codec/codec.h"
#include "platform/rtl/rtl.h"

DecoderTrace decoderTrace{0, nullptr};

void SetDecoderTraceSink(FILE* sink) { decoderTrace.sink = sink; }

void WriteTraceText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  RtlPrintFileV(decoderTrace.sink, format, args);
  va_end(args);
}
