// FatalStop's cause and bit: each of the decoder's six faults reaches the registered
// handler with its cause and the bit where the decoder found it, the same whether the
// symbols are decoded bit by bit with the trace or by table without it.
#include <cstdio>

#include "codec/codec_test_support.h"
#include "codec/fatal_stop.h"
#include "support/allocation_seams.h"

namespace {

constexpr uint32_t kRun1 = 0x2000;      // literal run of 1 byte
constexpr uint32_t kRun3 = 0x2002;      // of 3 bytes

// Names the cause and the bit on stderr; FatalStop then ends the process with status 1.
void SayCauseAndBit(StopCause cause, uint64_t bit) {
  std::fprintf(stderr, "stopped: %s at bit %llu.\n", StopCauseText(cause),
               static_cast<unsigned long long>(bit));
}

void* NoMemory(size_t) { return nullptr; }

struct StopCase {
  const char* what;
  std::vector<uint8_t> stream;
  StopCause cause;
  uint64_t bit;
  bool noMemory = false;   // the output's allocation fails
};

// Enough 0 bits after the fault that no read runs past the stream's end first.
void Tail(TestStream& s) { s.w.Bits(0, 32); }

std::vector<StopCase> Cases() {
  std::vector<StopCase> cases;
  {
    TestStream s;
    s.Length(kRun1, 1).Length(0x2001, 1).Length(kRun3, 1);   // the third 1-bit code collides
    s.HeaderFor("a");
    s.Table();
    const uint64_t bit = s.w.bitCount;
    Tail(s);
    cases.push_back({"two codes end at one node", s.w.bytes, StopCause::kCodeCollision, bit});
  }
  {
    TestStream s;
    s.Length(kRun1, 2);   // code 00; 01, 10 and 11 are no code
    s.HeaderFor("a");
    s.Table();
    const uint64_t bit = s.w.bitCount;
    s.w.Bits(3, 2);
    Tail(s);
    cases.push_back({"a short code that is none", s.w.bytes, StopCause::kNoCode, bit});
  }
  {
    // Codes 0, 10, 110, ..., 1111111110, 11111111110: eleven 1 bits are no code, found
    // past the table's bits.
    TestStream s;
    for (uint32_t length = 1; length <= 11; ++length) s.Length(0x1000 + length - 1, length);
    s.HeaderFor("a");
    s.Table();
    const uint64_t bit = s.w.bitCount;
    s.w.Bits(0x7FF, 11);
    Tail(s);
    cases.push_back({"a long code that is none", s.w.bytes, StopCause::kNoCode, bit});
  }
  {
    TestStream s;
    s.Length(kRun3, 1);
    s.HeaderFor("abc");
    s.Table();
    s.Symbol(kRun3);
    s.Literals("ab");   // the third byte is missing
    cases.push_back({"a stream that ends in a literal run", s.w.bytes, StopCause::kStreamEnded,
                     s.w.bytes.size() * 8});
  }
  {
    // The codes of the long case; 1 bits up to the end of the last byte are the start
    // of the 11-bit code, whose rest is missing.
    TestStream s;
    for (uint32_t length = 1; length <= 11; ++length) s.Length(0x1000 + length - 1, length);
    s.HeaderFor("a");
    s.Table();
    while (s.w.bitCount % 8 != 0) s.w.Bits(1, 1);
    cases.push_back({"a stream that ends in a code", s.w.bytes, StopCause::kStreamEnded,
                     s.w.bytes.size() * 8});
  }
  {
    TestStream s;
    s.Length(kRun3, 1).Length(0x1000, 1);
    s.HeaderFor("abcab");
    s.Table();
    s.Symbol(kRun3);
    s.Literals("abc");
    s.Symbol(0x1000);
    s.w.Bits(4 - 1, 4);   // offset 4, one before the first byte
    const uint64_t bit = s.w.bitCount;
    Tail(s);
    cases.push_back({"an offset before the output", s.w.bytes, StopCause::kOffsetBeforeOutput, bit});
  }
  {
    TestStream s;
    s.Length(kRun3, 1);
    s.HeaderFor("ab");
    s.Table();
    s.Symbol(kRun3);
    const uint64_t bit = s.w.bitCount;
    s.Literals("abc");
    Tail(s);
    cases.push_back({"a literal run past the output", s.w.bytes, StopCause::kLiteralRunPastOutput, bit});
  }
  {
    TestStream s;
    s.Length(kRun1, 1);
    s.HeaderFor("a");
    const uint64_t bit = s.w.bitCount;   // the header read, the table not yet
    s.Table();
    s.Symbol(kRun1);
    s.Literals("a");
    cases.push_back({"no memory for the output", s.w.bytes, StopCause::kNoMemory, bit, true});
  }
  return cases;
}

class FatalStopCause : public CodecTest {
 protected:
  void TearDown() override {
    SetFatalStopHandler(nullptr);
    CodecTest::TearDown();
  }
};

TEST_F(FatalStopCause, HandlerGetsTheCauseAndBitOnBothDecodePaths) {
  SetFatalStopHandler(SayCauseAndBit);
  for (const StopCase& c : Cases()) {
    for (const bool traced : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (traced ? ", traced" : ", by table"));
      const std::string said = std::string("^stopped: ") + StopCauseText(c.cause) + " at bit " +
                               std::to_string(c.bit) + "\\.\n$";
      EXPECT_EXIT(
          {
            if (traced) OpenTrace();
            if (c.noMemory) SetOutputAllocator(NoMemory);
            Decode(c.stream);
          },
          ::testing::ExitedWithCode(1), said);
    }
  }
}

}  // namespace
