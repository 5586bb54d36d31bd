// DecodeWithTrace: one block decoded the way the installer's extraction and the
// packer's unpack command both decode, with the trace file open around it.
#include <cstdio>

#include "codec/codec.h"
#include "codec/diagnostic_files.h"
#include "platform/rtl/rtl.h"

uint8_t* DecodeWithTrace(Decoder& decoder, const uint8_t* stream, uint32_t streamLength,
                         uint32_t* decodedLength) {
  SetDecoderStream(decoder, stream, streamLength);
  FILE* trace = RtlOpenFile(kTraceFileName, "at");
  SetDecoderTraceSink(decoder, trace);
  uint8_t* decoded = DecodeBlock(decoder, decodedLength);
  SetDecoderTraceSink(decoder, nullptr);
  if (trace) std::fclose(trace);
  return decoded;
}
