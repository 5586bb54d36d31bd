// OutputChecksum: the check value of a block's decoded bytes, stored at the head of its
// stream. Bytes are taken as big-endian 32-bit words (a last partial word padded with
// zero bytes at its low end); each word w is mixed in as
//   checksum = rotl1((checksum + w) ^ rotl13(w))
// and finally the output length is mixed in as one more word. All arithmetic is
// unsigned 32-bit. "abc" gives 0xB4097CB6; an empty output gives 0.
#pragma once
#include <cstdint>

// The checksum of one whole output.
uint32_t OutputChecksumOf(const uint8_t* bytes, uint32_t length);
