// The one writer of compressed streams' bits, for the packer's encoder and the tests'
// streams: bits go out most significant first and fill each byte from bit 7 down, as the
// installer's BitReader takes them (codec/bit_reader.h); the last byte is padded with 0
// bits. Besides raw bits it writes the stream's two small codes, the NumberCode and the
// length nibble, as small_codes.h spells them, so that a test can spell a stream field
// by field (good ones and deliberately broken ones). The installer only reads streams:
// it never includes this.
#pragma once
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "format/small_codes.h"
#include "format/stream_format.h"

struct StreamBitWriter {
  std::vector<uint8_t> bytes;   // every bit written so far, the last byte padded with 0
  uint32_t bitCount = 0;        // bits written so far

  // The low n bits of value, highest first (n 0..32): as many at a time as the last
  // byte has room for.
  void Bits(uint32_t value, uint32_t n) {
    assert(n <= 32);
    while (n > 0) {
      const uint32_t used = bitCount % 8;
      if (used == 0) bytes.push_back(0);
      const uint32_t room = 8 - used;
      const uint32_t take = n < room ? n : room;
      const uint32_t chunk = (value >> (n - take)) & ((1u << take) - 1);
      bytes.back() |= static_cast<uint8_t>(chunk << (room - take));
      bitCount += take;
      n -= take;
    }
  }

  // A bit string such as "0110"; other characters (spaces) are skipped.
  void BitString(const char* text) {
    for (; *text; ++text)
      if (*text == '0' || *text == '1') Bits(*text == '1', 1);
  }

  // A NumberCode in the shortest row that holds number (the last row for the rest).
  void Number(uint32_t number) {
    WriteNumberWith(number, [this](uint32_t bits, uint32_t n) { Bits(bits, n); });
  }

  // A NumberCode in a given row with given value bits (to reach every row's edges).
  void NumberInRow(int row, uint32_t value) {
    WriteNumberInRow(row, value, [this](uint32_t bits, uint32_t n) { Bits(bits, n); });
  }

  // A code length 1..15, or an absent symbol (0 or 16) written as 0.
  void LengthNibble(uint32_t length) { Bits(LengthNibbleOf(length), kLengthNibbleBits); }

  // Hands over the bytes, the last one padded.
  std::vector<uint8_t> Finish() { return std::move(bytes); }
};
