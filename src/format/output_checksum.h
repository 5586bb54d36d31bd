// OutputChecksum: the check value of a block's decoded bytes, stored as the first 32
// bits of its stream, most significant byte first (the stream's bit order,
// codec/decode_block.cpp): the decoder reads it there and checks the output against it,
// the packer's encoder writes it, and the tests and fuzz targets compute and read it
// through these calls. Bytes are taken as big-endian 32-bit words (a last partial word padded with
// zero bytes at its low end); each word w is mixed in as
//   checksum = rotl1((checksum + w) ^ rotl13(w))
// and finally the output length is mixed in as one more word. All arithmetic is
// unsigned 32-bit. "abc" gives 0xB4097CB6; an empty output gives 0.
#pragma once
#include <cstdint>

// The checksum of one whole output.
uint32_t OutputChecksumOf(const uint8_t* bytes, uint32_t length);

// Four bytes as one big-endian word: the checksum's words and the stored checksum.
constexpr uint32_t LoadBig32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// The checksum stored at the head of a stream of at least 4 bytes.
constexpr uint32_t StoredOutputChecksum(const uint8_t* stream) { return LoadBig32(stream); }
