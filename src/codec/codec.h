// What the rest of the installer uses of the block codec: set the stream, set the trace
// sink, decode one block.
#pragma once
#include <cstdint>
#include <cstdio>

// The BitReader's stream and lenKompr for the next DecodeBlock.
void SetDecoderStream(const uint8_t* stream, uint32_t length);

// The open DecoderTrace file ("dekom.tmp"), or nullptr for none.
void SetDecoderTraceSink(FILE* sink);

// Decodes the stream set last. Returns the output buffer (owned by the caller, allocated
// with malloc) and sets *outputLength, or returns nullptr (and 0) for no stream, a
// refused header or a failed check.
// Corrupt streams end the process with exit status 1 (FatalStop).
uint8_t* DecodeBlock(uint32_t* outputLength);
