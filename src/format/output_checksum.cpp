// OutputChecksum of one whole output: its whole words, a last partial word padded, the
// output length.
#include "format/output_checksum.h"

#include <bit>

namespace {

inline uint32_t Mix(uint32_t checksum, uint32_t word) {
  return std::rotl((checksum + word) ^ std::rotl(word, 13), 1);
}

}  // namespace

uint32_t OutputChecksumOf(const uint8_t* bytes, uint32_t length) {
  uint32_t checksum = 0;
  uint32_t i = 0;
  for (; length - i >= 4; i += 4) {
    checksum = Mix(checksum, LoadBig32(bytes + i));
  }
  if (i < length) {
    // The last partial word, its missing low bytes 0.
    uint32_t word = 0;
    for (uint32_t k = 0; k < 4; ++k) word = word << 8 | (i + k < length ? bytes[i + k] : 0);
    checksum = Mix(checksum, word);
  }
  return Mix(checksum, length);
}
