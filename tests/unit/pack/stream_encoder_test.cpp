// The stream writer at the edges of the format's classes: a parse spelled out by hand,
// with every count class and offset class at both its ends, literal runs at the edges
// of the NumberCode rows, and history symbols of classes with and without count bits.
// The installer's decoder reads it back to the bytes, and the bits it takes are exactly
// those the packer prices the parse at (StreamBits), so cost model and writer agree.
#include <gtest/gtest.h>

#include <random>

#include "codec/bit_reader.h"
#include "codec/codec_test_support.h"
#include "stream_encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A parse and the bytes it stands for, built step by step.
struct SpelledParse {
  Bytes data;
  std::vector<ParseStep> steps;
  std::mt19937 random{7};

  void Run(uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) data.push_back(static_cast<uint8_t>(random()));
    steps.push_back(ParseStep{StepKind::LiteralRun, 0, 0, 0, n, 0});
  }
  // A copy by its copy-class symbol, or (kind) by a history symbol m of that class.
  void Copy(uint32_t count, uint32_t offset, StepKind kind = StepKind::Copy, uint32_t m = 0) {
    for (uint32_t k = 0; k < count; ++k) data.push_back(data[data.size() - offset]);
    steps.push_back(ParseStep{kind, m, CountClassOf(count), OffsetClassOf(offset), count, offset});
  }
};

SpelledParse EdgesOfEveryClass() {
  SpelledParse p;
  // Enough bytes for the largest offset; its length takes the NumberCode's 24-bit row.
  p.Run(kMaxOffset + 100);
  const uint32_t offsets[] = {1,   16,  17,     48,     49,     112,
                              113, 240, 262128, 262129, 524272};
  for (uint32_t offset : offsets) p.Copy(13, offset);
  const uint32_t counts[] = {2,   12,  13,  16,  17,        32,        33,        64,
                             65,  128, 129, 132, 133,       148,       149,       129 + 275,
                             129 + 276, 129 + 4371, 129 + 4372};
  for (size_t k = 0; k < std::size(counts); ++k) p.Copy(counts[k], offsets[k % std::size(offsets)]);
  for (uint32_t run : {1u, 7u, 8u, 11u, 12u, 27u, 28u, 283u, 284u, 4379u, 4380u}) p.Run(run);

  // History symbols. A class with count bits: its relative takes a fresh count and
  // offset of the class, its repeat a fresh count at the entry's offset.
  p.Copy(20, 100);
  p.Copy(25, 60, StepKind::HistoryRelative, 0);
  p.Copy(30, 100, StepKind::HistoryRepeat, 1);
  // A class of one count repeats it; the last class repeats with a fresh NumberCode.
  p.Copy(5, 7);
  p.Copy(5, 7, StepKind::HistoryRepeat, 0);
  p.Copy(200, 3);
  p.Run(1);
  p.Copy(129 + 20, 3, StepKind::HistoryRepeat, 0);
  return p;
}

class StreamEncoderTest : public CodecTest {};

TEST_F(StreamEncoderTest, EveryClassEdgeDecodesInTheBitsItIsPricedAt) {
  const SpelledParse p = EdgesOfEveryClass();
  const uint32_t length = static_cast<uint32_t>(p.data.size());
  const std::vector<uint32_t> lengths = StreamCodeLengths(p.steps);
  const Bytes stream = EncodeStream(p.data.data(), length, p.steps, lengths);

  std::string decoded;
  ASSERT_TRUE(Decode(stream, &decoded));
  ASSERT_EQ(decoded.size(), p.data.size());
  size_t first = 0;
  while (first < decoded.size() && uint8_t(decoded[first]) == p.data[first]) ++first;
  EXPECT_EQ(first, p.data.size()) << "first wrong byte";
  // The decoder has loaded every byte and holds only the padding.
  EXPECT_EQ(d.bitReader.indKompr, d.bitReader.lenKompr);
  EXPECT_EQ(uint64_t{d.bitReader.lenKompr} * 8 - d.bitReader.antBitIPre,
            StreamBits(length, p.steps, lengths));
}

}  // namespace
