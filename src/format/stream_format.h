// The constants of the compressed stream format, named once and shared by the decoder
// (src/codec) and the packer (tools/pack). The format itself is stated once, at the head
// of codec/decode_block.cpp; this header holds its numbers and its tables, and each table's
// inverse (a value to its NumberCode row, count class or offset class) for the writers.
// The small codes written and read through these tables are in small_codes.h.
#pragma once
#include <bit>
#include <cassert>
#include <cstdint>

// ---- Block header -------------------------------------------------------------------
constexpr uint32_t kStoredChecksumBits = 32;        // first field: the OutputChecksum
constexpr uint32_t kMaxOutputLength = 30000000;     // a longer output length is refused

// ---- NumberCode -----------------------------------------------------------------------
// Its rows: the selector bits (a prefix code), the value bits and the base.
struct NumberCodeRow {
  uint32_t prefix;       // the selector bits of the row, read as one number
  uint32_t prefixBits;   // how many selector bits (2, 3 or 4)
  uint32_t valueBits;    // value bits after the prefix
  uint32_t base;         // number = base + value, modulo 2^32
};
constexpr int kNumberCodeRowCount = 7;
constexpr NumberCodeRow kNumberCodeRows[kNumberCodeRowCount] = {
    {0x0, 2, 2, 0},               // 0 .. 3
    {0x1, 2, 4, 4},               // 4 .. 19
    {0x4, 3, 8, 20},              // 20 .. 275
    {0x5, 3, 12, 276},            // 276 .. 4371
    {0x6, 3, 18, 4372},           // 4372 .. 266515
    {0xE, 4, 24, 266516},         // 266516 .. 17043731
    {0xF, 4, 32, 17043732},       // 17043732 + value, wrapping at 2^32
};

// Each row's range starts where the one before ends, from 0 on.
constexpr bool NumberCodeRowsFollowOn() {
  if (kNumberCodeRows[0].base != 0) return false;
  for (int r = 1; r < kNumberCodeRowCount; ++r) {
    const NumberCodeRow& before = kNumberCodeRows[r - 1];
    if (kNumberCodeRows[r].base != before.base + (uint32_t{1} << before.valueBits)) return false;
  }
  return true;
}
static_assert(NumberCodeRowsFollowOn(), "the NumberCode rows cover the numbers without a gap");

// The row that writes number: the one whose range holds it; the last row takes every
// number from its base on (its 32 value bits could also spell the smaller ones, by
// wrapping, but the shortest row is the one written).
constexpr int NumberCodeRowOf(uint32_t number) {
  for (int r = 0; r + 1 < kNumberCodeRowCount; ++r)
    if (number < kNumberCodeRows[r + 1].base) return r;
  return kNumberCodeRowCount - 1;
}

// Bits of the NumberCode of number: the selector bits and the value bits of its row.
constexpr uint32_t NumberCodeBits(uint32_t number) {
  const NumberCodeRow& row = kNumberCodeRows[NumberCodeRowOf(number)];
  return row.prefixBits + row.valueBits;
}

// ---- Length nibble --------------------------------------------------------------------
constexpr uint32_t kLengthNibbleBits = 4;
constexpr uint32_t kAbsentCodeLength = 16;          // nibble 0; the symbol has no code
constexpr uint32_t kMaxCodeLength = 15;             // longest code of a present symbol
constexpr uint32_t kCodeSpace = 0x10000;            // fill of a complete code book

// ---- Alphabet -------------------------------------------------------------------------
// Canonical order: copy classes (ga 0..15, within each ga go 0..14), literal runs 0..7,
// history-relative 0..5, history-repeat 0..5.
constexpr uint32_t kCountClassCount = 16;           // ga
constexpr uint32_t kOffsetClassCount = 15;          // go
constexpr uint32_t kCopyClassCount = kCountClassCount * kOffsetClassCount;   // 240
constexpr uint32_t kLiteralRunSymbolCount = 8;
constexpr uint32_t kHistorySize = 6;                // MatchHistory entries
constexpr uint32_t kAlphabetSize =
    kCopyClassCount + kLiteralRunSymbolCount + 2 * kHistorySize;             // 260

