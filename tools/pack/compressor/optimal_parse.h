// The packer's optimal parser: the cheapest sequence of literal runs, copies and history
// symbols for a block under given symbol costs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "match_finder.h"
#include "parse_model.h"

struct ParseSettings {
  uint32_t windowPositions = 1u << 16;   // positions per dynamic-programming window (at most 2^20)
  uint32_t allLengthsUpTo = 128;         // above this, a copy is tried at its full length only
  // 1: the whole block. k > 1: only every k-th window, each from an empty history, a
  // sample whose symbol counts price a later pass; its steps are no parse of the block.
  uint32_t windowStride = 1;
};

// The recent copies along a path, newest first as the history symbols number them
// (m = 0 the latest copy): a copy becomes entry 0, the others move down one and the
// sixth drops out, as in the decoder's MatchHistory. Each entry packs the offset (low
// kPairOffsetBits bits), the count class and the offset class; no count is kept, since
// a class without count bits stands for one count and the others are repeated at any
// count they express. ownEntries (0..6) counts the entries made in this block, the
// only ones a history symbol refers to.
struct PathHistory {
  uint32_t entry[kHistorySize];
  uint32_t ownEntries;
};

// A start of a long literal run as the parser's queues keep it: its place in the window
// and its key (RelaxLiteralRuns in optimal_parse.cpp says what the key is).
struct RunStart {
  uint32_t key;
  uint32_t start;
};

// Working memory of the parser, kept between passes so that each pass reuses it.
struct ParseBuffers {
  std::vector<uint32_t> cost;         // cheapest cost to each window position
  std::vector<ParseStep> step;        // and the step that ends that cheapest path there
  std::vector<PathHistory> path;      // the MatchHistory along it
  std::vector<uint8_t> source;        // 1 where steps may start
  std::vector<RunStart> runStarts;    // the rings of the rows of long literal runs, in turn
  size_t expectedSteps = 0;           // room to reserve for a parse: the last one's size
};

// The parse of data[0..length) that costs least under costs, given the matches of
// FindMatches over the same data. History symbols refer only to copies of this parse,
// so the result decodes the same whatever the MatchHistory held before the block.
std::vector<ParseStep> OptimalParse(const uint8_t* data, uint32_t length,
                                    const MatchTable& matches, const SymbolCosts& costs,
                                    const ParseSettings& settings, ParseBuffers& buffers);
