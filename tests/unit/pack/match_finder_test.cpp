// The packer's match finder against a search of every earlier position: for each length
// an offset of the nearest class that reaches it, long matches taken whole, and the
// compact table read back.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "format/stream_format.h"
#include "match_finder.h"
#include "parse_model.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<std::vector<MatchPair>> ReadTable(const MatchTable& table) {
  std::vector<std::vector<MatchPair>> all(table.count.size());
  MatchCursor cursor(table);
  MatchPair pairs[kMaxFinderDepth + 1];
  for (uint32_t p = 0; p < all.size(); ++p) {
    uint32_t n = cursor.At(p, pairs);
    all[p].assign(pairs, pairs + n);
  }
  return all;
}

// Every earlier position within reach, nearest first; a pair for each new longest,
// and of the pairs in one offset class only the last (the longest).
std::vector<MatchPair> SearchAll(const Bytes& data, uint32_t p, uint32_t limit) {
  std::vector<MatchPair> pairs;
  uint32_t best = 1;
  for (uint32_t offset = 1; offset <= p && offset <= kMaxOffset; ++offset) {
    uint32_t len = MatchLength(data.data(), p - offset, p, std::min<uint32_t>(limit, data.size() - p));
    if (len > best) {
      best = len;
      if (!pairs.empty() && OffsetClassOf(pairs.back().offset) == OffsetClassOf(offset)) pairs.pop_back();
      pairs.push_back({len, offset});
    }
  }
  return pairs;
}

std::string Show(const std::vector<MatchPair>& pairs) {
  std::string text;
  for (const MatchPair& pair : pairs)
    text += std::to_string(pair.length) + "@" + std::to_string(pair.offset) + " ";
  return text;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Words(size_t n, uint32_t seed) {
  static const char* words[] = {"copy", "copies", "copied", "file", "files", "folder",
                                "date", "dated", "block", "blocks", " ", "\n", "."};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < n) text += words[random() % (sizeof words / sizeof *words)];
  text.resize(n);
  return Text(text);
}

TEST(MatchFinder, EveryLengthAtItsNearestOffsetClass) {
  struct Case {
    const char* name;
    Bytes data;
  };
  std::mt19937 random(3);
  Bytes fewSymbols(3000);
  for (uint8_t& b : fewSymbols) b = "ab"[random() % 2];
  // A stretch seen twice, the second time after a short near copy: lengths that grow by
  // more than a pair record holds.
  Bytes stretch(300);
  for (uint8_t& b : stretch) b = static_cast<uint8_t>(random());
  Bytes twice = stretch;
  twice.push_back(stretch[0]);
  twice.push_back(stretch[1]);
  twice.insert(twice.end(), stretch.begin(), stretch.end());
  const Case cases[] = {
      {"words", Words(4000, 1)},
      {"two letters", fewSymbols},   // many equal prefixes: deep trees
      {"short", Text("abcabcabd")},
      {"hash neighbours", Text("xyzxyaxyzxyzxyzq")},
      {"stretch twice", twice},
  };
  for (const Case& c : cases) {
    MatchFinderSettings settings;
    settings.depth = kMaxFinderDepth;
    settings.niceLength = 4096;   // longer than any match here
    MatchTable table = FindMatches(c.data.data(), static_cast<uint32_t>(c.data.size()), settings);
    std::vector<std::vector<MatchPair>> found = ReadTable(table);
    for (uint32_t p = 0; p < c.data.size(); ++p) {
      std::vector<MatchPair> want = SearchAll(c.data, p, settings.niceLength);
      ASSERT_EQ(Show(found[p]), Show(want)) << c.name << " at " << p;
    }
    if (c.data == twice) {
      EXPECT_FALSE(table.lengths.empty()) << "no length was kept aside";
    }
  }
}

// A table of several chunks reads back whole: every pair is a true copy of its length,
// lengths and offsets grow within a position, and samples agree with the full search.
TEST(MatchFinder, ALargeTableReadsBackAcrossItsChunks) {
  const Bytes data = Words(600000, 4);
  MatchTable table = FindMatches(data.data(), static_cast<uint32_t>(data.size()), MatchFinderSettings{});
  ASSERT_GT(table.chunks.size(), 2u);
  std::vector<std::vector<MatchPair>> found = ReadTable(table);
  for (uint32_t p = 0; p < data.size(); ++p) {
    uint32_t length = 1, offset = 0;
    for (const MatchPair& pair : found[p]) {
      ASSERT_TRUE(pair.length > length && pair.offset > offset && pair.offset <= p) << p << ": " << Show(found[p]);
      ASSERT_EQ(MatchLength(data.data(), p - pair.offset, p, pair.length), pair.length) << p;
      length = pair.length;
      offset = pair.offset;
    }
  }
  for (uint32_t p = 1; p < data.size(); p += 49999) {
    if (found[p].empty() || found[p].back().length >= MatchFinderSettings{}.niceLength) continue;
    EXPECT_EQ(Show(found[p]), Show(SearchAll(data, p, MatchFinderSettings{}.niceLength))) << p;
  }
}

// Two runs longer than a pair can hold, with other bytes between: each is one long
// match kept whole, the positions it covers hold nothing, and the table reads back
// after the first run's full length.
TEST(MatchFinder, LongMatchesAreTakenWholeAndReadBack) {
  Bytes data(20000, 'a');
  Bytes middle = Words(3000, 2);
  data.insert(data.end(), middle.begin(), middle.end());
  data.insert(data.end(), 30000, 'b');
  MatchFinderSettings settings;
  MatchTable table = FindMatches(data.data(), static_cast<uint32_t>(data.size()), settings);
  std::vector<std::vector<MatchPair>> found = ReadTable(table);

  ASSERT_FALSE(found[1].empty());
  EXPECT_EQ(found[1].back().length, 19999u);
  EXPECT_EQ(found[1].back().offset, 1u);
  for (uint32_t p = 2; p < 20000; ++p) ASSERT_TRUE(found[p].empty()) << p;

  const uint32_t b = 23000;
  ASSERT_FALSE(found[b + 1].empty());
  EXPECT_EQ(found[b + 1].back().length, 29999u);
  EXPECT_EQ(found[b + 1].back().offset, 1u);
  // Between the runs the words find their copies as usual.
  std::vector<MatchPair> want = SearchAll(data, 21000, settings.niceLength);
  EXPECT_EQ(Show(found[21000]), Show(want));
}

// A stretch repeated at the largest offset is found; one byte farther it is not.
TEST(MatchFinder, CopiesReachTheLargestOffsetAndNoFarther) {
  std::mt19937 random(5);
  for (uint32_t gap : {kMaxOffset, kMaxOffset + 1}) {
    Bytes data(gap + 64);
    for (uint8_t& byte : data) byte = static_cast<uint8_t>(random());
    for (uint32_t k = 0; k < 64; ++k) data[gap + k] = data[k];
    MatchTable table = FindMatches(data.data(), static_cast<uint32_t>(data.size()), MatchFinderSettings{});
    std::vector<std::vector<MatchPair>> found = ReadTable(table);
    bool reached = !found[gap].empty() && found[gap].back().offset == gap;
    EXPECT_EQ(reached, gap <= kMaxOffset) << "gap " << gap << ": " << Show(found[gap]);
    if (reached) {
      EXPECT_EQ(found[gap].back().length, 64u);
    }
  }
}

}  // namespace
