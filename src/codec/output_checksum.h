// OutputChecksum: the check value of a block's decoded bytes, stored at the head of its
// stream. Bytes are taken as big-endian 32-bit words (a last partial word padded with
// zero bytes at its low end); each word w is mixed in as
//   checksum = rotl1((checksum + w) ^ rotl13(w))
// and finally the output length is mixed in as one more word. All arithmetic is
// unsigned 32-bit. "abc" gives 0xB4097CB6; an empty output gives 0.
#pragma once
#include <cstdint>

struct OutputChecksum {
  uint32_t checksum;
  uint32_t pendingWord;    // bytes of the word not yet mixed, first byte highest
  uint32_t pendingBytes;   // 0..3
};

void ResetOutputChecksum(OutputChecksum& state);
void FeedOutputChecksum(OutputChecksum& state, const uint8_t* bytes, uint32_t count);
// Pads and mixes the pending word, mixes the length, returns the checksum.
uint32_t FinishOutputChecksum(OutputChecksum& state, uint32_t outputLength);

// The checksum of one whole output.
uint32_t OutputChecksumOf(const uint8_t* bytes, uint32_t length);
