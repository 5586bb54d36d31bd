// What the rest of the installer and the packer use of the block codec: set the stream,
// set the trace sink, decode one block, or all three at once with the trace file. Each
// works on the Decoder record it is given (decoder.h), the codec's whole working state.
#pragma once
#include <cstdint>
#include <cstdio>

struct Decoder;

// The BitReader's stream and lenKompr for the decoder's next DecodeBlock.
void SetDecoderStream(Decoder& decoder, const uint8_t* stream, uint32_t length);

// The open DecoderTrace file ("dekom.tmp"), or nullptr for none.
void SetDecoderTraceSink(Decoder& decoder, FILE* sink);

// Decodes the stream set last. Returns the output buffer (owned by the caller, allocated
// with malloc) and sets *outputLength, or returns nullptr (and 0) for no stream, a
// refused header or a failed check.
// Corrupt streams end the process with exit status 1 (FatalStop).
uint8_t* DecodeBlock(Decoder& decoder, uint32_t* outputLength);

// Decodes one stream with "dekom.tmp" (current folder, append mode) open as the decoder's
// trace; without a trace when that file cannot be opened. DecodeBlock's result.
uint8_t* DecodeWithTrace(Decoder& decoder, const uint8_t* stream, uint32_t streamLength,
                         uint32_t* decodedLength);
