// The packer's match finder: for every position of a block, the copies that the format
// could make there, found once and kept for all parsing passes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

struct MatchPair {
  uint32_t length;   // bytes that match at this offset
  uint32_t offset;   // the smallest offset that gives at least this length
};

// Pairs per position are at most one per tree node visited plus the nearest 2-byte
// match, and their count is kept in one byte.
constexpr uint32_t kMaxFinderDepth = 250;

struct MatchFinderSettings {
  uint32_t depth = kMaxFinderDepth;   // tree nodes visited per position, at most that
  uint32_t niceLength = 512;   // a match this long ends the search and is taken whole
};

// The matches of a block, position by position. For each position p, in increasing
// length and offset, at most one pair per offset class: for every length L from 2 up to
// the longest match, the pair with the smallest length at least L gives an offset of
// the nearest class that reaches L (as far as the search went), which costs as little
// as the smallest such offset. A position whose longest match is niceLength or more is a
// long-match start: its last pair holds the whole match, extended to its true end, and
// the positions it covers are not searched and hold no pairs.
//
// Stored compactly, since a block may hold 30000000 positions: one count byte per
// position and one 32-bit word per pair (the length in the high kPairLengthBits bits,
// the offset in the low kPairOffsetBits); a length that does not fit (a long match)
// is kept in longLengths, in position order. Read it in increasing position order with
// a MatchCursor.
struct MatchTable {
  std::vector<uint8_t> count;          // pairs at each position, size n
  std::vector<uint32_t> pairs;
  std::vector<uint32_t> longLengths;   // full length of each long-match start
  uint32_t niceLength = 0;
};

constexpr uint32_t kPairOffsetBits = 19;   // offsets up to 524287
constexpr uint32_t kPairLengthBits = 32 - kPairOffsetBits;
constexpr uint32_t kPairLongLength = (1u << kPairLengthBits) - 1;   // see longLengths

MatchTable FindMatches(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings);

// Walks a MatchTable from position 0 upwards; At(p) gives the pairs of p, for p never
// below the position asked before.
class MatchCursor {
 public:
  explicit MatchCursor(const MatchTable& table) : table_(table) {}
  // Unpacks the pairs of position p into out (room for kMaxFinderDepth + 1); returns
  // how many.
  uint32_t At(uint32_t p, MatchPair* out);

 private:
  const MatchTable& table_;
  uint32_t position_ = 0;      // the next position whose pairs start at pairIndex_
  size_t pairIndex_ = 0;
  size_t longIndex_ = 0;       // longLengths entries before position_
};

inline bool IsLittleEndianHost() {
  const uint16_t one = 1;
  uint8_t low;
  std::memcpy(&low, &one, 1);
  return low == 1;
}

// Bytes that match between data[a..] and data[b..] (a < b), at most limit.
// Compares eight bytes at a time while they are there.
inline uint32_t MatchLength(const uint8_t* data, uint32_t a, uint32_t b, uint32_t limit) {
  uint32_t k = 0;
  while (k + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, data + a + k, 8);
    std::memcpy(&y, data + b + k, 8);
    if (x != y) {
      uint64_t diff = x ^ y;
      if (IsLittleEndianHost()) return k + static_cast<uint32_t>(__builtin_ctzll(diff)) / 8;
      break;
    }
    k += 8;
  }
  while (k < limit && data[a + k] == data[b + k]) ++k;
  return k;
}
