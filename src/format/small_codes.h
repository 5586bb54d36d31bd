// The stream's two small codes, the NumberCode and the length nibble, in both
// directions: the decoder reads them (codec/bit_reader.cpp, the decode loop), the packer's
// writer and the tests' stream writer write them, all through these functions over a
// bit source or sink of their own. Their rows and numbers are in stream_format.h.
#pragma once
#include <cassert>
#include <cstdint>

#include "format/stream_format.h"

// ---- NumberCode -----------------------------------------------------------------------
// Writes value in NumberCode row `row` through write(bits, n), a writer of the low n bits
// of bits, highest first: the row's selector bits, then its value bits.
template <typename Write>
constexpr void WriteNumberInRow(int row, uint32_t value, Write write) {
  const NumberCodeRow& r = kNumberCodeRows[row];
  assert(r.valueBits == 32 || value < (uint32_t{1} << r.valueBits));
  write(r.prefix, r.prefixBits);
  write(value, r.valueBits);
}

// Writes number as a NumberCode in its row (NumberCodeRowOf): NumberCodeBits(number) bits.
template <typename Write>
constexpr void WriteNumberWith(uint32_t number, Write write) {
  const int row = NumberCodeRowOf(number);
  WriteNumberInRow(row, number - kNumberCodeRows[row].base, write);
}

// One NumberCode read through read(n), a reader of the next n bits. Selector 0 and 1
// are the row; selector 2 takes one more bit, selector 3 one or two. The selector bits
// read so far, as one number, identify the row (kNumberCodeRows).
template <typename Read>
inline uint32_t ReadNumberWith(Read read) {
  uint32_t prefix = read(2);
  uint32_t prefixBits = 2;
  if (prefix == 2) {
    prefix = prefix << 1 | read(1);
    prefixBits = 3;
  } else if (prefix == 3) {
    prefix = prefix << 1 | read(1);
    prefixBits = 3;
    if (prefix == 7) {
      prefix = prefix << 1 | read(1);
      prefixBits = 4;
    }
  }
  for (const NumberCodeRow& row : kNumberCodeRows) {
    if (row.prefix == prefix && row.prefixBits == prefixBits)
      return row.base + read(row.valueBits);
  }
  assert(!"the selector bits always name a row");
  return 0;
}

// ---- Length nibble --------------------------------------------------------------------
// The nibble of a code length: 1..15 itself; an absent symbol (kAbsentCodeLength, or 0
// where a writer counts absent symbols as length 0) is 0.
constexpr uint32_t LengthNibbleOf(uint32_t length) {
  assert(length <= kAbsentCodeLength);
  return length == kAbsentCodeLength ? 0 : length;
}

// The code length a nibble stands for: 0 is kAbsentCodeLength.
constexpr uint32_t CodeLengthOfNibble(uint32_t nibble) {
  assert(nibble < (1u << kLengthNibbleBits));
  return nibble == 0 ? kAbsentCodeLength : nibble;
}
