// The decode loop by table against the traced loop: on a stream that uses codes of every
// length from 1 to 15 and every kind of symbol, both give the bytes of a model decoder,
// the same summary, BitReader, MatchHistory and trace count; where the counter wraps to
// 0 in the middle of a block, the texts from there on are those of a fully traced
// decode, also where it falls inside a long literal run or a copy; and the word-wide copies give the bytes of a byte-by-byte copy.
#include "codec/bit_reader.h"
#include "codec/codec_test_support.h"

namespace {

constexpr uint32_t kCap = kTraceWriteCap;

// The sixteen symbols of the rich stream, with the code lengths 1, 2, ..., 15, 15 in
// this order (a complete code), so that every code length is used.
const uint32_t kRichSymbols[16] = {
    0x2000,         // literal run of 1
    0x1000,         // copy class (0, 0): count 2, offsets 1..16
    0x2007,         // literal run of 8 + NumberCode
    0x1060,         // (6, 0): count 8
    0x4000,         // history-relative 0
    0x10A1,         // (10, 1): count 12, offsets 17..48
    0x8000,         // history-repeat 0
    0x2002,         // literal run of 3
    0x10B0,         // (11, 0): 13 + 2 bits
    0x10C2,         // (12, 2): 17 + 4 bits, offsets 49..112
    0x8001,         // history-repeat 1
    0x10D3,         // (13, 3): 33 + 5 bits, offsets 113..240
    0x4002,         // history-relative 2
    0x10E4,         // (14, 4): 65 + 6 bits, offsets 241..496
    0x10F1,         // (15, 1): 129 + NumberCode
    0x1030,         // (3, 0): count 5
};

struct RichStream {
  std::vector<uint8_t> bytes;
  std::string output;
};

// A decoder of the format written the plain way, which writes the stream it decodes:
// the symbols are picked at random, each with bits that fit the output so far.
struct RichWriter {
  TestStream body;   // codes of kRichSymbols; its writer takes only the symbols
  std::string out;
  MatchEntry history[6] = {};
  uint32_t slot = 0;
  uint32_t seed;

  uint32_t Random(uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  }

  void Literals(uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) {
      char c = static_cast<char>(Random(7) == 0 ? Random(256) : 'a' + Random(4));
      out += c;
      body.w.Bits(static_cast<unsigned char>(c), 8);
    }
  }

  void Copy(uint32_t value, uint32_t count, uint32_t offset) {
    for (uint32_t k = 0; k < count; ++k) out += out[out.size() - offset];
    slot = (slot + 1) % 6;
    history[slot] = MatchEntry{value, offset, count};
  }

  // A count of class ga with its bits written; false for none.
  uint32_t Count(uint32_t ga) {
    const CountClass& c = kCountClasses[ga];
    if (c.numberCode) {
      const uint32_t number = Random(3) == 0 ? 0 : Random(120);
      body.w.Number(number);
      return c.base + number;
    }
    const uint32_t extra = c.extraBits ? Random(1u << c.extraBits) : 0;
    body.w.Bits(extra, c.extraBits);
    return c.base + extra;
  }

  // A copy of class value (with fresh count and offset bits); false when no offset of
  // the class reaches into the output so far (nothing is written then).
  bool CopyClass(uint32_t value) {
    const uint32_t ga = (value >> 4) & 0xF, go = value & 0xF;
    const uint32_t base = (1u << (go + 4)) - 15;
    if (base > out.size()) return false;
    const uint32_t count = Count(ga);
    const uint32_t span = std::min<uint32_t>(1u << (go + 4), uint32_t(out.size()) - base + 1);
    const uint32_t offset = base + Random(span);
    body.w.Bits(offset - base, go + 4);
    Copy(value, count, offset);
    return true;
  }

