// The compressor: matches once, then parsing passes whose costs converge.
//
// The first pass parses with rough guessed symbol costs. Each pass then counts the
// symbols its parse uses, derives the length-limited code lengths the stream would be
// written with, and hands exactly those lengths to the next pass as its costs: a parse
// that is cheapest under the code it will be coded with. The exact stream size of each
// pass is measured and the smallest parse so far is kept, so a pass that does worse
// (the costs can swing back and forth) never costs anything; the passes stop when the
// size has not improved for `patience` passes, or after maxPasses. This is the
// iteration of the best deflate encoders (zopfli's squeeze), applied to this format.
#include "block_compressor.h"

#include "stream_encoder.h"

std::vector<uint8_t> CompressBlock(const uint8_t* data, uint32_t length,
                                   const CompressSettings& settings, CompressReport* report) {
  MatchTable matches = FindMatches(data, length, settings.finder);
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
    ++passes;
    if (bits < bestBits) {
      bestBits = bits;
      bestSteps = std::move(steps);
      bestLengths = lengths;
      stale = 0;
    } else {
      ++stale;
    }
    costs = CostsFromCodeLengths(lengths);
  }
  if (report) *report = CompressReport{passes, bestBits};
  return EncodeStream(data, length, bestSteps, bestLengths);
}
