// Compresses one block into a stream of the installer's format.
#pragma once
#include <cstdint>
#include <vector>

#include "match_finder.h"
#include "optimal_parse.h"

struct CompressSettings {
  MatchFinderSettings finder;
  ParseSettings parse;
  uint32_t maxPasses = 12;        // parse passes at most
  uint32_t fractionalPasses = 4;  // passes whose successors get fractional costs
  uint32_t patience = 2;          // passes without a real gain before stopping
  uint32_t convergedBelow = 10000;   // a gain below 1/this of the stream is no real gain
  // On a block of at least sampleFromWindows parse windows, the first sampledPasses
  // passes parse only every sampleStride-th window: their counts price the next pass.
  uint32_t sampledPasses = 3;
  uint32_t sampleStride = 4;
  uint32_t sampleFromWindows = 16;
  // Restarts from shaken statistics after the passes have converged: each is a short
  // run of at most restartPasses passes, and they are run while the bytes parsed by
  // them stay within restartBytes (so small blocks get several, large ones none).
  uint32_t restartBytes = 1000000;
  uint32_t restartPasses = 4;
  uint32_t maxRestarts = 8;
};

struct CompressReport {
  uint32_t passes = 0;            // parse passes run, restarts included
  uint32_t restarts = 0;
  uint64_t bits = 0;              // stream bits before padding
};

// Told how far a long compression has come: passesDone is 0 once the matches are
// found, then k after parse pass k.
struct CompressProgress {
  void (*step)(void* context, uint32_t passesDone);
  void* context;
};

// The stream for data[0..length); length must be at most kMaxOutputLength. The same
// data and settings always give the same bytes.
std::vector<uint8_t> CompressBlock(const uint8_t* data, uint32_t length,
                                   const CompressSettings& settings,
                                   CompressReport* report = nullptr,
                                   const CompressProgress* progress = nullptr);