  // One symbol of the sixteen, if it fits what has been written so far.
  void Symbol(uint32_t value) {
    const uint32_t low = value & 0xF;
    const MatchEntry& entry = history[(slot + 6 - low) % 6];
    if (value & 0x1000) {
      if ((1u << ((value & 0xF) + 4)) - 15 > out.size()) return;
      body.Symbol(value);
      CopyClass(value | 0x800);
    } else if (value & 0x2000) {
      body.Symbol(value);
      uint32_t n = low + 1;
      if (low == 7) {
        const uint32_t number = Random(2) == 0 ? Random(4) : Random(300);
        body.w.Number(number);
        n += number;
      }
      Literals(n);
    } else if (value & 0x4000) {
      if ((1u << ((entry.code & 0xF) + 4)) - 15 > out.size()) return;
      body.Symbol(value);
      CopyClass(entry.code);
    } else {
      if (entry.offset > out.size()) return;
      body.Symbol(value);
      const uint32_t ga = (entry.code >> 4) & 0xF;
      const uint32_t count = ga < 11 ? entry.count : Count(ga);
      Copy(entry.code, count, entry.offset);
    }
  }
};

// A stream of random symbols until about size bytes of output; it opens with a literal
// run of 300 bytes.
RichStream MakeRichStream(uint32_t seed, uint32_t size) {
  RichWriter r;
  r.seed = seed;
  for (uint32_t i = 0; i < 16; ++i) r.body.Length(kRichSymbols[i], i < 15 ? i + 1 : 15);
  r.body.Table();
  r.body.w = StreamBitWriter{};
  r.body.Symbol(0x2007);
  r.body.w.Number(292);
  r.Literals(300);
  while (r.out.size() < size) r.Symbol(kRichSymbols[r.Random(16)]);

  TestStream s = r.body;
  s.w = StreamBitWriter{};
  s.HeaderFor(r.out);
  s.Table();
  for (uint32_t i = 0; i < r.body.w.bitCount; ++i)
    s.w.Bits((r.body.w.bytes[i / 8] >> (7 - i % 8)) & 1, 1);
  return RichStream{s.w.bytes, r.out};
}

// What one decode leaves behind.
struct DecodeResult {
  bool ok;
  std::string output;
  std::string summary;   // the lines it appended to "kodetx.tmp"
  std::string trace;     // the texts it appended to "dekom.tmp"
  uint32_t writes;       // trace writes it counted
  uint32_t indKompr, antBitIPre, prefetch;
  MatchHistory history;
};

class TableDecodeTest : public CodecTest {
 protected:
  // Decodes with the trace open and the counter at start, from an empty MatchHistory.
  DecodeResult DecodeFrom(const std::vector<uint8_t>& stream, uint32_t start) {
    for (const char* name : {"dekom.tmp", "kodetx.tmp"}) std::filesystem::remove(name);
    d.matchHistory = MatchHistory{};
    d.trace.writes = start;
    OpenTrace();
    DecodeResult r{};
    r.ok = Decode(stream, &r.output);
    CloseTrace();
    r.summary = FileText("kodetx.tmp");
    r.trace = FileText("dekom.tmp");
    r.writes = d.trace.writes - start;
    r.indKompr = d.bitReader.indKompr;
    r.antBitIPre = d.bitReader.antBitIPre;
    r.prefetch = d.bitReader.prefetch;
    r.history = d.matchHistory;
    return r;
  }
};

// Where two texts part, with a little of each from there; empty when they are equal.
std::string Parting(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "at byte " + std::to_string(at) + ": \"" + a.substr(at, 60) + "\" vs \"" +
         b.substr(at, 60) + "\"";
}

void ExpectSameHistory(const MatchHistory& a, const MatchHistory& b) {
  EXPECT_EQ(a.slot, b.slot);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.entries[i].code, b.entries[i].code);
    EXPECT_EQ(a.entries[i].offset, b.entries[i].offset);
    EXPECT_EQ(a.entries[i].count, b.entries[i].count);
  }
}

TEST_F(TableDecodeTest, BothLoopsGiveTheModelsBytesAndLeaveTheSameState) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const RichStream rich = MakeRichStream(seed, 6000);
    const DecodeResult traced = DecodeFrom(rich.bytes, 0);
    const DecodeResult table = DecodeFrom(rich.bytes, kCap);
    ASSERT_TRUE(traced.ok);
    ASSERT_TRUE(table.ok);
    EXPECT_EQ(traced.output, rich.output);
    EXPECT_EQ(table.output, rich.output);
    EXPECT_LT(traced.writes, kCap);   // the traced run never reached the table
    EXPECT_EQ(table.trace, "");
    EXPECT_EQ(table.summary, traced.summary);
    EXPECT_EQ(table.writes, traced.writes);
    EXPECT_EQ(table.indKompr, traced.indKompr);
    EXPECT_EQ(table.antBitIPre, traced.antBitIPre);
    EXPECT_EQ(table.prefetch, traced.prefetch);
    ExpectSameHistory(table.history, traced.history);
  }
}

