// BitReader: delivers the bits of the block's compressed stream, most significant bit
// first, through a 32-bit prefetch word that is refilled only when a read asks for more
// bits than it holds. Also the stream's two small codes (length nibble, NumberCode) and
// the block header. Every read writes its two trace texts.
#pragma once
#include <cstdint>

struct BitReader {
  const uint8_t* stream;   // the block's compressed stream, or nullptr
  uint32_t lenKompr;       // bytes in the stream
  uint32_t indKompr;       // next stream byte not yet loaded into the prefetch word
  uint32_t prefetch;       // the next bits, the very next one in bit 31; lower bits 0
  uint32_t antBitIPre;     // valid bits in the prefetch word, 0..32
};

extern BitReader bitReader;

// Empties the reader for a new block (stream and lenKompr stay as set).
void StartBitReader();

// The next n bits (1..32), first bit most significant. FatalStop when the stream ends
// before they are all there.
uint32_t ReadBits(uint32_t n);

// A 4-bit code length; 0 stands for 16 (absent).
uint32_t ReadLengthNibble();

// One NumberCode.
uint32_t ReadNumber();

struct BlockHeader {
  uint32_t storedChecksum;
  uint32_t outputLength;
};

// Reads the stored checksum and the output length. False when the output length is
// above kMaxOutputLength: the stream is refused and nothing more is traced.
bool ReadBlockHeader(BlockHeader* header);
