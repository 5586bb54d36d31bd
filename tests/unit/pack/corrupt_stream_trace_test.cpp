// The diagnostic files of a corrupt stream: `vq3kpack unpack --diagnostics` (the built
// tool, with its own end of a corrupt stream) leaves the same three files, trace up to
// the stop included, as the installer's decoder does on the same stream.
#include <unistd.h>

#include <memory>

#include "codec/codec.h"
#include "codec/decoder.h"
#include "codec/match_history.h"
#include "format/output_checksum.h"
#include "format/stream_format.h"
#include "codec/codec_test_support.h"
#include "pack/pack_tool.h"
#include "payload_input.h"
#include "support/archive_stream.h"

namespace {

constexpr uint32_t kRun1 = 0x2000;   // literal run of 1 byte
constexpr uint32_t kRun3 = 0x2002;   // of 3 bytes
uint32_t CopyClass(uint32_t ga, uint32_t go) { return 0x1000 + 16 * ga + go; }

// A stream whose alphabet is these symbols, each with a code of codeLength bits, and
// whose header announces this output; the table is written, the symbols follow.
TestStream StreamFor(const std::string& output, std::initializer_list<uint32_t> symbols,
                     uint32_t codeLength = 4) {
  TestStream s;
  for (uint32_t v : symbols) s.Length(v, codeLength);
  s.HeaderFor(output);
  s.Table();
  return s;
}

// A corrupt stream and where the decoder stops on it: the bit its message names.
struct CorruptStream {
  std::vector<uint8_t> bytes;
  uint64_t bit;
};

CorruptStream ShortStream() {
  std::vector<uint8_t> stream = LiteralStream({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'});
  stream.pop_back();   // the last literal's bits are missing
  return {stream, stream.size() * 8};   // where the stream ends
}

CorruptStream OffsetBeforeTheStart() {
  TestStream s = StreamFor("abcab", {kRun3, CopyClass(0, 0)});
  s.Symbol(kRun3);
  s.Literals("abc");
  s.Symbol(CopyClass(0, 0));
  s.w.Bits(4 - 1, 4);   // offset 4, one before the first byte
  return {s.w.bytes, s.w.bitCount};   // after the offset's bits
}

CorruptStream LiteralRunPastTheEnd() {
  TestStream s = StreamFor("ab", {kRun3});
  s.Symbol(kRun3);
  const uint64_t bit = s.w.bitCount;   // after the run's code, before its bytes
  s.Literals("abc");
  return {s.w.bytes, bit};
}

CorruptStream SymbolWithNoCode() {
  TestStream s = StreamFor("a", {kRun1}, 2);   // code 00; 01, 10 and 11 are no code
  const uint64_t bit = s.w.bitCount;            // where the symbol's code begins
  s.w.Bits(3, 2);
  return {s.w.bytes, bit};
}

CorruptStream CodeCollision() {
  // Four codes of length 1: the third ends where the first did.
  TestStream s = StreamFor("a", {kRun1, 0x2001, 0x2002, 0x2003}, 1);
  const uint64_t bit = s.w.bitCount;   // after the code-length table
  s.w.Bits(0, 8);
  return {s.w.bytes, bit};
}

// Not a stop: a copy longer than the output has left makes the block yield nothing.
CorruptStream CopyPastTheEnd() {
  TestStream s = StreamFor("abab", {0x2001, CopyClass(1, 0)});
  s.Symbol(0x2001);
  s.Literals("ab");
  s.Symbol(CopyClass(1, 0));   // count 3 where 2 bytes are left
  s.w.Bits(2 - 1, 4);          // offset 2
  return {s.w.bytes, 0};
}

class CorruptStreamTrace : public PackToolTest {
 protected:
  // Decodes stream as the installer's extraction does, in a fresh codec state with
  // folder as the current one, and ends the process: status 0 for a decoded block, 2
  // for a refused one, or the decoder's own stop.
  static void DecodeAsTheInstallerDoes(const std::filesystem::path& folder,
                                       const std::vector<uint8_t>& stream) {
    if (chdir(folder.c_str()) != 0) std::_Exit(127);
    const std::unique_ptr<Decoder> decoder = std::make_unique<Decoder>();
    uint32_t length = 0;
    uint8_t* decoded =
        DecodeWithTrace(*decoder, stream.data(), static_cast<uint32_t>(stream.size()), &length);
    std::_Exit(decoded ? 0 : 2);
  }
};

TEST_F(CorruptStreamTrace, ToolLeavesTheInstallersDiagnosticFiles) {
  struct Case {
    const char* what;
    CorruptStream corrupt;
    const char* cause;        // the cause the tool names for a FatalStop; nullptr when the
                              // decoder refuses the block instead
    const char* traceEnd;     // the last trace text, or nullptr
  };
  const Case cases[] = {
      {"a short stream", ShortStream(), "the stream ends early", nullptr},
      {"an offset before the start", OffsetBeforeTheStart(), "an offset before the output",
       "For stor offset bakover: underflyt i buffer"},
      {"a literal run past the end", LiteralRunPastTheEnd(), "a literal run past the output length",
       "DirekteKode   #3\n"},
      {"a symbol with no code", SymbolWithNoCode(), "bits that are no code", nullptr},
      {"a code collision", CodeCollision(), "code collision", nullptr},
      {"a copy past the end", CopyPastTheEnd(), nullptr, "offset=2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t>& stream = c.corrupt.bytes;
    const bool stops = c.cause != nullptr;
    const std::filesystem::path installer = dir_ / "installer";
    std::filesystem::remove_all(installer);
    std::filesystem::create_directory(installer);
    for (const char* name : kDiagnosticFileNames) std::filesystem::remove(dir_ / name);
    EXPECT_EXIT(DecodeAsTheInstallerDoes(installer, stream), ::testing::ExitedWithCode(stops ? 1 : 2), "");

    const std::vector<uint8_t> block = PayloadBlockOf(stream);
    Write("corrupt.blk", std::string(block.begin(), block.end()));
    ToolRun run = Run({"unpack", "--diagnostics", "--out", "u", "corrupt.blk"});
    EXPECT_EQ(run.status, 1) << run;
    // The one file given is block 0.
    const std::string said = stops ? std::string("vq3kpack: corrupt.blk: the stream is corrupt: ") + c.cause +
                                         " at bit " + GroupedDecimal(c.corrupt.bit) + " of block 0 ("
                                   : std::string("the decoder refused the stream");
    EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run;

    const std::string trace = Read("installer/dekom.tmp");
    if (c.traceEnd) {
      const std::string end = c.traceEnd;
      ASSERT_GE(trace.size(), end.size()) << trace;
      EXPECT_EQ(trace.substr(trace.size() - end.size()), end);
    }
    EXPECT_FALSE(trace.empty());
    for (const char* name : kDiagnosticFileNames)
      EXPECT_EQ(Read(name), Read(std::string("installer/") + name)) << name << "\n" << run;
  }
}

}  // namespace
