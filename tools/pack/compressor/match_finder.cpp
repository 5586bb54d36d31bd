// Match finder by binary trees over the whole window of the format (offsets up to
// 524272).
//
// head2 holds, for every pair of bytes, the latest position that starts with it: the
// nearest copy of 2 bytes, the only one worth its bits at that length. For longer
// copies, the positions with the same hash of 3 bytes form one binary search tree,
// ordered by the bytes that follow each position (compared up to niceLength), with the
// newest position at the root and every node newer than the nodes below it. A new
// position is entered by walking down from the root along the path where it belongs
// and splitting the nodes met into its two subtrees; for every length, the newest
// position that matches at least that far lies on this path, so the walk yields each
// length with its smallest offset, in increasing order of both. Each node keeps the
// match length it shares with the new position's lower and upper bounds, so the walk
// compares only the bytes beyond what is already known to match.
//
// The walk stops at the window's edge, after `depth` nodes, or on a match of
// niceLength bytes: such a node is replaced by the new position, which takes over its
// subtrees. A long match is extended to its true end and taken whole; the positions it
// covers are still entered into the tree, each by a walk that ends at once on the
// niceLength match it meets at the root, so long runs of equal bytes cost time linear
// in their length and not in the square of it. The nodes live in a ring of
// kMaxOffset + 1 slots: 8 bytes per position of the window, whatever the block size.
#include "match_finder.h"

#include <algorithm>
#include <cassert>

#include "format/stream_format.h"

namespace {

constexpr uint32_t kHash3Bits = 18;
constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint32_t kRingSize = kMaxOffset + 1;

static_assert(kMaxOffset < (1u << kPairOffsetBits), "offsets must fit their bits");

inline uint32_t Key2(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
inline uint32_t Hash3(const uint8_t* p) {
  uint32_t v = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHash3Bits);
}

class TreeFinder {
 public:
  TreeFinder(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings)
      : data_(data), length_(length),
        depth_(std::min(settings.depth, kMaxFinderDepth)), nice_(settings.niceLength),
        head2_(1u << 16, kNone), head3_(1u << kHash3Bits, kNone),
        links_(2 * size_t{std::min(length, kRingSize)}, kNone) {}

  // Enters position p and, when out is given, writes its matches there (increasing
  // length and offset); returns how many.
  uint32_t Insert(uint32_t p, MatchPair* out) {
    const uint32_t remaining = length_ - p;
    uint32_t found = 0, best = 1;
    if (remaining < 2) return 0;
    uint32_t& near = head2_[Key2(data_ + p)];
    if (out && near != kNone && p - near <= kMaxOffset) {
      best = MatchLength(data_, near, p, std::min(remaining, nice_));
      out[found++] = {best, p - near};
    }
    near = p;
    if (remaining < 3) return found;

    const uint32_t limit = std::min(remaining, nice_);
    uint32_t& root = head3_[Hash3(data_ + p)];
    uint32_t node = root;
    root = p;
    // Where the next node smaller (lowerLink) or greater (upperLink) than p goes, and
    // how far those bounds are known to match p.
    uint32_t* lowerLink = &links_[2 * Slot(p) + 1];
    uint32_t* upperLink = &links_[2 * Slot(p)];
    uint32_t lowerLength = 0, upperLength = 0;
    for (uint32_t visited = 0;; ++visited) {
      if (node == kNone || p - node > kMaxOffset || visited == depth_) {
        *lowerLink = *upperLink = kNone;
        break;
      }
      uint32_t* children = &links_[2 * Slot(node)];
      uint32_t len = std::min(lowerLength, upperLength);
      len += MatchLength(data_, node + len, p + len, limit - len);
      if (len > best && out) {
        best = len;
        out[found++] = {len, p - node};
      }
      if (len == limit) {
        // p replaces node: same bytes as far as the tree compares.
        *upperLink = children[0];
        *lowerLink = children[1];
        break;
      }
      if (data_[node + len] < data_[p + len]) {
        *lowerLink = node;
        lowerLink = &children[0];
        node = children[0];
        lowerLength = len;
      } else {
        *upperLink = node;
        upperLink = &children[1];
        node = children[1];
        upperLength = len;
      }
    }
    return found;
  }

