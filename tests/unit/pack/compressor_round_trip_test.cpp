// The compressor against the installer's own decoder: every stream decodes to its
// original, also after other blocks have filled the MatchHistory, and the parse refers
// only to copies of its own block.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "block_archive.h"
#include "block_compressor.h"
#include "stream_check.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Text with the repetition of real prose: words drawn from a small vocabulary.
Bytes SomeText(size_t n, uint32_t seed) {
  static const char* words[] = {"the",   "installer", "copies", "every", "file",  "into",
                                "one",   "folder",    "with",   "its",   "date",  "and",
                                "size",  "header",    "block",  "of",    "a",     "stream"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < n) {
    text += words[random() % (sizeof words / sizeof *words)];
    text += random() % 9 == 0 ? ".\n" : " ";
  }
  text.resize(n);
  return Bytes(text.begin(), text.end());
}

// Records at a fixed stride whose fields change: copies at repeated offsets.
Bytes Records(size_t count) {
  std::string text;
  for (size_t k = 0; k < count; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "{id=%05zu, flags=0x%02zx, name=\"ITEM\"},\n", k * 7, k % 5);
    text += line;
  }
  return Bytes(text.begin(), text.end());
}

// The start of this test program: machine code, tables, zero padding.
Bytes ThisExecutable(size_t n) {
  Bytes bytes(n);
  FILE* file = std::fopen("/proc/self/exe", "rb");
  if (!file) return {};
  bytes.resize(std::fread(bytes.data(), 1, n, file));
  std::fclose(file);
  return bytes;
}

// A random stretch repeated after more than 262128 other bytes: a copy from the
// farthest offset class.
Bytes FarRepeat() {
  Bytes head = RandomBytes(3000, 11);
  Bytes bytes = head;
  Bytes middle = RandomBytes(263000, 12);
  bytes.insert(bytes.end(), middle.begin(), middle.end());
  bytes.insert(bytes.end(), head.begin(), head.end());
  return bytes;
}

Bytes Archive(const std::vector<PackFile>& files) {
  std::string error;
  Bytes archive = BuildArchive(files, &error);
  EXPECT_FALSE(archive.empty()) << error;
  return archive;
}

Bytes Compress(const Bytes& data) {
  return CompressBlock(data.data(), static_cast<uint32_t>(data.size()), CompressSettings{});
}

struct Sample {
  const char* name;
  Bytes data;
};

std::vector<Sample> Samples() {
  std::vector<PackFile> many;
  for (int k = 0; k < 150; ++k)
    many.push_back({"FILE" + std::to_string(k) + ".TXT", 10785u + k % 28, SomeText(k * 13 % 700, k)});
  std::string longRun(5000, 'a');
  return {
      {"empty", {}},
      {"one byte", {'x'}},
      {"two equal bytes", {'x', 'x'}},
      {"all zero", Bytes(100000, 0)},
      {"run of one letter", Bytes(longRun.begin(), longRun.end())},
      {"random", RandomBytes(20000, 1)},
      {"text", SomeText(30000, 2)},
      {"records", Records(800)},
      {"executable", ThisExecutable(48 * 1024)},
      {"far repeat", FarRepeat()},
      {"archive without files", Archive({})},
      {"archive of one empty file", Archive({{"EMPTY.TXT", 10785, {}}})},
      {"archive of one file", Archive({{"README.TXT", 10785, SomeText(5000, 3)}})},
      {"archive of many files", Archive(many)},
  };
}

TEST(CompressorRoundTrip, EveryStreamDecodesToItsOriginal) {
  std::vector<Sample> samples = Samples();
  std::vector<Bytes> streams, originals;
  for (const Sample& sample : samples) {
    streams.push_back(Compress(sample.data));
    originals.push_back(sample.data);
  }
  // Decoded in order and then again, so each stream also meets the history that the
  // other samples left behind.
  std::string error;
  EXPECT_TRUE(StreamsDecodeToOriginals(streams, originals, &error)) << error;
  for (size_t k = 0; k < samples.size(); ++k) {
    std::vector<Bytes> one = {streams[k]}, original = {originals[k]};
    EXPECT_TRUE(StreamsDecodeToOriginals(one, original, &error)) << samples[k].name << ": " << error;
  }
}

