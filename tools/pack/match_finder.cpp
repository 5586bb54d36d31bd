// Match finder by hash chains over the whole window of the format (offsets up to
// 524272).
//
// Two tables lead into the past: head2 holds, for every pair of bytes, the latest
// position that starts with it (so the nearest copy of 2 bytes is found at once, the
// only one worth its bits at that length), and head3 holds the latest position of each
// hash of 3 bytes, from which chain3 links every position to the previous one with the
// same hash. Candidates are visited newest first, so offsets grow along the walk, and a
// candidate is kept only when it matches longer than every nearer one: that yields, for
// each length, its smallest offset. The walk stops after chainDepth candidates, at the
// window's edge, or on a match of niceLength bytes; such a long match is taken whole and
// the positions inside it are only entered into the tables, not searched, so that long
// runs of equal bytes cost linear time.
#include "match_finder.h"

#include <algorithm>

#include "codec/stream_format.h"

namespace {

constexpr uint32_t kHash3Bits = 17;
constexpr uint32_t kNone = 0xFFFFFFFF;

inline uint32_t Key2(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
inline uint32_t Hash3(const uint8_t* p) {
  uint32_t v = uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  return (v * 2654435761u) >> (32 - kHash3Bits);
}

struct ChainTables {
  std::vector<uint32_t> head2 = std::vector<uint32_t>(1u << 16, kNone);
  std::vector<uint32_t> head3 = std::vector<uint32_t>(1u << kHash3Bits, kNone);
  std::vector<uint32_t> chain3;

  void Insert(const uint8_t* data, uint32_t length, uint32_t p) {
    if (p + 2 <= length) head2[Key2(data + p)] = p;
    if (p + 3 <= length) {
      uint32_t h = Hash3(data + p);
      chain3[p] = head3[h];
      head3[h] = p;
    }
  }
};

}  // namespace

MatchTable FindMatches(const uint8_t* data, uint32_t length, const MatchFinderSettings& settings) {
  MatchTable table;
  table.niceLength = settings.niceLength;
  table.first.assign(length + 1, 0);
  table.longStart.assign(length, 0);
  ChainTables tables;
  tables.chain3.assign(length, kNone);

  uint32_t p = 0;
  while (p < length) {
    table.first[p] = static_cast<uint32_t>(table.pairs.size());
    uint32_t remaining = length - p;
    uint32_t searchLimit = std::min(remaining, settings.niceLength);
    uint32_t best = 1;

    if (remaining >= 2) {
      uint32_t c = tables.head2[Key2(data + p)];
      if (c != kNone && p - c <= kMaxOffset) {
        best = MatchLength(data, c, p, searchLimit);
        table.pairs.push_back({best, p - c});
      }
    }
    if (remaining >= 3 && best < searchLimit) {
      uint32_t c = tables.head3[Hash3(data + p)];
      for (uint32_t depth = 0; c != kNone && depth < settings.chainDepth; ++depth) {
        if (p - c > kMaxOffset) break;
        if (data[c + best] == data[p + best]) {
          uint32_t len = MatchLength(data, c, p, searchLimit);
          if (len > best) {
            best = len;
            table.pairs.push_back({len, p - c});
            if (len >= searchLimit) break;
          }
        }
        c = tables.chain3[c];
      }
    }

    tables.Insert(data, length, p);
    if (best >= settings.niceLength) {
      // Take the whole match: extend it to its true end and skip what it covers.
      MatchPair& last = table.pairs.back();
      last.length += MatchLength(data, p - last.offset + best, p + best, remaining - best);
      table.longStart[p] = 1;
      uint32_t end = p + last.length;
      for (uint32_t q = p + 1; q < end; ++q) {
        table.first[q] = static_cast<uint32_t>(table.pairs.size());
        tables.Insert(data, length, q);
      }
      p = end;
    } else {
      ++p;
    }
  }
  table.first[length] = static_cast<uint32_t>(table.pairs.size());
  return table;
}
