// A small test-side writer of compressed streams: bits most significant first, packed
// into bytes bit 7 first, the last byte padded with 0 bits. Besides raw bits it writes
// the stream's NumberCode and length nibble, so tests can spell out streams field by
// field (good ones and deliberately broken ones).
#pragma once
#include <cstdint>
#include <vector>

#include "format/small_codes.h"
#include "format/stream_format.h"

struct TestBitWriter {
  std::vector<uint8_t> bytes;
  uint32_t bitCount = 0;   // bits written so far

  // The low n bits of value, highest first (n 0..32).
  void Bits(uint32_t value, uint32_t n) {
    for (uint32_t i = n; i-- > 0;) {
      if (bitCount % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1) bytes.back() |= static_cast<uint8_t>(0x80 >> (bitCount % 8));
      ++bitCount;
    }
  }

  // A bit string such as "0110"; spaces are skipped.
  void BitString(const char* text) {
    for (; *text; ++text)
      if (*text == '0' || *text == '1') Bits(*text == '1', 1);
  }

  // A code length as a nibble (16 is written as 0).
  void LengthNibble(uint32_t length) { Bits(LengthNibbleOf(length), kLengthNibbleBits); }

  // A NumberCode in the shortest row that holds number (the last row for the rest).
  void Number(uint32_t number) {
    WriteNumberWith(number, [this](uint32_t value, uint32_t n) { Bits(value, n); });
  }

  // A NumberCode in a given row with given value bits (to reach every row's edges).
  void NumberInRow(int row, uint32_t value) {
    WriteNumberInRow(row, value, [this](uint32_t bits, uint32_t n) { Bits(bits, n); });
  }
};
