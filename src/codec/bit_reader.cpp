// BitReader, NumberCode, length nibble and block header.
//
// The prefetch word holds antBitIPre valid bits at its top, every lower bit 0. A read of
// n bits takes them from the top when enough are held. Otherwise the held bits become the
// high part of the result, the word is emptied and refilled with whole bytes (four, fewer
// only at the end of the stream), and the rest of the result comes from its top. Nothing
// is loaded before a read needs it, so the trace shows the same word, antBitIPre and
// indKompr as any other reader of the format would.
#include "codec/bit_reader.h"

#include <cassert>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "codec/decoder_trace.h"
#include "codec/fatal_stop.h"
#include "format/stream_format.h"

namespace {

constexpr uint32_t kWordBits = 32;
constexpr uint32_t kByteBits = 8;

// The top n bits of a word (n 0..32).
inline uint32_t TopBits(uint32_t word, uint32_t n) {
  assert(n <= kWordBits);
  return n == 0 ? 0 : word >> (kWordBits - n);
}

// A word shifted left by n (0..32); a shift by 32 leaves 0.
inline uint32_t ShiftLeft(uint32_t word, uint32_t n) {
  assert(n <= kWordBits);
  return n >= kWordBits ? 0 : word << n;
}

// The reader's invariant: antBitIPre valid bits (0..32) at the top of the prefetch word,
// every lower bit 0, and no byte loaded past the stream's end.
[[maybe_unused]] inline bool BitReaderIsWellFormed(const BitReader& r) {
  return r.antBitIPre <= kWordBits && ShiftLeft(r.prefetch, r.antBitIPre) == 0 &&
         r.indKompr <= r.lenKompr;
}

}  // namespace

void SetDecoderStream(Decoder& decoder, const uint8_t* stream, uint32_t length) {
  decoder.bitReader.stream = stream;
  decoder.bitReader.lenKompr = length;
}

void StartBitReader(BitReader& reader) {
  reader.indKompr = 0;
  reader.antBitIPre = 0;
  reader.prefetch = 0;
}

namespace {

// The BitReader as a tracer of its own reads: texts counted and written as the trace
// allows, bits taken from the prefetch word.
struct BitReaderTrace {
  Decoder& decoder;

  template <typename Format>
  void Text(Format format) { TraceText(decoder, format); }

  uint32_t Take(uint32_t n) {
    BitReader& r = decoder.bitReader;
    assert(n >= 1 && n <= kWordBits && BitReaderIsWellFormed(r));
    uint32_t result;
    if (r.antBitIPre >= n) {
      result = TopBits(r.prefetch, n);
      r.prefetch = ShiftLeft(r.prefetch, n);
      r.antBitIPre -= n;
    } else {
      const uint32_t owed = n - r.antBitIPre;
      result = TopBits(r.prefetch, r.antBitIPre);
      r.prefetch = 0;
      r.antBitIPre = 0;
      while (r.antBitIPre < kWordBits && r.indKompr < r.lenKompr) {
        r.prefetch |= uint32_t{r.stream[r.indKompr]} << (kWordBits - kByteBits - r.antBitIPre);
        ++r.indKompr;
        r.antBitIPre += kByteBits;
      }
      if (r.antBitIPre < owed) FatalStop(StopCause::kStreamEnded, uint64_t{r.lenKompr} * kByteBits);
      result = ShiftLeft(result, owed) | TopBits(r.prefetch, owed);
      r.prefetch = ShiftLeft(r.prefetch, owed);
      r.antBitIPre -= owed;
    }
    assert(BitReaderIsWellFormed(r));
    return result;
  }
};

}  // namespace

uint32_t ReadBits(Decoder& decoder, uint32_t n) {
  BitReaderTrace trace{decoder};
  return TracedRead(trace, decoder.bitReader, n);
}

BitCursor CursorOfBitReader(const BitReader& r) {
  // The bits held came from the bytes loaded.
  assert(BitReaderIsWellFormed(r) && uint64_t{r.indKompr} * kByteBits >= r.antBitIPre);
  return BitCursor{r.stream, r.lenKompr, uint64_t{r.indKompr} * kByteBits - r.antBitIPre};
}

// Bytes are loaded four at a time, each load when the bits held run short: after b bits
// the first 4 * ceil(b / 32) bytes are loaded (all of a shorter stream), and the bits
// not yet consumed are held.
void SetBitReaderAt(BitReader& r, const BitCursor& cursor) {
  const uint64_t words = (cursor.bit + kWordBits - 1) / kWordBits;
  const uint64_t loaded = words * (kWordBits / kByteBits);
  r.indKompr = loaded < r.lenKompr ? uint32_t(loaded) : r.lenKompr;
  r.antBitIPre = uint32_t(uint64_t{r.indKompr} * kByteBits - cursor.bit);
  r.prefetch = r.antBitIPre == 0 ? 0 : PeekBits(cursor, r.antBitIPre) << (kWordBits - r.antBitIPre);
  assert(BitReaderIsWellFormed(r) && CursorOfBitReader(r).bit == cursor.bit);
}

uint32_t ReadLengthNibble(Decoder& decoder) {
  return CodeLengthOfNibble(ReadBits(decoder, kLengthNibbleBits));
}

uint32_t ReadNumber(Decoder& decoder) {
  return ReadNumberWith([&decoder](uint32_t n) { return ReadBits(decoder, n); });
}

bool ReadBlockHeader(Decoder& decoder, BlockHeader* header) {
  header->storedChecksum = ReadBits(decoder, kStoredChecksumBits);
  header->outputLength = ReadNumber(decoder);
  if (header->outputLength > kMaxOutputLength) return false;
  // "på" with the single byte 0xE5: the trace files are 8-bit text.
  TraceText(decoder, [header](char* t) {
    t = PutText(t, "INFLATE: Lengde p\xE5" " fil: ");
    t = PutText(PutDecimal(t, header->outputLength), " byte, CRC=");
    return PutText(PutHex(t, header->storedChecksum), "\n");
  });
  return true;
}
