// BlockChecksum: one pass, no table, no allocation.
#include "state/block_checksum.h"

uint32_t BlockChecksum(const uint8_t* bytes, uint32_t length) {
  uint32_t sum = 10;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t s = sum + bytes[i];
    // A single byte 1 gives s = 11, then 11 + 5632 + 0 = 5643.
    sum = s + (s << 9) + (s >> 20);
  }
  return sum;
}

// Reads 5 + streamLength bytes from block, as streamLength leaves out the header.
bool VerifyPayloadBlock(const uint8_t* block, uint32_t streamLength) {
  if (block[0] != 0) return false;
  uint32_t c = BlockChecksum(block + kPayloadHeaderBytes, streamLength);
  for (int i = 0; i < 4; ++i) {
    // The cast drops the higher bits: for 5643 (0x160B) the stored bytes must be 0B 16 00 00.
    if (block[1 + i] != static_cast<uint8_t>(c >> (8 * i))) return false;
  }
  return true;
}
