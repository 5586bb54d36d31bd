// The parser's literal runs against a plain search. Data in which no pair of bytes comes
// twice hold no copy, so their cheapest parse is the cheapest split of each window into
// literal runs, which a quadratic dynamic program finds from the run costs of the
// format. The parser finds it by other means (queues of run starts per row of long-run
// lengths, brought up to date only where a long run could win, and short runs tried
// only where one could), so the two are set side by side for windows in which every
// row slides, in which some rows reach back past the window's start, and under symbol
// costs that favour short runs, long runs or neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "block_compressor.h"
#include "match_finder.h"
#include "optimal_parse.h"

namespace {

using Bytes = std::vector<uint8_t>;

// n bytes in which no pair of neighbours occurs twice.
Bytes NoRepeatedPair(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<bool> used(1u << 16, false);
  Bytes bytes{static_cast<uint8_t>(random())};
  while (bytes.size() < n) {
    const uint32_t previous = bytes.back();
    uint32_t next = random() % 256;
    while (used[previous << 8 | next]) next = (next + 1) % 256;
    used[previous << 8 | next] = true;
    bytes.push_back(static_cast<uint8_t>(next));
  }
  return bytes;
}

// Copies dear; the run symbols (1 to 7 bytes, then the long run) as given, in bits.
SymbolCosts RunCosts(const uint32_t* runBits) {
  SymbolCosts costs;
  std::fill(std::begin(costs.symbol), std::end(costs.symbol), kMaxCodeLength * kCostScale);
  for (uint32_t k = 0; k < kLiteralRunSymbolCount; ++k)
    costs.symbol[kLiteralRunFirst + k] = runBits[k] * kCostScale;
  return costs;
}

uint64_t RunCost(const SymbolCosts& costs, uint32_t count) {
  const uint32_t symbol = kLiteralRunFirst + std::min(count, kLongLiteralRunIndex + 1) - 1;
  return costs.symbol[symbol] + uint64_t{count} * kLiteralByteCost +
         LiteralRunExtraBits(count) * kCostScale;
}

// The least cost of splitting `length` bytes into literal runs, every split tried.
uint64_t CheapestSplit(const SymbolCosts& costs, uint32_t length) {
  std::vector<uint64_t> best(length + 1, UINT64_MAX);
  best[0] = 0;
  for (uint32_t end = 1; end <= length; ++end)
    for (uint32_t start = 0; start < end; ++start)
      best[end] = std::min(best[end], best[start] + RunCost(costs, end - start));
  return best[length];
}

struct RunCase {
  const char* name;
  uint32_t window;
  uint32_t length;
  uint32_t runBits[kLiteralRunSymbolCount];
};

TEST(OptimalParseRuns, CheapestSplitIntoLiteralRuns) {
  const RunCase cases[] = {
      // 64 positions: runs of 8 to 27 bytes slide, 28 and up see the whole window.
      {"windows of 64, even symbols", 64, 3000, {4, 4, 4, 4, 4, 4, 4, 4}},
      // 300: up to 283 bytes slide; 284 and up see the whole window.
      {"windows of 300, short runs dear", 300, 4000, {15, 15, 15, 15, 15, 15, 15, 1}},
      // 5000: up to 4379 bytes slide, the longer ones see the whole window.
      {"windows of 5000, long runs dear", 5000, 12000, {1, 2, 3, 3, 4, 5, 6, 15}},
      {"one window, mixed symbols", 1u << 16, 6000, {2, 9, 3, 12, 5, 1, 7, 6}},
      // A window 7 bytes longer than the longest run of a row, short runs cheap: the
      // cheapest split takes the row's longest run, from the very start it can reach.
      {"the longest run of 8 to 11", 11 + 7, 2000, {1, 1, 1, 1, 1, 1, 1, 15}},
      {"the longest run of 28 to 283", 283 + 7, 3000, {1, 1, 1, 1, 1, 1, 1, 15}},
      {"the longest run of 284 to 4379", 4379 + 7, 9000, {1, 1, 1, 1, 1, 1, 1, 15}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes data = NoRepeatedPair(c.length, c.window);
    const MatchTable matches = FindMatches(data.data(), c.length, MatchFinderSettings{});
    const SymbolCosts costs = RunCosts(c.runBits);
    ParseSettings settings;
    settings.windowPositions = c.window;
    ParseBuffers buffers;
    // Twice with the same buffers: what a parse leaves in them must not change the next.
    for (int pass = 0; pass < 2; ++pass) {
      const std::vector<ParseStep> steps = OptimalParse(data.data(), c.length, matches, costs, settings, buffers);
      uint64_t parsed = 0, covered = 0;
      for (const ParseStep& step : steps) {
        ASSERT_EQ(step.kind, StepKind::LiteralRun) << "a copy where no pair repeats";
        parsed += RunCost(costs, static_cast<uint32_t>(step.count));
        covered += step.count;
      }
      ASSERT_EQ(covered, c.length);
      uint64_t cheapest = 0;
      for (uint32_t begin = 0; begin < c.length; begin += c.window)
        cheapest += CheapestSplit(costs, std::min(c.window, c.length - begin));
      EXPECT_EQ(parsed, cheapest) << "pass " << pass;
    }
  }
}

// Many windows just past a row's reach, under symbol costs drawn at random: where runs
// of a row's longest length are cheapest, from the furthest start the row can reach.
TEST(OptimalParseRuns, CheapestSplitUnderRandomSymbolCosts) {
  std::mt19937 random(7);
  for (uint32_t window : {13u, 18u, 25u, 31u, 40u, 290u, 300u, 571u}) {
    const Bytes data = NoRepeatedPair(4 * window + 5, window);
    const uint32_t length = static_cast<uint32_t>(data.size());
    const MatchTable matches = FindMatches(data.data(), length, MatchFinderSettings{});
    ParseSettings settings;
    settings.windowPositions = window;
    ParseBuffers buffers;
    for (int draw = 0; draw < 40; ++draw) {
      uint32_t runBits[kLiteralRunSymbolCount];
      for (uint32_t& bits : runBits) bits = 1 + random() % kMaxCodeLength;
      const SymbolCosts costs = RunCosts(runBits);
      uint64_t parsed = 0, cheapest = 0;
      for (const ParseStep& step : OptimalParse(data.data(), length, matches, costs, settings, buffers))
        parsed += RunCost(costs, static_cast<uint32_t>(step.count));
      for (uint32_t begin = 0; begin < length; begin += window)
        cheapest += CheapestSplit(costs, std::min(window, length - begin));
      ASSERT_EQ(parsed, cheapest) << "windows of " << window << ", draw " << draw;
    }
  }
}

// Text with the repetition of real prose, records at a fixed stride, bytes that do not
// compress and a run of zeros: a block where copies, repeats and runs of every length
// compete, made the same way on every machine.
Bytes MixedBlock() {
  static const char* words[] = {"the", "installer", "copies", "every", "file", "into", "one",
                                "folder", "with", "its", "date", "and", "size", "header"};
  std::mt19937 random(3);
  std::string text;
  while (text.size() < 40000) {
    text += words[random() % (sizeof words / sizeof *words)];
    text += random() % 9 == 0 ? ".\n" : " ";
  }
  for (int k = 0; k < 600; ++k)
    text += "{id=" + std::to_string(k * 7) + ", flags=" + std::to_string(k % 5) + ", name=\"ITEM\"},\n";
  Bytes bytes(text.begin(), text.end());
  for (int k = 0; k < 3000; ++k) bytes.push_back(static_cast<uint8_t>(random()));
  bytes.insert(bytes.end(), 2000, 0);
  bytes.insert(bytes.end(), text.begin(), text.begin() + 5000);
  return bytes;
}

uint64_t Fnv1a(const Bytes& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// The parse is where the packer spends its time, and making it faster must not change
// what it chooses: the stream of this block is pinned. A change that alters it on
// purpose (a better parse) updates the figures here, with the corpus sizes of bench/pack
// to show that no block grew.
TEST(OptimalParseRuns, StreamOfAMixedBlockIsPinned) {
  const Bytes data = MixedBlock();
  const Bytes stream = CompressBlock(data.data(), static_cast<uint32_t>(data.size()), CompressSettings{});
  EXPECT_EQ(stream.size(), 10717u);
  EXPECT_EQ(Fnv1a(stream), 13778642989530454923ull);
}

}  // namespace
