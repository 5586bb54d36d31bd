// A stand-in for the block codec in the fuzz targets that start after decoding: the
// "stream" set for a block is taken as its decoded bytes, copied into a buffer of
// exactly that length (so that AddressSanitizer sees any read past the block's end).
#include <cstdlib>
#include <cstring>

#include "codec/codec.h"
#include "codec/fatal_stop.h"

namespace {
const uint8_t* bytes = nullptr;
uint32_t length = 0;
}  // namespace

void SetDecoderStream(const uint8_t* stream, uint32_t streamLength) {
  bytes = stream;
  length = streamLength;
}

void SetDecoderTraceSink(FILE*) {}

// Nothing stops: the installer's start-up registers its handler with no effect here.
void SetFatalStopHandler(FatalStopHandler) {}

uint8_t* DecodeBlock(uint32_t* outputLength) {
  if (!bytes) return nullptr;
  uint8_t* out = static_cast<uint8_t*>(std::malloc(length == 0 ? 1 : length));
  if (length) std::memcpy(out, bytes, length);
  *outputLength = length;
  return out;
}