TEST_F(TableDecodeTest, TextsResumeExactlyWhereTheCounterWrapsToZero) {
  const RichStream rich = MakeRichStream(7, 3000);
  const DecodeResult full = DecodeFrom(rich.bytes, 0);
  ASSERT_TRUE(full.ok);
  // Starting at 2^32 - j, the j-th write brings the counter to 0 and its text is the
  // first one written: the trace is the full trace without the first j - 1 texts, which
  // a decode that starts j - 1 writes below the cap writes alone.
  for (uint32_t part = 1; part < 16; ++part) {
    const uint32_t j = full.writes * part / 16;
    SCOPED_TRACE(j);
    const DecodeResult skipped = DecodeFrom(rich.bytes, kCap - (j - 1));
    const DecodeResult wrapped = DecodeFrom(rich.bytes, 0u - j);
    ASSERT_TRUE(wrapped.ok);
    EXPECT_EQ(wrapped.output, rich.output);
    EXPECT_EQ(wrapped.writes, full.writes);
    EXPECT_EQ(Parting(skipped.trace + wrapped.trace, full.trace), "");
    EXPECT_EQ(wrapped.summary, full.summary);
  }
}

// Two long literal runs and two copies: run A, copy B, run C, copy D, with 1-bit codes.
// Counted from the end of the decode, the trace writes of each symbol are those below.
struct RunsAndCopies {
  std::vector<uint8_t> bytes;
  std::string output;
};
constexpr uint32_t kRunBytes = 300;      // 8 + NumberCode 292
constexpr uint32_t kCopyCount = 229;     // class 15: 129 + NumberCode 100
// A run's writes: its code (1 read), its symbol text, the NumberCode (3 reads), its
// DirekteKode text, then two per literal byte, the bytes last.
constexpr uint32_t kRunWrites = 2 + 1 + 6 + 1 + 2 * kRunBytes;
// A copy's writes: its code, its symbol text, the count's NumberCode (3 reads), the
// offset (1 read), its TabKode text.
constexpr uint32_t kCopyWrites = 2 + 1 + 6 + 2 + 1;

