// Placeholder until the block codec lands: decodes nothing.
#include "codec/codec.h"
void SetDecoderStream(const uint8_t*, uint32_t) {}
void SetDecoderTraceSink(FILE*) {}
uint8_t* DecodeBlock(uint32_t* outputLength) { *outputLength = 0; return nullptr; }
