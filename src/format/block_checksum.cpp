// BlockChecksum: one pass, no table, no allocation.
#include "format/block_checksum.h"

uint32_t BlockChecksum(const uint8_t* bytes, uint32_t length) {
  uint32_t sum = 10;
  for (uint32_t i = 0; i < length; ++i) {
    uint32_t s = sum + bytes[i];
    sum = s + (s << 9) + (s >> 20);
  }
  return sum;
}