// Each symbol's index 0..259 in the canonical order, as the code-length and code tables
// of decoder and packer are indexed.
constexpr uint32_t kLiteralRunFirst = kCopyClassCount;                                 // 240
constexpr uint32_t kHistoryRelativeFirst = kLiteralRunFirst + kLiteralRunSymbolCount;  // 248
constexpr uint32_t kHistoryRepeatFirst = kHistoryRelativeFirst + kHistorySize;        // 254
constexpr uint32_t CopyClassIndex(uint32_t ga, uint32_t go) {
  return kOffsetClassCount * ga + go;
}

// Canonical codes from code lengths: the present symbols (length 1..15) by length, then
// in index order, each the next value of its length. Symbols of other lengths keep their
// codes. Returns the fill of the code space (kCodeSpace for a complete code).
inline uint32_t AssignCanonicalCodes(const uint32_t* lengths, uint32_t* codes) {
  uint32_t code = 0;
  for (uint32_t length = 1; length <= kMaxCodeLength; ++length) {
    for (uint32_t i = 0; i < kAlphabetSize; ++i)
      if (lengths[i] == length) codes[i] = code++;
    code <<= 1;
  }
  return code;
}

// The copy-class table is sent column by column; each column opens with a 4-bit count
// of the rows given, where 15 stands for all 16.
constexpr uint32_t kColumnCountBits = 4;
constexpr uint32_t kColumnCountAllRows = 15;

// Symbol values: group bit | ga << 4 | go (or index). The tree adds the leaf flag.
constexpr uint32_t kCopyClassGroup = 0x1000;        // TabKode
constexpr uint32_t kLiteralRunGroup = 0x2000;       // DirekteKode
constexpr uint32_t kHistoryRelativeGroup = 0x4000;  // HrelKode
constexpr uint32_t kHistoryRepeatGroup = 0x8000;    // IROKode
constexpr uint32_t kLeafFlag = 0x800;

constexpr uint32_t CopyClassSymbol(uint32_t ga, uint32_t go) {
  return kCopyClassGroup + 16 * ga + go;
}
constexpr uint32_t LiteralRunSymbol(uint32_t i) { return kLiteralRunGroup + i; }
constexpr uint32_t HistoryRelativeSymbol(uint32_t m) { return kHistoryRelativeGroup + m; }
constexpr uint32_t HistoryRepeatSymbol(uint32_t m) { return kHistoryRepeatGroup + m; }
constexpr uint32_t SymbolCountClass(uint32_t value) { return (value >> 4) & 0xF; }  // ga
constexpr uint32_t SymbolLowIndex(uint32_t value) { return value & 0xF; }  // go, i or m

// ---- Literal runs ---------------------------------------------------------------------
// Index i is a run of i + 1 bytes; the last index adds a NumberCode to its 8.
constexpr uint32_t kLongLiteralRunIndex = 7;
constexpr uint32_t kLongLiteralRunBase = kLongLiteralRunIndex + 1;   // bytes before the NumberCode
constexpr uint32_t kLiteralBits = 8;

// ---- Count classes (ga) -----------------------------------------------------------------
struct CountClass {
  uint32_t base;            // smallest count of the class
  uint32_t extraBits;       // plain extra bits added to the base (0: none)
  bool numberCode;          // a NumberCode is added instead (the last class)
};
constexpr CountClass kCountClasses[kCountClassCount] = {
    {2, 0, false},  {3, 0, false},  {4, 0, false},  {5, 0, false},
    {6, 0, false},  {7, 0, false},  {8, 0, false},  {9, 0, false},
    {10, 0, false}, {11, 0, false}, {12, 0, false},
    {13, 2, false},                 // 13 .. 16
    {17, 4, false},                 // 17 .. 32
    {33, 5, false},                 // 33 .. 64
    {65, 6, false},                 // 65 .. 128
    {129, 0, true},                 // 129 + NumberCode, modulo 2^32
};
constexpr uint32_t kFirstCountClassWithExtraBits = 11;  // ga 0..10 carry no bits
constexpr uint32_t kMinCopyCount = 2;
// The largest count of a class with a fixed range; the last class holds all above it.
constexpr uint32_t kLargestPlainCount = kCountClasses[kCountClassCount - 1].base - 1;   // 128

