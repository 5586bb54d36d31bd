// Test support for the block codec: a writer of whole streams (header, code-length
// table with canonical codes computed here from the format, symbols by value), and a
// fixture that runs each test in a fresh scratch folder (where the diagnostic files
// land) with a fresh Decoder of its own, as a new process has it.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "codec/bit_reader.h"
#include "codec/codec.h"
#include "codec/decode_block.h"
#include "codec/decoder.h"
#include "codec/decoder_trace.h"
#include "format/output_checksum.h"
#include "format/stream_format.h"
#include "support/allocation_seams.h"
#include "format/stream_bit_writer.h"
#include "support/scratch_folder.h"

// A FatalStop: exit status 1 with nothing shown. A sanitizer report also ends the
// process with status 1, but writes to stderr, so the empty stderr tells them apart.
#define EXPECT_FATAL_STOP(statement) \
  EXPECT_EXIT(statement, ::testing::ExitedWithCode(1), "^$")

// The canonical position of a symbol value (leaf flag or not).
inline uint32_t TestSymbolIndex(uint32_t value) {
  uint32_t low = value & 0xF;
  if (value & kCopyClassGroup) return 15 * ((value >> 4) & 0xF) + low;
  if (value & kLiteralRunGroup) return 240 + low;
  if (value & kHistoryRelativeGroup) return 248 + low;
  return 254 + low;
}

// A stream written field by field. Set the lengths with Length(), then Header() and
// Table(), then the symbols and their extra bits through Symbol() and w.
struct TestStream {
  StreamBitWriter w;
  uint32_t lengths[260];
  uint32_t codes[260] = {};

  TestStream() { std::fill(std::begin(lengths), std::end(lengths), 16u); }

  TestStream& Length(uint32_t value, uint32_t length) {
    lengths[TestSymbolIndex(value)] = length;
    return *this;
  }

  void Header(uint32_t checksum, uint32_t outputLength) {
    w.Bits(checksum, 32);
    w.Number(outputLength);
  }
  // The header of an expected output: its checksum and length.
  void HeaderFor(const std::string& output) {
    Header(OutputChecksumOf(reinterpret_cast<const uint8_t*>(output.data()),
                           static_cast<uint32_t>(output.size())),
           static_cast<uint32_t>(output.size()));
  }

  // The code-length table (each column gives the rows up to its last present one; 15
  // rows cannot be said, so that column gives all 16) and the canonical codes.
  void Table() {
    for (uint32_t go = 0; go < 15; ++go) {
      uint32_t rows = 0;
      for (uint32_t ga = 0; ga < 16; ++ga)
        if (lengths[15 * ga + go] != 16) rows = ga + 1;
      if (rows == 15) rows = 16;
      w.Bits(rows == 16 ? 15 : rows, 4);
      for (uint32_t ga = 0; ga < rows; ++ga) w.LengthNibble(lengths[15 * ga + go]);
    }
    for (uint32_t i = 240; i < 260; ++i) w.LengthNibble(lengths[i]);
    uint32_t code = 0;
    for (uint32_t length = 1; length <= 15; ++length) {
      for (uint32_t i = 0; i < 260; ++i)
        if (lengths[i] == length) codes[i] = code++;
      code *= 2;
    }
  }

  void Symbol(uint32_t value) {
    uint32_t i = TestSymbolIndex(value);
    w.Bits(codes[i], lengths[i]);
  }
  void Literals(const std::string& bytes) {
    for (unsigned char c : bytes) w.Bits(c, 8);
  }
};

class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = NewScratchFolder("codec");
    ASSERT_FALSE(scratch_.empty());
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
  }
  void TearDown() override {
    if (d.trace.sink) std::fclose(d.trace.sink);
    SetDecoderTraceSink(d, nullptr);
    SetOutputAllocator(nullptr);
    std::filesystem::current_path(oldCwd_);
    std::filesystem::remove_all(scratch_);
  }

  // Points the BitReader at bytes (kept by the fixture) and empties it.
  void Start(const std::vector<uint8_t>& bytes) {
    kept_.push_back(bytes);
    SetDecoderStream(d, kept_.back().data(), static_cast<uint32_t>(kept_.back().size()));
    StartBitReader(d.bitReader);
  }

  // Decodes bytes as the stream; returns whether a buffer came back, its bytes in *out.
  bool Decode(const std::vector<uint8_t>& stream, std::string* out = nullptr) {
    kept_.push_back(stream);
    SetDecoderStream(d, kept_.back().data(), static_cast<uint32_t>(kept_.back().size()));
    uint32_t length = 12345;
    uint8_t* buffer = DecodeBlock(d, &length);
    if (out) out->assign(reinterpret_cast<char*>(buffer), buffer ? length : 0);
    std::free(buffer);
    return buffer != nullptr;
  }

  // Opens "dekom.tmp" as the trace sink (append, as the extraction does).
  void OpenTrace() { SetDecoderTraceSink(d, std::fopen("dekom.tmp", "a")); }
  void CloseTrace() {
    std::fclose(d.trace.sink);
    SetDecoderTraceSink(d, nullptr);
  }

  static std::string FileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The decoder under test (on the heap: the trace's buffer makes it large).
  std::unique_ptr<Decoder> decoder_ = std::make_unique<Decoder>();
  Decoder& d = *decoder_;
  std::filesystem::path scratch_;
  std::filesystem::path oldCwd_;
  std::vector<std::vector<uint8_t>> kept_;
};
