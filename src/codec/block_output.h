// The output of the block being decoded, and what the decode loop (decode_block.cpp)
// does alike with either of its tracers: the copy of earlier output and the reading of a
// copy's count and offset.
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>

#include "codec/bit_reader.h"
#include "format/stream_format.h"

struct BlockOutput {
  uint8_t* buffer;
  uint32_t length;   // output length from the header
  uint32_t iUko;     // next output byte
};

// Bytes a word-wide copy may write past its end, and the machine word it moves.
constexpr uint32_t kCopyWordBytes = 8;

// Appends count bytes taken from offset bytes back (1 <= offset <= iUko, count at most
// what is left of the buffer; a repeat of a history entry no copy has written has offset
// and count 0 and appends nothing). The copy means byte after byte in increasing order: when
// the offset is smaller than the count it reads bytes it has just written, so the output
// repeats with the period offset. A word at a time gives the same bytes when each word
// reads only bytes that are final: from a distance of at least a word, which for a short
// offset is its smallest multiple of at least a word, once that many bytes are written
// byte by byte. The last word may run over the copy's end, so words are used only where
// the buffer has room for that; a period of one byte is a fill.
inline void CopyEarlierOutput(BlockOutput& out, uint32_t offset, uint32_t count) {
  assert(offset <= out.iUko && count <= out.length - out.iUko && (offset != 0 || count == 0));
  uint8_t* target = out.buffer + out.iUko;
  const uint8_t* source = target - offset;
  const uint32_t room = out.length - out.iUko;
  out.iUko += count;
  if (offset == 1) {
    std::memset(target, *source, count);
    return;
  }
  uint32_t k = 0;
  if (room - count >= kCopyWordBytes && offset != 0) {
    uint32_t distance = offset;
    if (offset < kCopyWordBytes) {
      distance = offset * ((kCopyWordBytes + offset - 1) / offset);
      for (; k < distance && k < count; ++k) target[k] = source[k];
    }
    const uint8_t* from = target - distance;
    for (; k < count; k += kCopyWordBytes) std::memcpy(target + k, from + k, kCopyWordBytes);
    return;
  }
  for (; k < count; ++k) target[k] = source[k];
}

// The count of a copy in class ga, its extra bits or NumberCode read through read(n).
template <typename Read>
inline uint32_t ReadCountWith(uint32_t ga, Read read) {
  const CountClass& c = kCountClasses[ga];
  if (c.numberCode) return c.base + ReadNumberWith(read);
  if (c.extraBits != 0) return c.base + read(c.extraBits);
  return c.base;
}

// The offset of a copy in class go, its bits read through read(n).
template <typename Read>
inline uint32_t ReadOffsetWith(uint32_t go, Read read) {
  return OffsetClassBase(go) + read(OffsetClassBits(go));
}
