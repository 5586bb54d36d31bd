// The compressor: matches once, then parsing passes whose costs converge.
//
// The first pass parses with rough guessed symbol costs. Each pass then counts the
// symbols its parse uses and prices them for the next pass: the first few passes with
// fractional costs (-log2 of each symbol's share), which move the parse smoothly
// towards its statistics, the later ones with exactly the length-limited code lengths
// the stream would be written with, so that the final parse is cheapest under the code
// it is coded with. The exact stream size of each pass is measured and the smallest
// parse so far is kept, so a pass that does worse (the costs can swing back and forth)
// never costs anything. A run of passes stops when the size has not improved by more
// than a small fraction for `patience` passes, after its most passes, or at a fixed
// point: a parse whose code lengths are the ones it was priced by would only be found
// again. This is the iteration of the best deflate encoders (zopfli's squeeze), applied
// to this format.
//
// On a large block (sampleFromWindows parse windows or more) the first passes parse
// only every sampleStride-th window: on such blocks the early passes serve only to move
// the statistics, which a sample of windows spread over the block gives at a fraction of
// the time (what it costs and saves is measured in bench/pack/README.md, under
// "Experiments"). They are no candidates for the result.
//
// The iteration ends in a local optimum. Where passes are cheap (small blocks), short
// restarts look further: the symbol counts of the best parse are shaken by a fixed
// pseudo-random sequence, priced, and a few passes run from there; the best parse of
// all is kept, so a restart can only help, and the output stays the same for the same
// input. Every parse reuses the one MatchTable of the block.
#include "block_compressor.h"

#include <algorithm>
#include <cassert>

#include "stream_encoder.h"

namespace {

// The best parse so far, kept as its stream (a tenth of the size of its steps on a large
// block) and its symbol counts (for the restarts).
struct BestParse {
  std::vector<uint8_t> stream;
  std::vector<uint64_t> frequencies;
  uint64_t bits = UINT64_MAX;
};

class PassRunner {
 public:
  PassRunner(const uint8_t* data, uint32_t length, const CompressSettings& settings)
      : data_(data), length_(length), settings_(settings),
        matches_(FindMatches(data, length, settings.finder)) {}

  // Runs passes from costs, the first `fractional` of which price their successor by
  // fractional costs; at most maxPasses. Returns the passes run. Tells progress, when
  // given, the passes done after each.
  uint32_t Run(SymbolCosts costs, uint32_t fractional, uint32_t maxPasses, BestParse& best,
               const CompressProgress* progress) {
    std::vector<uint32_t> pricedBy;   // the code lengths that priced this pass, if any
    uint32_t passes = 0, stale = 0;
    // A block of many windows prices its first passes by samples of it.
    const uint32_t windows = length_ / std::max(settings_.parse.windowPositions, 1u);
    const bool sampling = settings_.sampleStride > 1 && windows >= settings_.sampleFromWindows;
    const uint32_t sampled = sampling ? std::min(settings_.sampledPasses, fractional) : 0;
    ParseSettings sample = settings_.parse;
    sample.windowStride = settings_.sampleStride;
    while (passes < maxPasses && stale < settings_.patience) {
      bool byFrequencies = passes < fractional;
      if (passes < sampled) {
        // A sample: it prices the next pass and is no candidate itself.
        std::vector<ParseStep> steps = OptimalParse(data_, length_, matches_, costs, sample, buffers_);
        costs = CostsFromFrequencies(SymbolFrequencies(steps));
        ++passes;
        if (progress) progress->step(progress->context, passes);
        continue;
      }
      std::vector<ParseStep> steps = OptimalParse(data_, length_, matches_, costs, settings_.parse, buffers_);
      std::vector<uint32_t> lengths = StreamCodeLengths(steps);
      uint64_t bits = StreamBits(length_, steps, lengths);
      bool fixedPoint = lengths == pricedBy;
      ++passes;
      std::vector<uint64_t> frequencies = SymbolFrequencies(steps);
      costs = byFrequencies ? CostsFromFrequencies(frequencies) : CostsFromCodeLengths(lengths);
      pricedBy = byFrequencies ? std::vector<uint32_t>() : lengths;
      // Only the passes under whole code lengths can converge; a gain below a small
      // fraction of the stream counts as none.
      bool gain = bits < best.bits && best.bits - bits > bits / settings_.convergedBelow;
      if (!byFrequencies) stale = gain ? 0 : stale + 1;
      if (bits < best.bits) {
        best.bits = bits;
        best.frequencies = std::move(frequencies);
        best.stream = EncodeStream(data_, length_, steps, lengths);
        assert(best.stream.size() == (bits + 7) / 8);   // StreamBits is the stream's size
      }
      if (progress) progress->step(progress->context, passes);
      if (fixedPoint) break;
    }
    return passes;
  }

 private:
  const uint8_t* data_;
  const uint32_t length_;
  const CompressSettings& settings_;
  const MatchTable matches_;
  ParseBuffers buffers_;
};

// The symbol counts of a parse with about a third of them changed, each to between half
// and twice itself, by a linear congruential sequence from seed.
std::vector<uint64_t> ShakenFrequencies(std::vector<uint64_t> frequencies, uint32_t seed) {
  for (uint64_t& f : frequencies) {
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 3 == 0) f = f * ((seed >> 8) % 4 + 1) / 2 + (seed >> 20) % 2;
  }
  return frequencies;
}

constexpr uint32_t kRestartSeed = 12345;

}  // namespace

std::vector<uint8_t> CompressBlock(const uint8_t* data, uint32_t length,
                                   const CompressSettings& settings, CompressReport* report,
                                   const CompressProgress* progress) {
  assert(length <= kMaxOutputLength);
  PassRunner runner(data, length, settings);
  if (progress) progress->step(progress->context, 0);
  BestParse best;
  uint32_t passes = runner.Run(InitialCosts(), settings.fractionalPasses, settings.maxPasses, best,
                               progress);

  uint32_t restarts = 0, seed = kRestartSeed;
  uint64_t restartBudget = settings.restartBytes;
  const uint64_t restartCost = uint64_t{std::max(length, 1u)} * settings.restartPasses;
  while (restarts < settings.maxRestarts && restartCost <= restartBudget) {
    SymbolCosts shaken = CostsFromFrequencies(ShakenFrequencies(best.frequencies, seed));
    seed = seed * 69069u + 1u;
    // Restarts are only run where passes are quick, so they report no progress.
    uint32_t run = runner.Run(shaken, 1, settings.restartPasses, best, nullptr);
    passes += run;
    restartBudget -= uint64_t{std::max(length, 1u)} * run;
    ++restarts;
  }
  if (report) *report = CompressReport{passes, restarts, best.bits};
  return std::move(best.stream);
}
