// A stand-in for the block codec in the fuzz targets that start after decoding: the
// "stream" set for a block is taken as its decoded bytes, copied into a buffer of
// exactly that length (so that AddressSanitizer sees any read past the block's end).
#include <cstdlib>
#include <cstring>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "codec/fatal_stop.h"

void SetDecoderStream(Decoder& decoder, const uint8_t* stream, uint32_t streamLength) {
  decoder.bitReader.stream = stream;
  decoder.bitReader.lenKompr = streamLength;
}

void SetDecoderTraceSink(Decoder&, FILE*) {}

// Nothing stops: the installer's start-up registers its handler with no effect here.
void SetFatalStopHandler(FatalStopHandler) {}

uint8_t* DecodeBlock(Decoder& decoder, uint32_t* outputLength) {
  const BitReader& r = decoder.bitReader;
  if (!r.stream) return nullptr;
  uint8_t* out = static_cast<uint8_t*>(std::malloc(r.lenKompr == 0 ? 1 : r.lenKompr));
  if (r.lenKompr) std::memcpy(out, r.stream, r.lenKompr);
  *outputLength = r.lenKompr;
  return out;
}
