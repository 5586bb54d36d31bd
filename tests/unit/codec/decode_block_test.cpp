// DecodeBlock: the symbols and their copies on hand-made streams, the MatchHistory within
// and across blocks, the checks at the end, and the conditions that end the process.
#include "codec/codec_test_support.h"
#include "support/allocation_seams.h"

// History entries compare and print as {code, offset, count}.
static bool operator==(const MatchEntry& a, const MatchEntry& b) {
  return a.code == b.code && a.offset == b.offset && a.count == b.count;
}
static std::ostream& operator<<(std::ostream& os, const MatchEntry& e) {
  return os << "{" << std::hex << e.code << std::dec << ", " << e.offset << ", " << e.count << "}";
}

namespace {

constexpr uint32_t kRun1 = 0x2000;      // literal run of 1 byte
constexpr uint32_t kRun3 = 0x2002;      // of 3 bytes
constexpr uint32_t kRunLong = 0x2007;   // 8 + NumberCode bytes

uint32_t CopyClass(uint32_t ga, uint32_t go) { return 0x1000 + 16 * ga + go; }

constexpr uint32_t kRun2 = 0x2001;
uint32_t Hrel(uint32_t m) { return 0x4000 + m; }
uint32_t Iro(uint32_t m) { return 0x8000 + m; }

// A copy class's offset bits: offset minus the class base, go + 4 bits.
void Offset(TestStream& s, uint32_t go, uint32_t offset) {
  s.w.Bits(offset - ((1u << (go + 4)) - 15), go + 4);
}

// A stream whose alphabet is these symbols, each with a 4-bit code, and whose header
// announces this output; the table is written, the symbols follow.
TestStream StreamFor(const std::string& output, std::initializer_list<uint32_t> symbols) {
  TestStream s;
  for (uint32_t v : symbols) s.Length(v, 4);
  s.HeaderFor(output);
  s.Table();
  return s;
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
    EXPECT_EQ(d.matchHistory.slot, 1u);
    EXPECT_EQ(d.matchHistory.entries[1].code, CopyClass(c.ga, c.go) | 0x800);
    EXPECT_EQ(d.matchHistory.entries[1].offset, c.offset);
    EXPECT_EQ(d.matchHistory.entries[1].count, c.count);
  }
}

TEST_F(CodecTest, OffsetMayReachTheFirstOutputByteButNotBeforeIt) {
  TestStream s = StreamFor("abcab", {kRun3, CopyClass(0, 0)});
  s.Symbol(kRun3);
  s.Literals("abc");
  s.Symbol(CopyClass(0, 0));
  Offset(s, 0, 3);
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  EXPECT_EQ(out, "abcab");

  TestStream t = StreamFor("abcab", {kRun3, CopyClass(0, 0)});
  t.Symbol(kRun3);
  t.Literals("abc");
  t.Symbol(CopyClass(0, 0));
  Offset(t, 0, 4);
  OpenTrace();
  EXPECT_FATAL_STOP(Decode(t.w.bytes));
  CloseTrace();
  const std::string trace = FileText("dekom.tmp");
  const std::string tail = "TabKode [0,0] #2, bitIO=4, offset=4\n"
                           "For stor offset bakover: underflyt i buffer";
  ASSERT_GE(trace.size(), tail.size());
  EXPECT_EQ(trace.substr(trace.size() - tail.size()), tail);
}

TEST_F(CodecTest, LiteralRunMayEndAtTheOutputLengthButNotPastIt) {
  TestStream s = StreamFor("abc", {kRun3});
  s.Symbol(kRun3);
  s.Literals("abc");
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  EXPECT_EQ(out, "abc");

  TestStream t = StreamFor("ab", {kRun3});
  t.Symbol(kRun3);
  t.Literals("abc");
  EXPECT_FATAL_STOP(Decode(t.w.bytes));
}

TEST_F(CodecTest, LongLiteralRunAddsItsNumberToEight) {
  for (uint32_t extra : {0u, 1u, 300u}) {
    SCOPED_TRACE(extra);
    std::string text;
    for (uint32_t i = 0; i < 8 + extra; ++i) text += static_cast<char>(i * 7);
    TestStream s = StreamFor(text, {kRunLong});
    s.Symbol(kRunLong);
    s.w.Number(extra);
    s.Literals(text);
    std::filesystem::remove("dekom.tmp");
    OpenTrace();
    std::string out;
    ASSERT_TRUE(Decode(s.w.bytes, &out));
    CloseTrace();
    EXPECT_EQ(out, text);
    EXPECT_NE(FileText("dekom.tmp").find("DirekteKode   #" + std::to_string(8 + extra) + "\n"),
              std::string::npos);
  }
}

