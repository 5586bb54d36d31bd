// DecoderTrace: the codec's running trace. Every trace write first counts itself in a
// 32-bit counter of the decoder (never reset in the installer, whose one decoder lives as
// long as the process); its text goes out only while the counter is at most
// kTraceWriteCap and a sink is open. The caller of DecodeBlock opens the sink
// ("dekom.tmp") around each block and hands it over with SetDecoderTraceSink.
//
// The texts are formatted by hand into one large buffer and reach the sink in big
// chunks: DecodeBlock flushes the buffer before it returns and FatalStop before the
// process ends, so the file holds every text as soon as the decoder is done with it.
// Any other fatal end (the toolkit's, vq3kpack's) flushes it too: SetDecoderTraceSink
// registers the flush with the runtime layer (RtlSetFlushBeforeExit).
// A text is put together at its call site, formatted only when it goes out:
//
//   TraceText(decoder, [result](char* t) {
//     t = PutText(t, "kode ");
//     t = PutHex(t, result);
//     return PutText(t, "\n");
//   });
//
// The decode loop takes its texts through a tracer instead (decode_block.cpp), which
// writes them this way or only counts them.
#pragma once
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr uint32_t kTraceWriteCap = 500000;
constexpr uint32_t kTraceBufferBytes = 1u << 20;   // texts gathered before one write
constexpr uint32_t kLongestTraceText = 128;        // room reserved for one text
// PutHex stores its digits eight bytes at a time, so it may write up to this many
// bytes past the end of its text; they lie inside the room reserved for the text (the
// next text overwrites them). No text is longer than kLongestTraceText minus these.
constexpr uint32_t kTraceTextSlack = 8;

// The trace's counter, its sink and the fill of its text buffer; the buffer itself,
// kTraceBufferBytes, is the Decoder's last field (traceText, decoder.h), so that these
// stay close to the fields the decoder reads at every bit.
struct DecoderTrace {
  uint32_t writes;   // trace writes so far, counted whether or not their text went out
  FILE* sink;        // open trace file, or nullptr
  uint32_t used;     // bytes of gathered texts not yet written
};

// How many trace writes from now on would all go unwritten: none below the cap with a
// sink open, otherwise those left before the counter wraps back to 0 (all of them
// without a sink). The decoder's CountedTrace counts its writes in bulk within this budget.
inline uint32_t SilentTraceWrites(const DecoderTrace& trace) {
  if (!trace.sink) return UINT32_MAX;
  return trace.writes < kTraceWriteCap ? 0 : UINT32_MAX - trace.writes;
}

// ---- Trace texts --------------------------------------------------------------------
// TraceText, StartTraceText, EndTraceText, DiscardDecoderTrace and the flushes work on
// the whole Decoder (its trace and its text buffer): decoder.h.

// A fixed text (a string literal, without its zero).
template <size_t N>
inline char* PutText(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

// ---- Numbers ------------------------------------------------------------------------
// The same characters as printf's %u, %-3u, %X and %8X. They run for every text of the
// trace, millions of times in an installation, so they are inline and call nothing:
// decimals are written two digits at a time straight to their place, hexadecimals
// made eight digits at once in a 64-bit word (one byte per digit, the first digit in
// the lowest byte: the byte order of the machines this code runs on) and stored whole.
static_assert(std::endian::native == std::endian::little,
              "PutHex and PutHexRight8 store a word's lowest byte first");

// "00" to "99": two decimal digits per step.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of a value of at least 1 (1..10): its bits times log10(2) (1233/4096)
// give the count or one less, and one comparison tells which.
inline uint32_t DecimalDigits(uint32_t value) {
  static constexpr uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                              100000, 1000000, 10000000, 100000000, 1000000000};
  assert(value >= 1);
  const uint32_t guess = (uint32_t(std::bit_width(value)) * 1233) >> 12;   // 0..9
  return guess + (value >= kPowersOfTen[guess] ? 1 : 0);
}

// %u. Most numbers of the trace are small (bit counts, indices): one or two steps.
inline char* PutDecimal(char* at, uint32_t value) {
  if (value < 10) {
    *at = char('0' + value);
    return at + 1;
  }
  if (value < 100) {
    std::memcpy(at, kDigitPairs + 2 * value, 2);
    return at + 2;
  }
  char* const end = at + DecimalDigits(value);
  char* first = end;
  for (; value >= 100; value /= 100) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (value % 100), 2);
  }
  if (value >= 10) {
    std::memcpy(first - 2, kDigitPairs + 2 * value, 2);
  } else {
    first[-1] = char('0' + value);
  }
  return end;
}

// %-3u: padded with spaces to 3.
inline char* PutDecimalLeft3(char* at, uint32_t value) {
  char* end = PutDecimal(at, value);
  while (end < at + 3) *end++ = ' ';
  return end;
}

// Digits of a hexadecimal number (1..8): its significant bits in fours, 0 taking one.
inline uint32_t HexDigits(uint32_t value) {
  return value == 0 ? 1 : (uint32_t(std::bit_width(value)) + 3) / 4;
}

// The eight hexadecimal digits of value with its leading zeros, as ASCII bytes of a word,
// the most significant digit in the lowest byte.
inline uint64_t HexWord(uint32_t value) {
  uint64_t x = value;   // nibble k moves to byte k
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  x = (x | (x << 8)) & 0x00FF00FF00FF00FFull;
  x = (x | (x << 4)) & 0x0F0F0F0F0F0F0F0Full;
  x = __builtin_bswap64(x);   // the most significant nibble first
  // '0'..'9' for 0..9; 10..15 take 7 more, to 'A'..'F' ((b + 6) carries into bit 4).
  const uint64_t letters = ((x + 0x0606060606060606ull) >> 4) & 0x0101010101010101ull;
  return x + 0x3030303030303030ull + letters * 7;
}

// %X. The word is stored whole: up to seven bytes past the digits (kTraceTextSlack).
inline char* PutHex(char* at, uint32_t value) {
  const uint32_t digits = HexDigits(value);
  const uint64_t word = HexWord(value) >> (8 * (8 - digits));
  std::memcpy(at, &word, 8);
  return at + digits;
}

// %8X: spaces first, to 8.
inline char* PutHexRight8(char* at, uint32_t value) {
  const uint32_t blanks = 8 - HexDigits(value);   // 0..7
  const uint64_t blankBytes = blanks == 0 ? 0 : ~0ull >> (64 - 8 * blanks);
  const uint64_t word = (HexWord(value) & ~blankBytes) | (0x2020202020202020ull & blankBytes);
  std::memcpy(at, &word, 8);
  return at + 8;
}
