// Length-limited code lengths: never overfull, optimal when the limit does not bite,
// within the limit when it does.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "code_lengths.h"

namespace {

// Sum of 2^(15 - L) over the present symbols: 2^15 for a complete code.
uint64_t KraftFill(const std::vector<uint32_t>& lengths) {
  uint64_t fill = 0;
  for (uint32_t length : lengths)
    if (length) fill += uint64_t{1} << (15 - length);
  return fill;
}

uint64_t CodedBits(const std::vector<uint64_t>& frequencies, const std::vector<uint32_t>& lengths) {
  uint64_t bits = 0;
  for (size_t i = 0; i < frequencies.size(); ++i) bits += frequencies[i] * lengths[i];
  return bits;
}

// Cost of an unlimited Huffman code (sum of the merged weights).
uint64_t HuffmanBits(const std::vector<uint64_t>& frequencies) {
  std::priority_queue<uint64_t, std::vector<uint64_t>, std::greater<uint64_t>> heap;
  for (uint64_t f : frequencies)
    if (f) heap.push(f);
  uint64_t bits = 0;
  while (heap.size() > 1) {
    uint64_t a = heap.top();
    heap.pop();
    uint64_t b = heap.top();
    heap.pop();
    bits += a + b;
    heap.push(a + b);
  }
  return bits;
}

TEST(CodeLengths, SmallAlphabets) {
  struct Case {
    std::vector<uint64_t> frequencies;
    std::vector<uint32_t> lengths;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},                  // nothing used
      {{0, 7, 0}, {0, 1, 0}},                  // one symbol still takes one bit
      {{3, 0, 9}, {1, 0, 1}},
      {{1, 1, 2}, {2, 2, 1}},
      {{10, 1, 1, 1, 1}, {1, 3, 3, 3, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(LimitedCodeLengths(c.frequencies, 15), c.lengths);
}

TEST(CodeLengths, MatchHuffmanWhenTheLimitDoesNotBite) {
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::vector<uint64_t> frequencies(260);
    for (uint64_t& f : frequencies) f = random() % 4 == 0 ? 0 : 1 + random() % 1000;
    std::vector<uint32_t> lengths = LimitedCodeLengths(frequencies, 15);
    EXPECT_EQ(CodedBits(frequencies, lengths), HuffmanBits(frequencies));
    EXPECT_EQ(KraftFill(lengths), uint64_t{1} << 15);
  }
}

TEST(CodeLengths, KeepTheLimitWhenHuffmanWouldExceedIt) {
  // Fibonacci weights make an unlimited Huffman code as deep as there are symbols.
  std::vector<uint64_t> frequencies = {1, 1};
  while (frequencies.size() < 30) frequencies.push_back(frequencies.end()[-1] + frequencies.end()[-2]);
  for (uint32_t limit : {15u, 7u}) {
    std::vector<uint32_t> lengths = LimitedCodeLengths(frequencies, limit);
    for (uint32_t length : lengths) {
      EXPECT_GE(length, 1u);
      EXPECT_LE(length, limit);
    }
    EXPECT_LE(KraftFill(lengths), uint64_t{1} << 15);
    EXPECT_GT(CodedBits(frequencies, lengths), HuffmanBits(frequencies));
  }
}

}  // namespace