TEST_F(CodecTest, LiteralRunWhoseLengthWrapsStopsInsteadOfWritingPastTheOutput) {
  // 8 + the number is 2^32 - 1: added to iUko 1 it would wrap to 0 and look short.
  TestStream s;
  s.Length(kRun1, 1).Length(kRunLong, 1);
  s.Header(0, 10);
  s.Table();
  s.Symbol(kRun1);
  s.Literals("a");
  s.Symbol(kRunLong);
  s.w.Number(0xFFFFFFFFu - 8);
  s.Literals("bbbbbbbbbbbbbbbb");
  EXPECT_FATAL_STOP(Decode(s.w.bytes));
}

TEST_F(CodecTest, CopyPastTheOutputLengthYieldsNothing) {
  // "ab" and a copy of 3 where only 2 bytes are left; also a count that wraps.
  for (uint32_t number : {0u, 0xFFFFFFFFu - 129}) {
    SCOPED_TRACE(number);
    TestStream s;
    s.Length(kRun2, 1).Length(CopyClass(1, 0), 2).Length(CopyClass(15, 0), 2);
    s.Header(OutputChecksumOf(reinterpret_cast<const uint8_t*>("abab"), 4), 4);
    s.Table();
    s.Symbol(kRun2);
    s.Literals("ab");
    if (number == 0) {
      s.Symbol(CopyClass(1, 0));   // count 3
    } else {
      s.Symbol(CopyClass(15, 0));  // count 129 + number = 2^32 - 1
      s.w.Number(number);
    }
    Offset(s, 0, 2);
    EXPECT_FALSE(Decode(s.w.bytes));
    EXPECT_NE(FileText("kodetx.tmp").rfind("iUko=lengde=2=4 ?\n"), std::string::npos);
  }
}

// The expected output of copies, applied one byte at a time.
struct Expected {
  std::string text;
  void Copy(uint32_t count, uint32_t offset) {
    for (uint32_t k = 0; k < count; ++k) text += text[text.size() - offset];
  }
};

MatchEntry Entry(uint32_t code, uint32_t offset, uint32_t count) {
  return MatchEntry{code, offset, count};
}

TEST_F(CodecTest, HistoryRelativeTakesTheClassAndReadsFreshBits) {
  Expected e{"0123456789"};
  e.Copy(14, 10);   // class (11, 0): 13 + 1
  e.Copy(16, 3);    // HrelKode 0: the same class, fresh bits 13 + 3, offset 3
  e.Copy(2, 5);     // class (0, 0)
  e.Copy(13, 1);    // HrelKode 2: back two copies, class (11, 0) again, 13 + 0, offset 1
  TestStream s = StreamFor(e.text, {kRunLong, CopyClass(11, 0), CopyClass(0, 0), Hrel(0), Hrel(2)});
  s.Symbol(kRunLong);
  s.w.Number(2);
  s.Literals("0123456789");
  s.Symbol(CopyClass(11, 0));
  s.w.Bits(1, 2);
  Offset(s, 0, 10);
  s.Symbol(Hrel(0));
  s.w.Bits(3, 2);
  Offset(s, 0, 3);
  s.Symbol(CopyClass(0, 0));
  Offset(s, 0, 5);
  s.Symbol(Hrel(2));
  s.w.Bits(0, 2);
  Offset(s, 0, 1);
  OpenTrace();
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  CloseTrace();
  EXPECT_EQ(out, e.text);
  EXPECT_EQ(d.matchHistory.slot, 4u);
  EXPECT_EQ(d.matchHistory.entries[1], Entry(0x18B0, 10, 14));
  EXPECT_EQ(d.matchHistory.entries[2], Entry(0x18B0, 3, 16));
  EXPECT_EQ(d.matchHistory.entries[3], Entry(0x1800, 5, 2));
  EXPECT_EQ(d.matchHistory.entries[4], Entry(0x18B0, 1, 13));
  const std::string trace = FileText("dekom.tmp");
  EXPECT_NE(trace.find(" *** EN : type=4800, iUko=24  :: \n HrelKode 0 -> 18B0  ...            "
                       "          ..("),
            std::string::npos);
  EXPECT_NE(trace.find("TabKode [B,0] #16, bitIO=4, offset=3\n"), std::string::npos);
}

TEST_F(CodecTest, HistoryRepeatReusesTheOffsetAndCountsOnlyWithoutExtraBits) {
  Expected e{"0123456789"};
  e.Copy(19, 7);    // class (12, 0): 17 + 2
  e.Copy(7, 9);     // class (5, 0)
  e.Copy(17, 7);    // IROKode 1: class (12, 0) has count bits: fresh 17 + 0, offset 7
  e.Copy(7, 9);     // IROKode 1: class (5, 0) has none: count 7 and offset 9 again
  TestStream s = StreamFor(e.text, {kRunLong, CopyClass(12, 0), CopyClass(5, 0), Iro(1)});
  s.Symbol(kRunLong);
  s.w.Number(2);
  s.Literals("0123456789");
  s.Symbol(CopyClass(12, 0));
  s.w.Bits(2, 4);
  Offset(s, 0, 7);
  s.Symbol(CopyClass(5, 0));
  Offset(s, 0, 9);
  s.Symbol(Iro(1));
  s.w.Bits(0, 4);
  s.Symbol(Iro(1));
  OpenTrace();
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  CloseTrace();
  EXPECT_EQ(out, e.text);
  EXPECT_EQ(d.matchHistory.slot, 4u);
  EXPECT_EQ(d.matchHistory.entries[3], Entry(0x18C0, 7, 17));
  EXPECT_EQ(d.matchHistory.entries[4], Entry(0x1850, 9, 7));
  const std::string trace = FileText("dekom.tmp");
  EXPECT_NE(trace.find("\n IROKode 1 ==> 18C0  ...          "
                       "          ..("),
            std::string::npos);
  EXPECT_NE(trace.find("kode 0\n#17, offset=7\n"), std::string::npos);
  EXPECT_NE(trace.find("\n IROKode 1 ==> 1850  ...          #7, offset=9\n"), std::string::npos);
}

