// The list file's container: scrambled text and its checksum (list_container.h).
#include "format/list_container.h"

#include <utility>

#include "format/block_checksum.h"
#include "format/little_endian.h"

// Encoding appends the plain text's checksum and scrambles only the text, in place. Decoding XORs
// the same byte sequence again, which undoes it, and then compares checksums. Both directions must
// therefore start from the same seed.
const uint32_t kListScramblerSeed = 0x3C5A9E17u;
const uint16_t kListScramblerMask = 0xB4D3u;

void ListScrambler(uint8_t* bytes, uint32_t length, uint32_t seed) {
  uint32_t state = seed;
  for (uint32_t i = 0; i < length; ++i) {
    state ^= kListScramblerMask;
    state += 1;
    state <<= 1;
    // Bit 16 is the bit just shifted out of the low half; adding it back makes this a 16-bit
    // rotation. From the list seed, the low half goes 0x9E17, 0x2AC4, 0x2AC5, 0x558A, so the first
    // byte is XORed with 0x8A.
    if (state & 0x10000u) state += 1;
    bytes[i] ^= static_cast<uint8_t>(state);
  }
}

uint32_t EncodeListFile(uint8_t* bytes, uint32_t textLength) {
  // The checksum must be taken before scrambling, and the buffer needs kListChecksumBytes of room
  // past the text.
  StoreLittle32(bytes + textLength, BlockChecksum(bytes, textLength));
  ListScrambler(bytes, textLength, kListScramblerSeed);
  return textLength + kListChecksumBytes;
}

void RestoreListText(uint8_t* bytes, uint32_t textLength) {
  ListScrambler(bytes, textLength, kListScramblerSeed);
}

bool DecodeListFile(uint8_t* bytes, uint32_t fileLength, uint32_t* textLength) {
  if (fileLength < kListChecksumBytes) return false;
  const uint32_t n = fileLength - kListChecksumBytes;
  ListScrambler(bytes, n, kListScramblerSeed);
  // On a mismatch the buffer stays descrambled and *textLength is untouched.
  if (BlockChecksum(bytes, n) != LoadLittle32(bytes + n)) return false;
  *textLength = n;
  return true;
}

std::string ListFileOf(std::string text) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  text.resize(n + kListChecksumBytes);
  EncodeListFile(reinterpret_cast<uint8_t*>(text.data()), n);
  return text;
}

bool ListTextOf(std::string bytes, std::string* text) {
  uint32_t n = 0;
  if (bytes.size() > UINT32_MAX ||
      !DecodeListFile(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &n))
    return false;
  bytes.resize(n);
  *text = std::move(bytes);
  return true;
}