RunsAndCopies MakeRunsAndCopies() {
  const uint32_t run = 0x2007, copy = CopyClassSymbol(15, 0);
  TestStream body;
  body.Length(run, 1).Length(copy, 1);
  body.Table();
  body.w = StreamBitWriter{};
  std::string out;
  for (const uint32_t offset : {7u, 16u}) {
    body.Symbol(run);
    body.w.Number(kRunBytes - 8);
    for (uint32_t k = 0; k < kRunBytes; ++k) {
      const char c = static_cast<char>('a' + (k * 7 + offset) % 23);
      out += c;
      body.w.Bits(static_cast<unsigned char>(c), 8);
    }
    body.Symbol(copy);
    body.w.Number(kCopyCount - 129);
    body.w.Bits(offset - 1, 4);
    for (uint32_t k = 0; k < kCopyCount; ++k) out += out[out.size() - offset];
  }
  TestStream s = body;
  s.w = StreamBitWriter{};
  s.HeaderFor(out);
  s.Table();
  for (uint32_t i = 0; i < body.w.bitCount; ++i) s.w.Bits((body.w.bytes[i / 8] >> (7 - i % 8)) & 1, 1);
  return RunsAndCopies{s.w.bytes, out};
}

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(TableDecodeTest, CounterWrapInsideALiteralRunOrACopy) {
  // Where the counter reaches 0, as writes before the end of the decode: the table loop
  // runs up to there and hands the BitReader on to the traced reads (inside a literal
  // run, in the middle of moving it), which must take the run's bytes from where the
  // table loop stood and leave the table loop's cursor behind them.
  struct Case {
    const char* where;
    uint32_t fromEnd;      // the write that reaches 0, counted back from the last
    size_t runTexts;       // DirekteKode texts written from there on
    size_t copyTexts;      // TabKode texts written from there on
  };
  const uint32_t d = kCopyWrites, c = kRunWrites, b = kCopyWrites;
  const Case cases[] = {
      {"A's first literal byte", d + c + b + 2 * kRunBytes - 1, 1, 2},
      {"the middle of A's bytes", d + c + b + kRunBytes, 1, 2},
      {"A's last literal byte", d + c + b + 1, 1, 2},
      {"B's count", d + c + 7, 1, 2},
      {"B's offset", d + c + 2, 1, 2},
      {"C's NumberCode", d + 2 * kRunBytes + 3, 1, 1},
      {"the middle of C's bytes", d + kRunBytes + 1, 0, 1},
      {"C's last literal byte", d + 1, 0, 1},
      {"D's count", 7, 0, 1},
  };
  const RunsAndCopies stream = MakeRunsAndCopies();
  const DecodeResult full = DecodeFrom(stream.bytes, 0);
  ASSERT_TRUE(full.ok);
  ASSERT_EQ(full.output, stream.output);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    // As in TextsResumeExactlyWhereTheCounterWrapsToZero: the j-th write of a decode
    // that starts at 2^32 - j is the first one written.
    const uint32_t j = full.writes - k.fromEnd;
    const DecodeResult skipped = DecodeFrom(stream.bytes, kCap - (j - 1));
    const DecodeResult wrapped = DecodeFrom(stream.bytes, 0u - j);
    EXPECT_EQ(Occurrences(wrapped.trace, "DirekteKode"), k.runTexts);   // the wrap is where
    EXPECT_EQ(Occurrences(wrapped.trace, "TabKode"), k.copyTexts);      // the case says
    ASSERT_TRUE(wrapped.ok);
    EXPECT_EQ(wrapped.output, stream.output);
    EXPECT_EQ(wrapped.writes, full.writes);
    EXPECT_EQ(Parting(skipped.trace + wrapped.trace, full.trace), "");
    EXPECT_EQ(wrapped.summary, full.summary);
    EXPECT_EQ(wrapped.indKompr, full.indKompr);
    EXPECT_EQ(wrapped.antBitIPre, full.antBitIPre);
    ExpectSameHistory(wrapped.history, full.history);
  }
}

TEST_F(TableDecodeTest, WordWideCopiesGiveTheBytesOfAByteByByteCopy) {
  // Offsets below, at and above the word size with counts around it, the copy followed
  // by 0 to 9 literal bytes, so that its end comes near the end of the buffer.
  for (uint32_t offset : {1u, 2u, 3u, 5u, 7u, 8u, 9u, 16u}) {
    for (uint32_t count : {2u, 7u, 8u, 9u, 16u}) {
      for (uint32_t tail : {0u, 1u, 7u, 8u, 9u}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset << ", count " << count
                                        << ", tail " << tail);
        std::string expected;
        for (uint32_t i = 0; i < 16; ++i) expected += static_cast<char>('A' + i);
        for (uint32_t k = 0; k < count; ++k) expected += expected[expected.size() - offset];
        const uint32_t ga = count <= 12 ? count - 2 : 11;
        TestStream s;
        s.Length(0x2007, 2).Length(CopyClassSymbol(ga, 0), 2).Length(0x2000, 2);
        s.HeaderFor(expected + std::string(tail, 'z'));
        s.Table();
        s.Symbol(0x2007);
        s.w.Number(8);
        s.Literals(expected.substr(0, 16));
        s.Symbol(CopyClassSymbol(ga, 0));
        if (ga == 11) s.w.Bits(count - 13, 2);
        s.w.Bits(offset - 1, 4);
        for (uint32_t t = 0; t < tail; ++t) {
          s.Symbol(0x2000);
          s.Literals("z");
        }
        std::string out;
        ASSERT_TRUE(Decode(s.w.bytes, &out));
        EXPECT_EQ(out, expected + std::string(tail, 'z'));
      }
    }
  }
}

}  // namespace
