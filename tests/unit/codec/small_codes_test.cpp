// The writing direction of the stream's codes and classes, which the packer and the
// tests' stream writer use: the NumberCode row a number is written in, read back by the
// installer's BitReader; the length nibble; the count and offset class of a value at
// every class edge.
#include "codec/bit_reader.h"
#include "codec/codec_test_support.h"
#include "format/small_codes.h"
#include "format/stream_format.h"

namespace {

class SmallCodesTest : public CodecTest {};

// Each number in the shortest row that holds it: both ends of every row, and numbers
// above the last row's base, which its 32 value bits take whole.
struct WrittenNumber {
  uint32_t number;
  int row;
  uint32_t bits;   // selector and value bits
};

TEST_F(SmallCodesTest, NumberIsWrittenInItsShortestRowAndReadsBack) {
  const WrittenNumber cases[] = {
      {0, 0, 4},           {3, 0, 4},
      {4, 1, 6},           {19, 1, 6},
      {20, 2, 11},         {275, 2, 11},
      {276, 3, 15},        {4371, 3, 15},
      {4372, 4, 21},       {266515, 4, 21},
      {266516, 5, 28},     {17043731, 5, 28},
      {17043732, 6, 36},   {0xFFFFFFFF, 6, 36},
  };
  StreamBitWriter w;
  for (const WrittenNumber& c : cases) {
    EXPECT_EQ(NumberCodeRowOf(c.number), c.row) << c.number;
    EXPECT_EQ(NumberCodeBits(c.number), c.bits) << c.number;
    const uint32_t before = w.bitCount;
    w.Number(c.number);
    EXPECT_EQ(w.bitCount - before, c.bits) << c.number;
    w.Bits(0xA, 4);   // a marker: each number takes exactly its own bits
  }
  Start(w.bytes);
  for (const WrittenNumber& c : cases) {
    EXPECT_EQ(ReadNumber(d), c.number);
    EXPECT_EQ(ReadBits(d, 4), 0xAu) << "after " << c.number;
  }
}

TEST_F(SmallCodesTest, LengthNibbleOfAbsentSymbolsIsZero) {
  struct Case {
    uint32_t length;
    uint32_t nibble;
  };
  // The packer counts an absent symbol as length 0, the decoder as 16.
  const Case cases[] = {{1, 1}, {15, 15}, {kAbsentCodeLength, 0}, {0, 0}};
  StreamBitWriter w;
  for (const Case& c : cases) {
    EXPECT_EQ(LengthNibbleOf(c.length), c.nibble) << c.length;
    w.LengthNibble(c.length);
  }
  Start(w.bytes);
  for (const Case& c : cases)
    EXPECT_EQ(ReadLengthNibble(d), c.nibble == 0 ? kAbsentCodeLength : c.length) << c.length;
}

// The class of a value at both ends of each class, as the format's tables give them.
struct ValueClass {
  uint32_t value;
  uint32_t cls;
};

TEST(StreamClasses, CountClassOfEveryClassEdge) {
  const ValueClass cases[] = {
      {2, 0},    {3, 1},     {11, 9},   {12, 10},  {13, 11},  {16, 11},
      {17, 12},  {32, 12},   {33, 13},  {64, 13},  {65, 14},  {128, 14},
      {129, 15}, {130, 15},  {0xFFFFFFFF, 15},
  };
  for (const ValueClass& c : cases) EXPECT_EQ(CountClassOf(c.value), c.cls) << "count " << c.value;
}

TEST(StreamClasses, OffsetClassOfEveryClassEdge) {
  const ValueClass cases[] = {
      {1, 0},       {16, 0},      {17, 1},      {48, 1},      {49, 2},
      {112, 2},     {113, 3},     {240, 3},     {241, 4},     {65520, 11},
      {65521, 12},  {131056, 12}, {131057, 13}, {262128, 13}, {262129, 14},
      {524272, 14},
  };
  for (const ValueClass& c : cases) {
    EXPECT_EQ(OffsetClassOf(c.value), c.cls) << "offset " << c.value;
    // The class's bits reach the offset from the class's base.
    EXPECT_LT(c.value - OffsetClassBase(c.cls), 1u << OffsetClassBits(c.cls)) << "offset " << c.value;
  }
}

}  // namespace