// The classes start at kMinCopyCount and each starts where the one before ends; only
// the last one adds a NumberCode, and the first kFirstCountClassWithExtraBits carry
// nothing after their symbol.
constexpr bool CountClassesFollowOn() {
  if (kCountClasses[0].base != kMinCopyCount) return false;
  for (uint32_t ga = 0; ga < kCountClassCount; ++ga) {
    const CountClass& c = kCountClasses[ga];
    if (c.numberCode != (ga + 1 == kCountClassCount)) return false;
    if ((ga < kFirstCountClassWithExtraBits) != (c.extraBits == 0 && !c.numberCode)) return false;
    if (ga + 1 < kCountClassCount && kCountClasses[ga + 1].base != c.base + (uint32_t{1} << c.extraBits))
      return false;
  }
  return true;
}
static_assert(CountClassesFollowOn(), "the count classes cover the counts without a gap");

// The inverse of kCountClasses up to kLargestPlainCount: the class of each count.
struct CountClassByCount {
  uint8_t ga[kLargestPlainCount + 1];
};
constexpr CountClassByCount MakeCountClassByCount() {
  CountClassByCount table{};
  for (uint32_t ga = 0; ga + 1 < kCountClassCount; ++ga)
    for (uint32_t count = kCountClasses[ga].base; count < kCountClasses[ga + 1].base; ++count)
      table.ga[count] = static_cast<uint8_t>(ga);
  return table;
}
inline constexpr CountClassByCount kCountClassByCount = MakeCountClassByCount();

// Count class of a copy count (kMinCopyCount or more).
constexpr uint32_t CountClassOf(uint32_t count) {
  assert(count >= kMinCopyCount);
  return count <= kLargestPlainCount ? kCountClassByCount.ga[count] : kCountClassCount - 1;
}

// ---- Offset classes (go) ----------------------------------------------------------------
// Class go has go + 4 extra bits (bitIO) and covers 2^(go+4) - 15 .. 2^(go+5) - 16: an
// offset plus 15 lies from 2^(go+4) up to below 2^(go+5), so its bit width names its class.
constexpr uint32_t kOffsetClassFirstBits = 4;       // bitIO of class 0
constexpr uint32_t kOffsetBias = 15;                // 2^(go+4) - offset of the class's first
constexpr uint32_t OffsetClassBits(uint32_t go) { return go + kOffsetClassFirstBits; }
constexpr uint32_t OffsetClassBase(uint32_t go) {
  return (1u << OffsetClassBits(go)) - kOffsetBias;
}
constexpr uint32_t kMaxOffset = 524272;             // top of class 14
static_assert(OffsetClassBase(kOffsetClassCount - 1) + (1u << OffsetClassBits(14)) - 1 ==
              kMaxOffset, "offset classes must end at the largest offset");

// Offset class of an offset 1..kMaxOffset: offset + 15 has go + 5 significant bits.
constexpr uint32_t OffsetClassOf(uint32_t offset) {
  assert(offset >= 1 && offset <= kMaxOffset);
  return uint32_t(std::bit_width(offset + kOffsetBias)) - 1 - kOffsetClassFirstBits;
}

constexpr bool OffsetClassOfInvertsTheClasses() {
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    const uint32_t first = OffsetClassBase(go);
    const uint32_t last = first + (1u << OffsetClassBits(go)) - 1;
    if (OffsetClassOf(first) != go || OffsetClassOf(last) != go) return false;
    if (go + 1 < kOffsetClassCount && OffsetClassBase(go + 1) != last + 1) return false;
  }
  return OffsetClassBase(0) == 1;
}
static_assert(OffsetClassOfInvertsTheClasses(), "each offset's class is the one that covers it");
