// The decoder's diagnostics on one tiny stream: the trace "dekom.tmp", the code book
// "kodetre.tmp" and the summary "kodetx.tmp", byte for byte as worked out by hand from
// the format; the trace counter and its cap; diagnostic files that cannot be opened;
// the trace's number formats against printf's at every width.
#include <cstdio>

#include "codec/code_tables.h"
#include "codec/codec_test_support.h"

namespace {

// Decodes to "aaa": a literal run of one 'a' (code 1), then a copy of class (0, 0)
// (code 0): count 2, offset 1 + 0000. OutputChecksum("aaa") = 0x350574B7.
//   header   350574B7, NumberCode 00 11 (3)
//   lengths  column 0: 0001 0001 (one row, length 1); columns 1..14: 0000;
//            literal runs: 0001, then 7 x 0000; history symbols: 12 x 0000
//   symbols  1 01100001, 0 0000, padding 000000
const std::vector<uint8_t> kTinyStream = {0x35, 0x05, 0x74, 0xB7, 0x31, 0x10, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0x00, 0x00, 0x00, 0x00, 0x0B, 0x08, 0x00};

// Every read shows the prefetch word, antBitIPre and indKompr before it; bytes come in
// four at a time only when a read needs more bits than are held.
const char kTinyTrace[] =
    "          ..(       0,  #0: 0) leser #32 bit: kode 350574B7\n"
    "          ..(       0,  #0: 4) leser #2 bit: kode 0\n"
    "          ..(C4400000,  #30: 8) leser #2 bit: kode 3\n"
    "INFLATE: Lengde p\xE5 fil: 3 byte, CRC=350574B7\n"
    // column 0: one row, of length 1
    "          ..(11000000,  #28: 8) leser #4 bit: kode 1\n"
    "          ..(10000000,  #24: 8) leser #4 bit: kode 1\n"
    // columns 1..14: no rows
    "          ..(       0,  #20: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #16: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #12: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #8: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #4: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #0: 8) leser #4 bit: kode 0\n"
    "          ..(       0,  #28: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #24: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #20: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #16: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #12: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #8: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #4: 12) leser #4 bit: kode 0\n"
    "          ..(       0,  #0: 12) leser #4 bit: kode 0\n"
    // literal runs 0..7
    "          ..(10000000,  #28: 16) leser #4 bit: kode 1\n"
    "          ..(       0,  #24: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #20: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #16: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #12: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #8: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #4: 16) leser #4 bit: kode 0\n"
    "          ..(       0,  #0: 16) leser #4 bit: kode 0\n"
    // history-relative 0..5, history-repeat 0..5
    "          ..(       0,  #28: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #24: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #20: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #16: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #12: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #8: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #4: 20) leser #4 bit: kode 0\n"
    "          ..(       0,  #0: 20) leser #4 bit: kode 0\n"
    "          ..(    B080,  #28: 24) leser #4 bit: kode 0\n"
    "          ..(   B0800,  #24: 24) leser #4 bit: kode 0\n"
    "          ..(  B08000,  #20: 24) leser #4 bit: kode 0\n"
    "          ..( B080000,  #16: 24) leser #4 bit: kode 0\n"
    " * START DEKODING\n"
    "          ..(B0800000,  #12: 24) leser #1 bit: kode 1\n"
    " *** EN : type=2800, iUko=0   :: DirekteKode   #1\n"
    "          ..(61000000,  #11: 24) leser #8 bit: kode 61\n"
    "          ..(       0,  #3: 24) leser #1 bit: kode 0\n"
    " *** EN : type=1800, iUko=1   ::           ..(       0,  #2: 24) leser #4 bit: kode 0\n"
    "TabKode [0,0] #2, bitIO=4, offset=1\n";

constexpr uint32_t kTinyTraceWrites = 92;   // 43 reads of two texts each, and six more

const char kTinySummary[] =
    "\n*** FERDIG DEKODET? *** iUko=lengde=3=3 ?\n"
    "*** antBitIPre = 6, indKompr=lenKompr=25=25 ?\n"
    "*** crc = 889550007 == 889550007 (lagret) ?\n";

// The code book: complete, copy class (0, 0) has 0 and literal run 0 has 1, every other
// symbol is absent with the code 0 of a fresh process.
std::string TinyCodeBook() {
  std::string book = "SISTE I KODEBOK 10000 (100.0%)\n";
  for (int go = 0; go < 15; ++go) {
    for (int ga = 0; ga < 16; ++ga) {
      book += std::to_string(ga) + "," + std::to_string(go) +
              (ga == 0 && go == 0 ? " : 0 #1\n" : " : 0 #16\n");
    }
  }
  book += "0 : 1 #1\n";
  for (int i = 1; i < 8; ++i) book += std::to_string(i) + " : 0 #16\n";
  for (int group = 0; group < 2; ++group)
    for (int i = 0; i < 6; ++i) book += std::to_string(i) + " : 0 #16\n";
  return book;
}

class DecoderTraceTest : public CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    d.codeTable = CodeTable{};
  }
};