TEST_F(CodecTest, HistoryEntriesCarryFromBlockToBlock) {
  // First block of the process: the history is all zero.
  //   IROKode 0 on a zero entry copies nothing and takes slot 1 with a zero entry.
  //   HrelKode 3 reaches slot 4, still zero: class (0, 0), count 2, fresh offset bits.
  //   A copy of class (1, 0) takes slot 3.
  Expected a{"abc"};
  a.Copy(2, 3);
  a.Copy(3, 4);
  TestStream s = StreamFor(a.text, {kRun3, Iro(0), Hrel(3), CopyClass(1, 0)});
  s.Symbol(Iro(0));
  s.Symbol(kRun3);
  s.Literals("abc");
  s.Symbol(Hrel(3));
  Offset(s, 0, 3);
  s.Symbol(CopyClass(1, 0));
  Offset(s, 0, 4);
  std::string out;
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  EXPECT_EQ(out, a.text);
  EXPECT_EQ(d.matchHistory.entries[1], Entry(0, 0, 0));
  EXPECT_EQ(d.matchHistory.entries[2], Entry(0, 3, 2));
  EXPECT_EQ(d.matchHistory.entries[3], Entry(0x1810, 4, 3));

  // The next block starts at slot 0 with the entries kept: IROKode 3 reaches slot 3,
  // the (1, 0) copy of the block before; HrelKode 4 then reaches it again.
  Expected b{"12345678"};
  b.Copy(3, 4);
  b.Copy(3, 2);
  TestStream t = StreamFor(b.text, {kRunLong, Iro(3), Hrel(4)});
  t.Symbol(kRunLong);
  t.w.Number(0);
  t.Literals("12345678");
  t.Symbol(Iro(3));
  t.Symbol(Hrel(4));
  Offset(t, 0, 2);
  ASSERT_TRUE(Decode(t.w.bytes, &out));
  EXPECT_EQ(out, b.text);
  EXPECT_EQ(d.matchHistory.slot, 2u);
  EXPECT_EQ(d.matchHistory.entries[1], Entry(0x1810, 4, 3));
  EXPECT_EQ(d.matchHistory.entries[2], Entry(0x1810, 2, 3));
  EXPECT_EQ(d.matchHistory.entries[3], Entry(0x1810, 4, 3));
}

TEST_F(CodecTest, EmptyOutputDecodesNoSymbolAndVerifiesWithChecksumZero) {
  TestStream s;
  s.Header(0, 0);
  s.Table();
  std::string out = "x";
  ASSERT_TRUE(Decode(s.w.bytes, &out));
  EXPECT_EQ(out, "");
  TestStream t;
  t.Header(1, 0);
  t.Table();
  EXPECT_FALSE(Decode(t.w.bytes));
}

TEST_F(CodecTest, ChecksumMismatchYieldsNothingAndShowsBothValues) {
  TestStream s;
  s.Length(kRun3, 1);
  s.Header(0xB4097CB7, 3);
  s.Table();
  s.Symbol(kRun3);
  s.Literals("abc");
  EXPECT_FALSE(Decode(s.w.bytes));
  const std::string summary = FileText("kodetx.tmp");
  EXPECT_NE(summary.find("iUko=lengde=3=3 ?\n"), std::string::npos);
  EXPECT_NE(summary.find("*** crc = 3020520630 == 3020520631 (lagret) ?\n"), std::string::npos);
}

TEST_F(CodecTest, NoStreamYieldsNothing) {
  SetDecoderStream(d, nullptr, 0);
  uint32_t length = 7;
  EXPECT_EQ(DecodeBlock(d, &length), nullptr);
  EXPECT_FALSE(std::filesystem::exists("kodetx.tmp"));
}

void* NoMemory(size_t) { return nullptr; }

TEST_F(CodecTest, NoMemoryForTheOutputStops) {
  TestStream s = StreamFor("abc", {kRun3});
  s.Symbol(kRun3);
  s.Literals("abc");
  EXPECT_FATAL_STOP({
    SetOutputAllocator(NoMemory);
    Decode(s.w.bytes);
  });
}

}  // namespace
