// The packer's bit writer: bits go out most significant first and fill each byte from
// bit 7 down, as the installer's BitReader takes them; the last byte is padded with 0
// bits. Besides raw bits it writes the stream's two small codes, the NumberCode and the
// length nibble, as format/small_codes.h spells them.
#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

#include "format/small_codes.h"
#include "format/stream_format.h"

class StreamBitWriter {
 public:
  // The low n bits of value, highest first (n 0..32).
  void Bits(uint32_t value, uint32_t n) {
    assert(n <= 32);
    for (uint32_t i = n; i-- > 0;) {
      accumulator_ = accumulator_ << 1 | ((value >> i) & 1);
      if (++pending_ == 8) {
        bytes_.push_back(static_cast<uint8_t>(accumulator_));
        accumulator_ = 0;
        pending_ = 0;
      }
    }
  }

  void Number(uint32_t number) {
    WriteNumberWith(number, [this](uint32_t bits, uint32_t n) { Bits(bits, n); });
  }

  // A code length 1..15, or an absent symbol (0 or 16) written as 0.
  void LengthNibble(uint32_t length) { Bits(LengthNibbleOf(length), kLengthNibbleBits); }

  // Pads the last byte with 0 bits and hands over the bytes.
  std::vector<uint8_t> Finish() {
    if (pending_ != 0) Bits(0, 8 - pending_);
    return std::move(bytes_);
  }

 private:
  std::vector<uint8_t> bytes_;
  uint32_t accumulator_ = 0;
  uint32_t pending_ = 0;     // bits in accumulator_, 0..7
};
