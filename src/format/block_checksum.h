// BlockChecksum: the one checksum of the installer's files, over a payload block's
// stream (payload_block.h) and over the list file's plain text (list_container.h).
#pragma once
#include <cstdint>

// sum = 10; per byte b: s = sum + b; sum = s * 513 + (s >> 20), all modulo 2^32.
uint32_t BlockChecksum(const uint8_t* bytes, uint32_t length);
