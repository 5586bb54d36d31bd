// The packer's match finder: for every position of a block, the copies that the format
// could make there, found once and kept for all parsing passes.
#pragma once
#include <bit>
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
// position, and three bytes per pair: the offset in the low kPairOffsetBits bits and, in
// the high kPairGrowthBits, how much longer the pair is than the one before it at the
// same position (the first: than 1). A growth of 0 says that the length did not fit and
// is kept in `lengths`, in position order (long matches, and large steps). The pairs
// lie in chunks of at most kPairChunkBytes, which are filled one after the other and
// never moved, and a position's pairs never straddle two chunks. Read the table in
// increasing position order with a MatchCursor.
constexpr uint32_t kPairBytes = 3;
constexpr uint32_t kPairOffsetBits = 19;   // offsets up to 524287
constexpr uint32_t kPairGrowthBits = 8 * kPairBytes - kPairOffsetBits;
constexpr uint32_t kPairChunkBytes = 1u << 20;
constexpr uint32_t kPairOffsetMask = (1u << kPairOffsetBits) - 1;

// The pair record at bytes, as one word (least significant byte first).
inline uint32_t ReadPairWord(const uint8_t* bytes) {
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16;
}

struct MatchTable {
  std::vector<uint8_t> count;                      // pairs at each position, size n
  std::vector<std::vector<uint8_t>> chunks;        // the pairs, kPairBytes each
  std::vector<uint32_t> lengths;                   // lengths that did not fit a pair
  uint32_t niceLength = 0;
};

MatchTable FindMatches(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings);

// Walks a MatchTable from position 0 upwards; At(p) gives the pairs of p, for p above
// every position asked before.
class MatchCursor {
 public:
  explicit MatchCursor(const MatchTable& table) : table_(table) {}
  // Unpacks the pairs of position p into out (room for kMaxFinderDepth + 1); returns
  // how many. Inline, since the parser asks for every position in every pass.
  uint32_t At(uint32_t p, MatchPair* out) {
    if (position_ != p) SkipTo(p);
    const uint32_t n = table_.count[p];
    position_ = p + 1;
    if (n == 0) return 0;
    if (byte_ + n * kPairBytes > chunkSize_) NextChunk();
    const uint8_t* bytes = chunkData_ + byte_;
    const uint32_t* aside = table_.lengths.data() + lengthIndex_;
    uint32_t length = 1, escapes = 0;
    for (uint32_t k = 0; k < n; ++k, bytes += kPairBytes) {
      const uint32_t word = ReadPairWord(bytes);
      const uint32_t growth = word >> kPairOffsetBits;
      escapes += growth == 0;
      length = growth != 0 ? length + growth : aside[escapes - 1];
      out[k] = {length, word & kPairOffsetMask};
    }
    byte_ += n * kPairBytes;
    lengthIndex_ += escapes;
    return n;
  }

 private:
  void SkipTo(uint32_t p);   // past the positions before p that were not asked for
  void NextChunk();

  const MatchTable& table_;
  uint32_t position_ = 0;      // the first position not yet read; its pairs start at byte_
  size_t chunk_ = 0;           // the chunk that holds them, chunkData_ and chunkSize_
  const uint8_t* chunkData_ = table_.chunks.empty() ? nullptr : table_.chunks[0].data();
  size_t chunkSize_ = table_.chunks.empty() ? 0 : table_.chunks[0].size();
  size_t byte_ = 0;
  size_t lengthIndex_ = 0;     // entries of lengths before position_
};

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
      // On a little-endian host the first differing byte holds the lowest set bit.
      if constexpr (std::endian::native == std::endian::little)
        return k + static_cast<uint32_t>(std::countr_zero(diff)) / 8;
      break;
    }
    k += 8;
  }
  while (k < limit && data[a + k] == data[b + k]) ++k;
  return k;
}
