// Code tables and decoding tree: the column-wise length table, canonical codes and their
// fill, the code-book dump, the tree walk, and the conditions that end the process.
#include <cstdio>

#include "codec/bit_reader.h"
#include "codec/code_tables.h"
#include "codec/codec_test_support.h"
#include "codec/decode_tree.h"
#include "state/arena.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"

namespace {

class CodeTableTest : public CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    std::fill(std::begin(d.codeLengths.length), std::end(d.codeLengths.length), 16u);
    d.codeTable = CodeTable{};
  }
  void SetLength(uint32_t value, uint32_t length) {
    d.codeLengths.length[TestSymbolIndex(value)] = length;
  }
  uint32_t CodeOf(uint32_t value) { return d.codeTable.code[TestSymbolIndex(value)]; }
  // Assigns codes and builds the tree from the lengths set.
  uint32_t AssignAndBuild() {
    uint32_t fill = AssignCodes(d.codeLengths, d.codeTable);
    ClearDecodeTree(d);
    BuildDecodeTree(d);
    return fill;
  }
  static std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n') + 1);
  }
};

TEST_F(CodeTableTest, ColumnCountsGiveTheRowsOfEachColumn) {
  StreamBitWriter w;
  // go 0: count 15 = all 16 rows, lengths 1..15 and a 16th row of 7.
  w.Bits(15, 4);
  for (uint32_t ga = 0; ga < 15; ++ga) w.Bits(ga + 1, 4);
  w.Bits(7, 4);
  // go 1: count 0, nothing follows. go 2: two rows, the second absent by its nibble 0.
  w.Bits(0, 4);
  w.Bits(2, 4);
  w.Bits(3, 4);
  w.Bits(0, 4);
  for (uint32_t go = 3; go < 15; ++go) w.Bits(0, 4);
  // Literal runs 1..8, history-relative 9..14, history-repeat 15, 0, 1, 2, 3, 4.
  for (uint32_t i = 0; i < 20; ++i) w.Bits((i + 1) % 16, 4);
  w.Bits(0xA, 4);
  Start(w.bytes);
  // Stale lengths of an earlier block must not survive in absent places.
  std::fill(std::begin(d.codeLengths.length), std::end(d.codeLengths.length), 5u);
  ReadCodeLengths(d);
  EXPECT_EQ(ReadBits(d, 4), 0xAu) << "the table took a wrong number of bits";

  for (uint32_t ga = 0; ga < 16; ++ga) {
    SCOPED_TRACE(ga);
    EXPECT_EQ(d.codeLengths.length[CopyClassIndex(ga, 0)], ga < 15 ? ga + 1 : 7);
    EXPECT_EQ(d.codeLengths.length[CopyClassIndex(ga, 1)], 16u);
    EXPECT_EQ(d.codeLengths.length[CopyClassIndex(ga, 2)], ga == 0 ? 3u : 16u);
    EXPECT_EQ(d.codeLengths.length[CopyClassIndex(ga, 14)], 16u);
  }
  for (uint32_t i = 0; i < 20; ++i)
    EXPECT_EQ(d.codeLengths.length[240 + i], (i + 1) % 16 == 0 ? 16u : (i + 1) % 16) << i;
}

TEST_F(CodeTableTest, CanonicalCodesGoRowByRowAndFillTheCodeSpace) {
  // Copy class (1,0) comes first in the stream (column 0) but after (0,1) in code order.
  SetLength(0x2000, 1);
  SetLength(0x1810, 2);
  SetLength(0x1801, 2);
  EXPECT_EQ(AssignAndBuild(), 0x10000u);
  EXPECT_EQ(CodeOf(0x2000), 0u);
  EXPECT_EQ(CodeOf(0x1801), 2u);
  EXPECT_EQ(CodeOf(0x1810), 3u);

  const std::string dump = FileText("kodetre.tmp");
  EXPECT_EQ(FirstLine(dump), "SISTE I KODEBOK 10000 (100.0%)\n");
  EXPECT_NE(dump.find("\n0,1 : 2 #2\n"), std::string::npos);
  EXPECT_NE(dump.find("\n1,0 : 3 #2\n"), std::string::npos);

  // The tree: 0, 10, 11.
  StreamBitWriter w;
  w.BitString("0 10 11 0");
  Start(w.bytes);
  EXPECT_EQ(DecodeSymbol(d), 0x2800u);
  EXPECT_EQ(DecodeSymbol(d), 0x1801u | 0x800);
  EXPECT_EQ(DecodeSymbol(d), 0x1810u | 0x800);
  EXPECT_EQ(DecodeSymbol(d), 0x2800u);
}

TEST_F(CodeTableTest, FillShowsUnusedAndOverfilledCodeSpace) {
  struct FillCase {
    std::vector<std::pair<uint32_t, uint32_t>> lengths;   // (symbol value, length)
    const char* firstLine;
  } cases[] = {
      {{}, "SISTE I KODEBOK 0 ( 0.0%)\n"},
      {{{0x4005, 3}}, "SISTE I KODEBOK 2000 (12.5%)\n"},
      {{{0x8000, 15}}, "SISTE I KODEBOK 2 ( 0.0%)\n"},
      {{{0x2000, 1}, {0x2001, 1}, {0x2002, 1}}, "SISTE I KODEBOK 18000 (150.0%)\n"},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.firstLine);
    std::fill(std::begin(d.codeLengths.length), std::end(d.codeLengths.length), 16u);
    for (auto [value, length] : c.lengths) SetLength(value, length);
    AssignCodes(d.codeLengths, d.codeTable);
    EXPECT_EQ(FirstLine(FileText("kodetre.tmp")), c.firstLine);
  }
}

