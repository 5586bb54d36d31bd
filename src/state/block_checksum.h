// BlockChecksum and VerifyPayloadBlock.
//
// PayloadBlock layout, one per embedded block:
//   offset 0       1 byte   guard, must be 0
//   offset 1       4 bytes  storedChecksum: BlockChecksum of the stream, little-endian
//   offset 5       n bytes  the compressed stream (n = streamLength, a build constant)
#pragma once
#include <cstdint>

constexpr uint32_t kPayloadHeaderBytes = 5;

// sum = 10; per byte b: s = sum + b; sum = s * 513 + (s >> 20), all modulo 2^32.
uint32_t BlockChecksum(const uint8_t* bytes, uint32_t length);

// True when the guard is 0 and the stored checksum matches, compared byte by byte,
// least significant byte first.
bool VerifyPayloadBlock(const uint8_t* block, uint32_t streamLength);
