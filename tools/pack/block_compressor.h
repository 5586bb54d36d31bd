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
  uint32_t patience = 3;          // passes without a smaller stream before stopping
};

struct CompressReport {
  uint32_t passes = 0;            // parse passes run
  uint64_t bits = 0;              // stream bits before padding
};

// The stream for data[0..length); length must be at most kMaxOutputLength. The same
// data and settings always give the same bytes.
std::vector<uint8_t> CompressBlock(const uint8_t* data, uint32_t length,
                                   const CompressSettings& settings,
                                   CompressReport* report = nullptr);