// The dump's share is printed with integer arithmetic (the Windows build's printf has no
// "%f" of the host's); it must match the host's "%4.1f" for every fill up to twice the
// code space, the exact ties (6.25%, 18.75%, ...) included, where rounding differs.
TEST(CodeSpaceShare, TenthsMatchPrintfForEveryFill) {
  for (uint32_t fill = 0; fill <= 2 * kCodeSpace; ++fill) {
    char expected[32], printed[32];
    std::snprintf(expected, sizeof expected, "%4.1f", fill * 100.0 / kCodeSpace);
    const uint32_t tenths = ShareOfCodeSpaceInTenths(fill);
    std::snprintf(printed, sizeof printed, "%2u.%u", tenths / 10, tenths % 10);
    ASSERT_STREQ(printed, expected) << "fill " << fill;
  }
}

TEST_F(CodeTableTest, AbsentSymbolKeepsItsEarlierCodeInTheDump) {
  SetLength(0x1800, 2);
  SetLength(0x2000, 2);
  SetLength(0x4000, 1);
  AssignCodes(d.codeLengths, d.codeTable);   // 0x4000: 0, 0x1800: 2, 0x2000: 3
  ASSERT_EQ(CodeOf(0x2000), 3u);
  SetLength(0x2000, 16);
  SetLength(0x1800, 1);
  AssignCodes(d.codeLengths, d.codeTable);
  const std::string dump = FileText("kodetre.tmp");
  EXPECT_NE(dump.find("\n0,0 : 0 #1\n"), std::string::npos);
  // The literal-run lines follow the 240 copy-class lines; the first of them is run 0.
  size_t literals = 0;
  for (int line = 0; line < 241; ++line) literals = dump.find('\n', literals) + 1;
  EXPECT_EQ(dump.substr(literals, dump.find('\n', literals) + 1 - literals), "0 : 3 #16\n");
  // Overwritten, not appended: one block's code book.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 261);
}

TEST_F(CodeTableTest, SingleCodeOfLengthThree) {
  SetLength(0x4005, 3);
  AssignAndBuild();
  EXPECT_EQ(CodeOf(0x4005), 0u);
  Start({0x00});
  EXPECT_EQ(DecodeSymbol(d), 0x4805u);
  // A 1 bit at the root, or one further down, leads to no node.
  for (const char* bits : {"1", "01", "001"}) {
    SCOPED_TRACE(bits);
    StreamBitWriter w;
    w.BitString(bits);
    EXPECT_FATAL_STOP({
      Start(w.bytes);
      DecodeSymbol(d);
    });
  }
}

TEST_F(CodeTableTest, CollidingCodesStopTheTreeBuild) {
  // Four codes of length 1: the third (code 2) ends where the first (code 0) ended.
  SetLength(0x2000, 1);
  SetLength(0x2001, 1);
  SetLength(0x2002, 1);
  SetLength(0x2003, 1);
  AssignCodes(d.codeLengths, d.codeTable);
  EXPECT_FATAL_STOP({
    ClearDecodeTree(d);
    BuildDecodeTree(d);
  });
  // Two of them are still a complete code.
  SetLength(0x2002, 16);
  SetLength(0x2003, 16);
  AssignAndBuild();
  Start({0x40});
  EXPECT_EQ(DecodeSymbol(d), 0x2800u);
  EXPECT_EQ(DecodeSymbol(d), 0x2801u);
}

TEST_F(CodeTableTest, EachBlockBuildsAFreshTree) {
  // A code of the block before does not survive in the next block's tree.
  SetLength(0x2000, 1);
  SetLength(0x2001, 1);
  AssignAndBuild();
  SetLength(0x2001, 16);
  AssignAndBuild();
  EXPECT_FATAL_STOP({
    Start({0x80});
    DecodeSymbol(d);
  });
}

TEST_F(CodeTableTest, AllAbsentAlphabetDecodesNoSymbol) {
  AssignAndBuild();
  EXPECT_EQ(d.decodeRoot.left, nullptr);
  EXPECT_EQ(d.decodeRoot.right, nullptr);
  EXPECT_FATAL_STOP({
    Start({0x00});
    DecodeSymbol(d);
  });
}

void* NoMemory(uint32_t) { return nullptr; }

TEST_F(CodeTableTest, NodeArenaWithoutMemoryStopsTheTreeBuild) {
  SetLength(0x2000, 1);
  AssignCodes(d.codeLengths, d.codeTable);
  EXPECT_FATAL_STOP({
    ResetArenas();
    SetRawAllocator(NoMemory);
    ClearDecodeTree(d);
    BuildDecodeTree(d);
  });
}

}  // namespace
