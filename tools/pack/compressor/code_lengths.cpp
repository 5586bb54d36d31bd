// Length-limited code lengths by package-merge (Larmore and Hirschberg): the optimal
// prefix code whose longest code is at most maxLength.
//
// Every used symbol is a coin of its frequency, available at each of the maxLength
// levels. Starting from the deepest level, the items of a level are sorted by weight and
// paired into packages that join the coins of the level above. After the top level, the
// 2n - 2 lightest items are chosen; a symbol's code length is the number of chosen items
// that hold one of its coins. Each item records how many coins of each symbol it holds.
#include "code_lengths.h"

#include <algorithm>
#include <cassert>

namespace {

struct Item {
  uint64_t weight;
  std::vector<uint8_t> coins;   // coins per used symbol (index into the used list)
};

// Every used symbol has a length 1..maxLength, and the lengths do not overfill the code
// space: the sum of 2^(maxLength - length) is at most 2^maxLength.
[[maybe_unused]] bool FillsAtMostTheCodeSpace(const std::vector<uint32_t>& lengths,
                                              uint32_t maxLength) {
  uint64_t fill = 0;
  for (uint32_t length : lengths) {
    if (length > maxLength) return false;
    if (length != 0) fill += uint64_t{1} << (maxLength - length);
  }
  return fill <= uint64_t{1} << maxLength;
}

}  // namespace

std::vector<uint32_t> LimitedCodeLengths(const std::vector<uint64_t>& frequencies,
                                         uint32_t maxLength) {
  std::vector<uint32_t> lengths(frequencies.size(), 0);
  std::vector<uint32_t> used;   // symbol indices, by frequency then index
  for (uint32_t i = 0; i < frequencies.size(); ++i)
    if (frequencies[i] != 0) used.push_back(i);
  if (used.empty()) return lengths;
  if (used.size() <= 2) {
    for (uint32_t s : used) lengths[s] = 1;
    return lengths;
  }
  std::stable_sort(used.begin(), used.end(), [&](uint32_t a, uint32_t b) {
    return frequencies[a] < frequencies[b];
  });
  const size_t n = used.size();

  std::vector<Item> leaves(n);
  for (size_t k = 0; k < n; ++k) {
    leaves[k].weight = frequencies[used[k]];
    leaves[k].coins.assign(n, 0);
    leaves[k].coins[k] = 1;
  }

  std::vector<Item> level = leaves;
  for (uint32_t depth = 1; depth < maxLength; ++depth) {
    std::vector<Item> packages;
    for (size_t k = 0; k + 1 < level.size(); k += 2) {
      Item package{level[k].weight + level[k + 1].weight, level[k].coins};
      for (size_t c = 0; c < n; ++c) package.coins[c] += level[k + 1].coins[c];
      packages.push_back(std::move(package));
    }
    // Merge leaves and packages by weight; a leaf goes first on equal weight.
    std::vector<Item> merged;
    merged.reserve(n + packages.size());
    size_t a = 0, b = 0;
    while (a < n || b < packages.size()) {
      if (b == packages.size() || (a < n && leaves[a].weight <= packages[b].weight))
        merged.push_back(leaves[a++]);
      else
        merged.push_back(std::move(packages[b++]));
    }
    level = std::move(merged);
  }

  for (size_t k = 0; k < 2 * n - 2 && k < level.size(); ++k)
    for (size_t c = 0; c < n; ++c) lengths[used[c]] += level[k].coins[c];
  assert(FillsAtMostTheCodeSpace(lengths, maxLength));
  return lengths;
}
