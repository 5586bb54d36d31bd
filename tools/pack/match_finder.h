// The packer's match finder: for every position of a block, the copies that the format
// could make there, found once and kept for all parsing passes.
#pragma once
#include <cstdint>
#include <vector>

struct MatchPair {
  uint32_t length;   // bytes that match at this offset
  uint32_t offset;   // the smallest offset that gives at least this length
};

struct MatchFinderSettings {
  uint32_t chainDepth = 1024;    // candidates tried per position
  uint32_t niceLength = 2048;    // a match this long ends the search and is taken whole
};

// For each position p, pairs[first[p] .. first[p+1]) in increasing length and offset:
// for every length L from 2 up to the longest match, the pair with the smallest length
// at least L gives the smallest offset that reaches L. A position whose longest match is
// niceLength or more is a long-match start: the positions it covers are not searched
// and hold no pairs.
struct MatchTable {
  std::vector<uint32_t> first;        // size n + 1
  std::vector<MatchPair> pairs;
  std::vector<uint8_t> longStart;     // 1 at a long-match start
  uint32_t niceLength = 0;
};

MatchTable FindMatches(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings);

// Bytes that match between data[a..] and data[b..] (a < b), at most limit.
inline uint32_t MatchLength(const uint8_t* data, uint32_t a, uint32_t b, uint32_t limit) {
  uint32_t k = 0;
  while (k < limit && data[a + k] == data[b + k]) ++k;
  return k;
}