 private:
  uint32_t Slot(uint32_t p) const { return p % kRingSize; }

  const uint8_t* data_;
  const uint32_t length_;
  const uint32_t depth_;
  const uint32_t nice_;
  std::vector<uint32_t> head2_;
  std::vector<uint32_t> head3_;
  std::vector<uint32_t> links_;   // per ring slot: the upper (0) and lower (1) subtree
};

constexpr uint32_t kLargestGrowth = (1u << kPairGrowthBits) - 1;
constexpr uint32_t kMaxPositionBytes = (kMaxFinderDepth + 1) * kPairBytes;
static_assert(kMaxPositionBytes <= kPairChunkBytes, "a position's pairs fit one chunk");

// Keeps, of the pairs found (increasing length and offset), only the last of each
// offset class: a shorter copy at a nearer offset of the same class costs no less
// than the same count taken from the longer pair's offset.
void Store(const MatchPair* found, uint32_t n, MatchTable& table, uint32_t p) {
  assert(n <= kMaxFinderDepth + 1);   // so the count fits its byte
  uint32_t kept = 0, previous = 1;
  if (table.chunks.empty() || table.chunks.back().size() + kMaxPositionBytes > kPairChunkBytes) {
    table.chunks.emplace_back();
    table.chunks.back().reserve(kPairChunkBytes);
  }
  std::vector<uint8_t>& chunk = table.chunks.back();
  for (uint32_t k = 0; k < n; ++k) {
    if (k + 1 < n && OffsetClassOf(found[k].offset) == OffsetClassOf(found[k + 1].offset)) continue;
    assert(found[k].offset >= 1 && found[k].offset <= kMaxOffset && found[k].length > previous);
    uint32_t growth = found[k].length - previous;
    if (growth > kLargestGrowth) {
      table.lengths.push_back(found[k].length);
      growth = 0;
    }
    previous = found[k].length;
    uint32_t word = growth << kPairOffsetBits | found[k].offset;
    for (uint32_t b = 0; b < kPairBytes; ++b) chunk.push_back(static_cast<uint8_t>(word >> (8 * b)));
    ++kept;
  }
  assert(chunk.size() <= kPairChunkBytes);   // the chunk was not moved
  table.count[p] = static_cast<uint8_t>(kept);
}

}  // namespace

MatchTable FindMatches(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings) {
  MatchFinderSettings bounded = settings;
  bounded.niceLength = std::clamp(settings.niceLength, 3u, kMaxOutputLength);
  MatchTable table;
  table.niceLength = bounded.niceLength;
  table.count.assign(length, 0);
  TreeFinder finder(data, length, bounded);
  MatchPair found[kMaxFinderDepth + 1];

  uint32_t p = 0;
  while (p < length) {
    uint32_t n = finder.Insert(p, found);
    if (n != 0 && found[n - 1].length >= bounded.niceLength) {
      // Take the whole match: extend it to its true end and enter what it covers.
      MatchPair& last = found[n - 1];
      last.length += MatchLength(data, p - last.offset + last.length, p + last.length,
                                 length - p - last.length);
      Store(found, n, table, p);
      uint32_t end = p + last.length;
      for (uint32_t q = p + 1; q < end; ++q) finder.Insert(q, nullptr);
      p = end;
    } else {
      Store(found, n, table, p);
      ++p;
    }
  }
  return table;
}

void MatchCursor::NextChunk() {
  ++chunk_;
  byte_ = 0;
  chunkData_ = table_.chunks[chunk_].data();
  chunkSize_ = table_.chunks[chunk_].size();
}

void MatchCursor::SkipTo(uint32_t p) {
  // Only the lengths that the skipped pairs kept aside need counting.
  for (; position_ < p; ++position_) {
    const uint32_t n = table_.count[position_];
    if (n == 0) continue;
    if (byte_ + n * kPairBytes > chunkSize_) NextChunk();
    for (uint32_t k = 0; k < n; ++k, byte_ += kPairBytes)
      if (ReadPairWord(chunkData_ + byte_) >> kPairOffsetBits == 0) ++lengthIndex_;
  }
}
