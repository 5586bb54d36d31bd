// BitReader: delivers the bits of the block's compressed stream, most significant bit
// first, through a 32-bit prefetch word that is refilled only when a read asks for more
// bits than it holds. Also the stream's two small codes (length nibble, NumberCode) and
// the block header. Every read writes its two trace texts (TracedRead).
#pragma once
#include <cassert>
#include <cstdint>
#include <cstring>

#include "codec/decoder_trace.h"
#include "codec/fatal_stop.h"
#include "format/small_codes.h"
#include "format/stream_format.h"

struct Decoder;

struct BitReader {
  const uint8_t* stream;   // the block's compressed stream, or nullptr
  uint32_t lenKompr;       // bytes in the stream
  uint32_t indKompr;       // next stream byte not yet loaded into the prefetch word
  uint32_t prefetch;       // the next bits, the very next one in bit 31; lower bits 0
  uint32_t antBitIPre;     // valid bits in the prefetch word, 0..32
};

// Empties the reader for a new block (stream and lenKompr stay as set).
void StartBitReader(BitReader& reader);

// One read of n bits with its trace texts, for any tracer: tracer.Take(n) delivers the
// bits, tracer.Text(format) counts a text and, where the tracer writes texts, has
// format(at) put it at `at` and return its end. The texts show the reader as it is
// before the read, then the bits read.
template <typename Tracer>
constexpr uint32_t TracedRead(Tracer& tracer, const BitReader& reader, uint32_t n);

// The decoder's next n bits (1..32), first bit most significant, with their trace
// texts. FatalStop when the stream ends before they are all there.
uint32_t ReadBits(Decoder& decoder, uint32_t n);

// A 4-bit code length; 0 stands for 16 (absent).
uint32_t ReadLengthNibble(Decoder& decoder);

// One NumberCode (ReadNumberWith in small_codes.h).
uint32_t ReadNumber(Decoder& decoder);

struct BlockHeader {
  uint32_t storedChecksum;
  uint32_t outputLength;
};

// Reads the stored checksum and the output length. False when the output length is
// above kMaxOutputLength: the stream is refused and nothing more is traced.
bool ReadBlockHeader(Decoder& decoder, BlockHeader* header);

// ---- Reading without trace texts --------------------------------------------------
// When no trace text can be written, the decoder reads through a BitCursor: the number
// of stream bits consumed so far. The BitReader's fields are a function of that number
// alone (a refill always loads the next four bytes, fewer only at the end), so the two
// convert into each other at any point: CursorOfBitReader and SetBitReaderAt. A cursor
// looks at up to eight stream bytes at once and counts no trace writes; its caller does.
struct BitCursor {
  const uint8_t* stream;
  uint32_t length;   // lenKompr
  uint64_t bit;      // stream bits consumed
};

BitCursor CursorOfBitReader(const BitReader& reader);
void SetBitReaderAt(BitReader& reader, const BitCursor& cursor);

// The stream bits from the cursor on at the top of a word, 0 bits past the stream's end;
// at least 57 of them are the stream's.
inline uint64_t PeekWord(const BitCursor& c) {
  const uint64_t byte = c.bit >> 3;
  uint64_t word = 0;
  if (byte + 8 <= c.length) {
    std::memcpy(&word, c.stream + byte, 8);
    word = __builtin_bswap64(word);
  } else {
    for (uint64_t i = byte; i < byte + 8; ++i) word = word << 8 | (i < c.length ? c.stream[i] : 0);
  }
  return word << (c.bit & 7);
}

// The next n bits (1..32) without consuming them.
inline uint32_t PeekBits(const BitCursor& c, uint32_t n) { return uint32_t(PeekWord(c) >> (64 - n)); }

// Consumes n bits; FatalStop when the stream holds fewer, as ReadBits does.
inline void SkipBits(BitCursor& c, uint32_t n) {
  c.bit += n;
  if (c.bit > uint64_t{c.length} * 8) FatalStop(StopCause::kStreamEnded, uint64_t{c.length} * 8);
}

inline uint32_t TakeBits(BitCursor& c, uint32_t n) {
  const uint32_t bits = PeekBits(c, n);
  SkipBits(c, n);
  return bits;
}

// Consumes n whole bytes of bits (the literal bytes of a run) into target.
inline void TakeBytes(BitCursor& c, uint8_t* target, uint32_t n) {
  const uint64_t end = c.bit + uint64_t{n} * 8;
  if (end > uint64_t{c.length} * 8) FatalStop(StopCause::kStreamEnded, uint64_t{c.length} * 8);
  const uint8_t* source = c.stream + (c.bit >> 3);
  const uint32_t shift = c.bit & 7;
  if (shift == 0) {
    std::memcpy(target, source, n);
  } else {
    // The stream holds a byte beyond the last one read from: end stays within it.
    assert((c.bit >> 3) + n < c.length);
    for (uint32_t k = 0; k < n; ++k)
      target[k] = uint8_t(source[k] << shift | source[k + 1] >> (8 - shift));
  }
  c.bit = end;
}

// ---- The read's trace texts -------------------------------------------------------
template <typename Tracer>
[[gnu::always_inline]] constexpr uint32_t TracedRead(Tracer& tracer, const BitReader& reader, uint32_t n) {
  tracer.Text([n, &reader](char* t) {
    // "          ..(%8X,  #%u: %u) leser #%u bit: "
    const BitReader& r = reader;
    t = PutText(t, "          ..(");
    t = PutText(PutHexRight8(t, r.prefetch), ",  #");
    t = PutText(PutDecimal(t, r.antBitIPre), ": ");
    t = PutText(PutDecimal(t, r.indKompr), ") leser #");
    return PutText(PutDecimal(t, n), " bit: ");
  });
  const uint32_t result = tracer.Take(n);
  tracer.Text([result](char* t) { return PutText(PutHex(PutText(t, "kode "), result), "\n"); });
  return result;
}

// How many trace writes one read counts, whatever its bits: what TracedRead counts, for
// a reader that takes many reads' bits at once and counts their texts in bulk.
namespace bit_reader_detail {
struct TextCounter {
  uint32_t texts = 0;
  template <typename Format>
  constexpr void Text(Format) { ++texts; }
  constexpr uint32_t Take(uint32_t) { return 0; }
};
}  // namespace bit_reader_detail

constexpr uint32_t kTraceWritesOfARead = [] {
  bit_reader_detail::TextCounter counter;
  const BitReader reader{};
  TracedRead(counter, reader, 1);
  return counter.texts;
}();
