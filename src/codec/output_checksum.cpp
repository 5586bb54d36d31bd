// OutputChecksum: reset, feed byte by byte (with a word-at-a-time path for whole words),
// finish with padding and the output length.
#include "codec/output_checksum.h"

namespace {

// Both callers pass n as 13 or 1; n = 0 would shift by 32, which is undefined for a 32-bit value.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t Mix(uint32_t checksum, uint32_t word) {
  return RotateLeft((checksum + word) ^ RotateLeft(word, 13), 1);
}

}  // namespace

void ResetOutputChecksum(OutputChecksum& state) {
  state.checksum = 0;
  state.pendingWord = 0;
  state.pendingBytes = 0;
}

// The result does not depend on how the bytes are split over calls: between calls pendingBytes
// stays 0..3, and the next call completes that word first.
void FeedOutputChecksum(OutputChecksum& state, const uint8_t* bytes, uint32_t count) {
  uint32_t i = 0;
  // Complete a started word byte by byte, then take whole words.
  while (i < count && state.pendingBytes != 0) {
    state.pendingWord = (state.pendingWord << 8) | bytes[i++];
    if (++state.pendingBytes == 4) {
      state.checksum = Mix(state.checksum, state.pendingWord);
      state.pendingWord = 0;
      state.pendingBytes = 0;
    }
  }
  // Either no word is pending here or the input is used up (count - i is 0), so whole words never
  // overtake pending bytes.
  for (; count - i >= 4; i += 4) {
    uint32_t word = (uint32_t{bytes[i]} << 24) | (uint32_t{bytes[i + 1]} << 16) |
                    (uint32_t{bytes[i + 2]} << 8) | bytes[i + 3];
    state.checksum = Mix(state.checksum, word);
  }
  for (; i < count; ++i) {
    state.pendingWord = (state.pendingWord << 8) | bytes[i];
    ++state.pendingBytes;
  }
}

uint32_t FinishOutputChecksum(OutputChecksum& state, uint32_t outputLength) {
  if (state.pendingBytes != 0) {
    // The first byte stays the highest: pending 01 02 03 is mixed as 0x01020300.
    state.checksum = Mix(state.checksum, state.pendingWord << (8 * (4 - state.pendingBytes)));
    state.pendingWord = 0;
    state.pendingBytes = 0;
  }
  // The length separates outputs that pad alike, such as 01 and 01 00. It is mixed in on every
  // call, so reset the state before reusing it.
  state.checksum = Mix(state.checksum, outputLength);
  return state.checksum;
}

uint32_t OutputChecksumOf(const uint8_t* bytes, uint32_t length) {
  OutputChecksum state;
  ResetOutputChecksum(state);
  FeedOutputChecksum(state, bytes, length);
  return FinishOutputChecksum(state, length);
}
