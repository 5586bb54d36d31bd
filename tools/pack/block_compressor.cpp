// The compressor: matches once, then parsing passes whose costs converge.
//
// The first pass parses with rough guessed symbol costs. Each pass then counts the
// symbols its parse uses and prices them for the next pass: the first few passes with
// fractional costs (-log2 of each symbol's share), which move the parse smoothly
// towards its statistics, the later ones with exactly the length-limited code lengths
// the stream would be written with, so that the final parse is cheapest under the code
// it is coded with. The exact stream size of each
// pass is measured and the smallest parse so far is kept, so a pass that does worse
// (the costs can swing back and forth) never costs anything; the passes stop when the
// size has not improved by more than a small fraction for `patience` passes, or after
// maxPasses. This is the
// iteration of the best deflate encoders (zopfli's squeeze), applied to this format.
#include "block_compressor.h"

#include "stream_encoder.h"

std::vector<uint8_t> CompressBlock(const uint8_t* data, uint32_t length,
                                   const CompressSettings& settings, CompressReport* report,
                                   const CompressProgress* progress) {
  MatchTable matches = FindMatches(data, length, settings.finder);
  if (progress) progress->step(progress->context, 0);
  SymbolCosts costs = InitialCosts();
  ParseBuffers buffers;

  std::vector<ParseStep> bestSteps;
  std::vector<uint32_t> bestLengths;
  uint64_t bestBits = UINT64_MAX;
  uint32_t passes = 0, stale = 0;
  while (passes < settings.maxPasses && stale < settings.patience) {
    std::vector<ParseStep> steps = OptimalParse(data, length, matches, costs, settings.parse, buffers);
    std::vector<uint32_t> lengths = StreamCodeLengths(steps);
    uint64_t bits = StreamBits(length, steps, lengths);
    bool fractional = passes < settings.fractionalPasses;
    ++passes;
    costs = fractional ? CostsFromFrequencies(SymbolFrequencies(steps)) : CostsFromCodeLengths(lengths);
    // Only the passes under whole code lengths can converge; a gain below a small
    // fraction of the stream counts as none.
    bool gain = bits < bestBits && bestBits - bits > bits / settings.convergedBelow;
    if (!fractional) stale = gain ? 0 : stale + 1;
    if (bits < bestBits) {
      bestBits = bits;
      bestSteps = std::move(steps);
      bestLengths = std::move(lengths);
    }
    if (progress) progress->step(progress->context, passes);
  }
  if (report) *report = CompressReport{passes, bestBits};
  return EncodeStream(data, length, bestSteps, bestLengths);
}