TEST_F(DecoderTraceTest, TinyStreamWritesTheThreeFilesByteForByte) {
  OpenTrace();
  std::string out;
  ASSERT_TRUE(Decode(kTinyStream, &out));
  CloseTrace();
  EXPECT_EQ(out, "aaa");
  EXPECT_EQ(FileText("dekom.tmp"), kTinyTrace);
  EXPECT_EQ(FileText("kodetre.tmp"), TinyCodeBook());
  EXPECT_EQ(FileText("kodetx.tmp"), kTinySummary);
  EXPECT_EQ(d.trace.writes, kTinyTraceWrites);

  // A second block: the trace and the summary grow, the code book is replaced.
  OpenTrace();
  ASSERT_TRUE(Decode(kTinyStream, &out));
  CloseTrace();
  EXPECT_EQ(FileText("dekom.tmp"), std::string(kTinyTrace) + kTinyTrace);
  EXPECT_EQ(FileText("kodetre.tmp"), TinyCodeBook());
  EXPECT_EQ(FileText("kodetx.tmp"), std::string(kTinySummary) + kTinySummary);
}

TEST_F(DecoderTraceTest, WritesAreCountedAlsoWithoutASink) {
  ASSERT_TRUE(Decode(kTinyStream));
  EXPECT_EQ(d.trace.writes, kTinyTraceWrites);
  ASSERT_TRUE(Decode(kTinyStream));
  EXPECT_EQ(d.trace.writes, 2 * kTinyTraceWrites);
}

TEST_F(DecoderTraceTest, TextsStopAfterTheCapButTheCountGoesOn) {
  // Three writes left below the cap: the first read's two texts and the second's first.
  d.trace.writes = kTraceWriteCap - 3;
  OpenTrace();
  ASSERT_TRUE(Decode(kTinyStream));
  CloseTrace();
  EXPECT_EQ(FileText("dekom.tmp"),
            "          ..(       0,  #0: 0) leser #32 bit: kode 350574B7\n"
            "          ..(       0,  #0: 4) leser #2 bit: ");
  EXPECT_EQ(d.trace.writes, kTraceWriteCap - 3 + kTinyTraceWrites);
  // The other two files are not counted and not capped.
  EXPECT_EQ(FileText("kodetx.tmp"), kTinySummary);
  EXPECT_EQ(FileText("kodetre.tmp"), TinyCodeBook());
}

TEST_F(DecoderTraceTest, DiagnosticFilesThatCannotBeOpenedAreSkipped) {
  // A folder in the place of each file: it cannot be opened for writing. The block
  // decodes as usual and the process goes on.
  std::filesystem::create_directory("kodetre.tmp");
  std::filesystem::create_directory("kodetx.tmp");
  OpenTrace();
  std::string out;
  ASSERT_TRUE(Decode(kTinyStream, &out));
  CloseTrace();
  EXPECT_EQ(out, "aaa");
  EXPECT_EQ(FileText("dekom.tmp"), kTinyTrace);
  EXPECT_TRUE(std::filesystem::is_directory("kodetre.tmp"));
  EXPECT_TRUE(std::filesystem::is_directory("kodetx.tmp"));
}

// Each number format against printf's, for the values at the edges of every width (the
// powers of ten and of sixteen, one below and one above), 0 and the largest value. The
// hexadecimal ones store whole words: the bytes past a text's end may change, those
// before its start never.
TEST(DecoderTraceNumbers, MatchPrintfAtEveryWidth) {
  std::vector<uint32_t> values = {0, 1, UINT32_MAX, UINT32_MAX - 1, 0x80000000u, 0xA5C3E10Fu};
  for (uint64_t p = 1; p <= UINT32_MAX; p *= 10)
    for (uint64_t v : {p - 1, p, p + 1}) values.push_back(uint32_t(v));
  for (uint64_t p = 1; p <= UINT32_MAX; p *= 16)
    for (uint64_t v : {p - 1, p, p + 1, p * 10, p * 15}) values.push_back(uint32_t(v));

  struct Format {
    const char* name;
    const char* printf;
    char* (*put)(char*, uint32_t);
  };
  const Format formats[] = {{"%u", "%u", PutDecimal},
                            {"%-3u", "%-3u", PutDecimalLeft3},
                            {"%X", "%X", PutHex},
                            {"%8X", "%8X", PutHexRight8}};
  for (const Format& f : formats) {
    for (uint32_t value : values) {
      char expected[32];
      std::snprintf(expected, sizeof expected, f.printf, value);
      char text[40];
      std::memset(text, '#', sizeof text);
      char* end = f.put(text + 1, value);
      EXPECT_EQ(std::string(text + 1, end), expected) << f.name << " of " << value;
      EXPECT_EQ(text[0], '#') << f.name << " of " << value;
    }
  }
}

}  // namespace