TEST(CompressorRoundTrip, SmallWindowsAndShortLongMatches) {
  // Windows of 64 positions and long matches from 40 bytes on: copies and runs cross
  // window ends and long matches end where a window does.
  CompressSettings settings;
  settings.parse.windowPositions = 64;
  settings.finder.niceLength = 40;
  std::vector<Bytes> streams, originals;
  // A run of zeros whose long match starts at the last position of the first window.
  Bytes runAtWindowEnd = RandomBytes(62, 9);
  for (uint8_t& b : runAtWindowEnd) b |= 1;
  runAtWindowEnd.resize(300, 0);
  std::vector<Sample> samples = Samples();
  samples.push_back({"run at a window's end", runAtWindowEnd});
  for (const Sample& sample : samples) {
    if (sample.data.size() > 50000) continue;
    originals.push_back(sample.data);
    streams.push_back(CompressBlock(sample.data.data(), static_cast<uint32_t>(sample.data.size()), settings));
  }
  std::string error;
  EXPECT_TRUE(StreamsDecodeToOriginals(streams, originals, &error)) << error;
}

// Long matches from 3 to 12 bytes on: a recent copy whose class stands for one count is
// repeated only where that whole count matches, even where a shorter match counts as long.
TEST(CompressorRoundTrip, LongMatchesShorterThanACountClass) {
  std::vector<Bytes> streams, originals;
  for (uint32_t nice : {3u, 5u, 8u, 12u}) {
    CompressSettings settings;
    settings.finder.niceLength = nice;
    for (const Bytes& data : {Records(300), SomeText(8000, 3)}) {
      originals.push_back(data);
      streams.push_back(CompressBlock(data.data(), static_cast<uint32_t>(data.size()), settings));
    }
  }
  std::string error;
  EXPECT_TRUE(StreamsDecodeToOriginals(streams, originals, &error)) << error;
}

TEST(CompressorRoundTrip, CompressesWhatRepeats) {
  struct Case {
    Bytes data;
    double atMost;   // stream bytes per input byte
  };
  const Case cases[] = {
      {Bytes(100000, 0), 0.001},
      {SomeText(30000, 2), 0.45},
      {Records(800), 0.15},
      {RandomBytes(20000, 1), 1.01},   // random data grows only by the header and tables
  };
  for (const Case& c : cases) EXPECT_LE(Compress(c.data).size(), c.atMost * c.data.size());
}

TEST(CompressorRoundTrip, SameInputSameBytes) {
  Bytes text = SomeText(20000, 5);
  EXPECT_EQ(Compress(text), Compress(text));
}

TEST(CompressorRoundTrip, ParseRefersOnlyToCopiesOfItsOwnBlock) {
  for (const Bytes& data : {Records(400), SomeText(20000, 6), ThisExecutable(32 * 1024)}) {
    CompressSettings settings;
    MatchTable matches = FindMatches(data.data(), static_cast<uint32_t>(data.size()), settings.finder);
    ParseBuffers buffers;
    std::vector<ParseStep> steps = OptimalParse(data.data(), static_cast<uint32_t>(data.size()), matches,
                                                InitialCosts(), settings.parse, buffers);
    uint32_t copies = 0, historySteps = 0, covered = 0;
    for (const ParseStep& step : steps) {
      covered += step.count;
      if (step.kind == StepKind::HistoryRelative || step.kind == StepKind::HistoryRepeat) {
        EXPECT_LT(step.index, copies);
        ++historySteps;
      }
      if (step.kind != StepKind::LiteralRun) ++copies;
    }
    EXPECT_EQ(covered, data.size());
    EXPECT_GT(historySteps, 0u);   // the history symbols are used where they pay
  }
}

// A sampled parse covers every k-th window and nothing else, and each of its windows
// refers only to its own copies.
TEST(CompressorRoundTrip, SampledParseCoversEveryKthWindowFromItsOwnCopies) {
  const Bytes data = SomeText(20000, 8);
  for (uint32_t stride : {2u, 3u, 7u}) {
    ParseSettings settings;
    settings.windowPositions = 1000;
    settings.windowStride = stride;
    MatchTable matches = FindMatches(data.data(), static_cast<uint32_t>(data.size()), MatchFinderSettings{});
    ParseBuffers buffers;
    std::vector<ParseStep> steps = OptimalParse(data.data(), static_cast<uint32_t>(data.size()), matches,
                                                InitialCosts(), settings, buffers);
    uint32_t window = 0, covered = 0, copies = 0, windows = 0;
    for (const ParseStep& step : steps) {
      if (covered == 0) ++windows;
      covered += step.count;
      if (step.kind == StepKind::HistoryRelative || step.kind == StepKind::HistoryRepeat) {
        ASSERT_LT(step.index, copies) << "stride " << stride << ", window " << window;
      }
      if (step.kind != StepKind::LiteralRun) ++copies;
      ASSERT_LE(covered, settings.windowPositions) << "a step crosses a window's end";
      if (covered == settings.windowPositions) {
        window += stride;
        covered = copies = 0;
      }
    }
    EXPECT_EQ(windows, (20u + stride - 1) / stride) << "stride " << stride;
  }
}

}  // namespace
