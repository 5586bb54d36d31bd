// BitReader: the prefetch word and its refills, the end of the stream, the length nibble,
// NumberCode rows and their edges, and the block header's refusal of long outputs.
#include "codec/bit_reader.h"

#include "codec/codec_test_support.h"
#include "support/allocation_seams.h"

namespace {

class BitReaderTest : public CodecTest {};

TEST_F(BitReaderTest, FirstReadOf32BitsLoadsFourBytesAndEmptiesTheWord) {
  Start({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
  EXPECT_EQ(ReadBits(d, 32), 0x12345678u);
  EXPECT_EQ(d.bitReader.prefetch, 0u);
  EXPECT_EQ(d.bitReader.antBitIPre, 0u);
  EXPECT_EQ(d.bitReader.indKompr, 4u);
  // The next read loads what is left (fewer than four bytes at the end).
  EXPECT_EQ(ReadBits(d, 2), 0x2u);
  EXPECT_EQ(d.bitReader.indKompr, 6u);
  EXPECT_EQ(d.bitReader.antBitIPre, 14u);
  EXPECT_EQ(d.bitReader.prefetch, 0x6AF00000u);   // 9ABC shifted left by 2
}

TEST_F(BitReaderTest, ReadOf32WithExactly32HeldTakesTheWholeWord) {
  Start({0xAA});
  d.bitReader.prefetch = 0xDEADBEEF;
  d.bitReader.antBitIPre = 32;
  EXPECT_EQ(ReadBits(d, 32), 0xDEADBEEFu);
  EXPECT_EQ(d.bitReader.prefetch, 0u);
  EXPECT_EQ(d.bitReader.antBitIPre, 0u);
  EXPECT_EQ(d.bitReader.indKompr, 0u);   // nothing loaded ahead of need
}

TEST_F(BitReaderTest, HeldBitsAreTheHighPartOfAReadThatRefills) {
  Start({0xAB, 0xCD, 0xEF, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC});
  EXPECT_EQ(ReadBits(d, 4), 0xAu);
  EXPECT_EQ(d.bitReader.antBitIPre, 28u);
  // 28 held bits BCDEF12, then 2 bits from the refill (0x34 = 00 110100).
  EXPECT_EQ(ReadBits(d, 30), 0xBCDEF12u << 2);
  EXPECT_EQ(d.bitReader.indKompr, 8u);
  EXPECT_EQ(d.bitReader.antBitIPre, 30u);
  EXPECT_EQ(d.bitReader.prefetch, 0x3456789Au << 2);
  // With 30 held, a read of 32 takes them and 2 bits of the last byte.
  EXPECT_EQ(ReadBits(d, 32), ((0x3456789Au << 2) & 0xFFFFFFFCu) | (0xBC >> 6));
  EXPECT_EQ(d.bitReader.antBitIPre, 6u);
  EXPECT_EQ(d.bitReader.indKompr, 9u);
}

TEST_F(BitReaderTest, ReadsAcrossByteBoundariesGiveTheBitsInOrder) {
  // Every width from 1 to 32, written back to back and read back.
  StreamBitWriter w;
  for (uint32_t n = 1; n <= 32; ++n) w.Bits(0x9E3779B9u * n, n);
  Start(w.bytes);
  for (uint32_t n = 1; n <= 32; ++n) {
    uint32_t mask = n == 32 ? 0xFFFFFFFFu : (1u << n) - 1;
    ASSERT_EQ(ReadBits(d, n), (0x9E3779B9u * n) & mask) << n;
  }
}

TEST_F(BitReaderTest, StreamThatEndsBeforeAReadIsSatisfiedStops) {
  // Three bytes: the first refill loads them all and the 32-bit read fails.
  EXPECT_FATAL_STOP({
    Start({1, 2, 3});
    ReadBits(d, 32);
  });
  // The last bit of a stream can be read; one more cannot.
  Start({0xFF});
  EXPECT_EQ(ReadBits(d, 8), 0xFFu);
  EXPECT_FATAL_STOP(ReadBits(d, 1));
  EXPECT_FATAL_STOP({
    Start({});
    ReadBits(d, 1);
  });
}

TEST_F(BitReaderTest, LengthNibbleZeroMeansSixteen) {
  Start({0x0F, 0x10});
  EXPECT_EQ(ReadLengthNibble(d), 16u);
  EXPECT_EQ(ReadLengthNibble(d), 15u);
  EXPECT_EQ(ReadLengthNibble(d), 1u);
}

// NumberCode: row edges, neighbouring rows, and the wrap of the last row.
struct NumberCase {
  int row;
  uint32_t valueBits;
  uint32_t number;
};

TEST_F(BitReaderTest, NumberCodeRowsAndEdges) {
  const NumberCase cases[] = {
      {0, 0, 0},          {0, 3, 3},
      {1, 0, 4},          {1, 15, 19},
      {2, 0, 20},         {2, 255, 275},
      {3, 0, 276},        {3, 4095, 4371},
      {4, 0, 4372},       {4, 262143, 266515},
      {5, 0, 266516},     {5, 0xFFFFFF, 17043731},
      {6, 0, 17043732},   {6, 0xFFFFFFFF, 17043731},   // wraps modulo 2^32
      {6, 0xFEFFFFFF, 0xFEFFFFFF + 17043732u},
  };
  StreamBitWriter w;
  for (const NumberCase& c : cases) {
    w.NumberInRow(c.row, c.valueBits);
    w.Bits(0xA, 4);   // a marker: each number takes exactly its own bits
  }
  Start(w.bytes);
  for (const NumberCase& c : cases) {
    EXPECT_EQ(ReadNumber(d), c.number) << "row " << c.row << " value " << c.valueBits;
    EXPECT_EQ(ReadBits(d, 4), 0xAu);
  }
}

TEST_F(BitReaderTest, NumberCodeSelectorBitsAsTheStreamSpellsThem) {
  // 3 = 00 11; 4 = 01 0000; 20 = 10 0 00000000; 266516 = 11 1 0 + 24 zero bits.
  StreamBitWriter w;
  w.BitString("0011 010000 10000000000 1110");
  w.Bits(0, 24);
  Start(w.bytes);
  EXPECT_EQ(ReadNumber(d), 3u);
  EXPECT_EQ(ReadNumber(d), 4u);
  EXPECT_EQ(ReadNumber(d), 20u);
  EXPECT_EQ(ReadNumber(d), 266516u);
}

// The header: a long output length is refused before anything is allocated or traced.
void* CountingAllocator(size_t bytes);
int allocations = 0;
void* CountingAllocator(size_t bytes) {
  ++allocations;
  return std::malloc(bytes == 0 ? 1 : bytes);
}

TEST_F(BitReaderTest, OutputLengthAbove30000000IsRefusedWithoutAllocation) {
  for (uint32_t length : {30000000u, 30000001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(length);
    TestStream s;
    s.Header(0x1234, length);
    s.Table();   // all absent: an accepted header goes on to the table
    allocations = 0;
    SetOutputAllocator(CountingAllocator);
    for (const char* name : {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"})
      std::filesystem::remove(name);
    OpenTrace();
    bool accepted = length <= 30000000u;
    if (accepted) {
      // Accepted: the buffer is allocated, then the first symbol finds no code.
      EXPECT_FATAL_STOP(Decode(s.w.bytes));
      CloseTrace();
      EXPECT_NE(FileText("dekom.tmp").find("INFLATE: Lengde p\xE5 fil: 30000000 byte, CRC=1234\n"),
                std::string::npos);
    } else {
      EXPECT_FALSE(Decode(s.w.bytes));
      CloseTrace();
      EXPECT_EQ(allocations, 0);
      // The trace ends with the reads of the header; nothing after them.
      std::string trace = FileText("dekom.tmp");
      EXPECT_EQ(trace.find("INFLATE"), std::string::npos);
      char last[32];
      std::snprintf(last, sizeof last, "kode %X\n", length - 17043732u);
      ASSERT_GE(trace.size(), std::strlen(last));
      EXPECT_EQ(trace.substr(trace.size() - std::strlen(last)), last);
      EXPECT_FALSE(std::filesystem::exists("kodetre.tmp"));
      EXPECT_FALSE(std::filesystem::exists("kodetx.tmp"));
    }
  }
}

}  // namespace
