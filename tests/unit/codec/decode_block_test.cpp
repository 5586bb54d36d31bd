// DecodeBlock: the symbols and their copies on hand-made streams, the MatchHistory within
// and across blocks, the checks at the end, and the conditions that end the process.
#include "codec/codec_test_support.h"

namespace {

constexpr uint32_t kRun1 = 0x2000;      // literal run of 1 byte
constexpr uint32_t kRun3 = 0x2002;      // of 3 bytes
constexpr uint32_t kRunLong = 0x2007;   // 8 + NumberCode bytes

uint32_t CopyClass(uint32_t ga, uint32_t go) { return 0x1000 + 16 * ga + go; }

// A copy class's offset bits: offset minus the class base, go + 4 bits.
void Offset(TestStream& s, uint32_t go, uint32_t offset) {
  s.w.Bits(offset - ((1u << (go + 4)) - 15), go + 4);
}

TEST_F(CodecTest, OverlappingCopyRepeatsTheLastOffsetBytes) {
  // "X", then a copy of 5 at offset 1: byte by byte gives six X; a block move would not.
  // Then "ab" and a copy of 6 at offset 2.
  TestStream s;
  s.Length(kRun1, 2).Length(CopyClass(3, 0), 2).Length(CopyClass(4, 0), 2).Length(0x2001, 2);
  s.HeaderFor("XXXXXXabababab");
  s.Table();
  s.Symbol(kRun1);
  s.Literals("X");
  s.Symbol(CopyClass(3, 0));
  Offset(s, 0, 1);
  s.Symbol(0x2001);
  s.Literals("ab");
  s.Symbol(CopyClass(4, 0));
  Offset(s, 0, 2);
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  EXPECT_EQ(out, "XXXXXXabababab");
}

// Copies whose count and offset come from every kind of count and offset class.
struct CopyCase {
  const char* what;
  uint32_t ga, go;
  uint32_t extraBits, extra;   // count bits after the symbol (0 for none)
  bool numberCode;             // the count continues with a NumberCode (ga 15)
  uint32_t number;
  uint32_t count, offset;
};

TEST_F(CodecTest, CountAndOffsetClasses) {
  const CopyCase cases[] = {
      {"ga 0, go 0: count 2, offset 16", 0, 0, 0, 0, false, 0, 2, 16},
      {"ga 10: count 12", 10, 0, 0, 0, false, 0, 12, 1},
      {"ga 11: 13 + 3", 11, 0, 2, 3, false, 0, 16, 1},
      {"ga 12: 17 + 0", 12, 1, 4, 0, false, 0, 17, 17},
      {"ga 13: 33 + 31", 13, 1, 5, 31, false, 0, 64, 48},
      {"ga 14: 65 + 63", 14, 2, 6, 63, false, 0, 128, 49},
      {"ga 15: 129 + 20", 15, 2, 0, 0, true, 20, 149, 112},
      {"ga 15: 129 + 0", 15, 0, 0, 0, true, 0, 129, 3},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // 112 literal bytes of a pattern, then the copy.
    std::string prefix;
    for (int i = 0; i < 112; ++i) prefix += static_cast<char>('A' + i % 53);
    std::string expected = prefix;
    for (uint32_t k = 0; k < c.count; ++k) expected += expected[expected.size() - c.offset];

    TestStream s;
    s.Length(kRunLong, 1).Length(CopyClass(c.ga, c.go), 1);
    s.HeaderFor(expected);
    s.Table();
    s.Symbol(kRunLong);
    s.w.Number(112 - 8);
    s.Literals(prefix);
    s.Symbol(CopyClass(c.ga, c.go));
    if (c.extraBits) s.w.Bits(c.extra, c.extraBits);
    if (c.numberCode) s.w.Number(c.number);
    Offset(s, c.go, c.offset);
    std::string out;
    ASSERT_TRUE(Decode(s.w.bytes, &out));
    EXPECT_EQ(out, expected);
    // The copy entered the history in slot 1 with its class, offset and count.
    EXPECT_EQ(matchHistory.slot, 1u);
    EXPECT_EQ(matchHistory.entries[1].code, CopyClass(c.ga, c.go) | 0x800);
    EXPECT_EQ(matchHistory.entries[1].offset, c.offset);
    EXPECT_EQ(matchHistory.entries[1].count, c.count);
  }
}

}  // namespace
