// Symbol indices, frequencies and costs of the packer's parse model.
#include "parse_model.h"

#include <algorithm>
#include <cmath>

// Maps each parse step to one slot of the alphabet and prices the slots in kCostScale units per
// bit. SymbolFrequencies counts a parse by SymbolIndexOf, and CostsFromFrequencies can turn such
// counts into costs; CostsFromCodeLengths works from finished lengths, and InitialCosts needs no
// parse. The tables share one index order, so a change to it must reach them all.
uint32_t SymbolIndexOf(const ParseStep& step) {
  switch (step.kind) {
    case StepKind::LiteralRun:
      // Runs of kLongLiteralRunBase bytes or more share the last index; count must be at least 1,
      // since 0 would land just before the range.
      return kLiteralRunFirst + std::min(static_cast<uint32_t>(step.count), kLongLiteralRunBase) - 1;
    case StepKind::Copy:
      return CopyClassIndex(step.ga, step.go);
    case StepKind::HistoryRelative:
      return kHistoryRelativeFirst + step.index;
    case StepKind::HistoryRepeat:
      return kHistoryRepeatFirst + step.index;
  }
  return 0;
}

std::vector<uint64_t> SymbolFrequencies(const std::vector<ParseStep>& steps) {
  std::vector<uint64_t> frequencies(kAlphabetSize, 0);
  for (const ParseStep& step : steps) ++frequencies[SymbolIndexOf(step)];
  return frequencies;
}

SymbolCosts CostsFromCodeLengths(const std::vector<uint32_t>& lengths) {
  uint32_t longest = 0;
  for (uint32_t length : lengths) longest = std::max(longest, length);
  SymbolCosts costs;
  for (uint32_t i = 0; i < kAlphabetSize; ++i) {
    uint32_t bits = lengths[i] != 0 ? lengths[i] : std::min(longest + 1, kMaxCodeLength);
    costs.symbol[i] = bits * kCostScale;
  }
  return costs;
}

SymbolCosts CostsFromFrequencies(const std::vector<uint64_t>& frequencies) {
  uint64_t total = 0;
  for (uint64_t f : frequencies) total += f;
  SymbolCosts costs;
  for (uint32_t i = 0; i < kAlphabetSize; ++i) {
    // With total 1023 an unused symbol gets 0.5 / 1024, so 11 bits; total + 1 keeps the divisor
    // above zero for an empty parse.
    double share = frequencies[i] != 0 ? double(frequencies[i]) / double(total) : 0.5 / double(total + 1);
    double bits = std::clamp(-std::log2(share), 1.0, double(kMaxCodeLength));
    costs.symbol[i] = static_cast<uint32_t>(bits * kCostScale + 0.5);
  }
  return costs;
}

SymbolCosts InitialCosts() {
  SymbolCosts costs;
  for (uint32_t ga = 0; ga < kCountClassCount; ++ga)
    for (uint32_t go = 0; go < kOffsetClassCount; ++go)
      costs.symbol[CopyClassIndex(ga, go)] = (6 + ga / 3 + go / 3) * kCostScale;
  for (uint32_t i = 0; i < kLiteralRunSymbolCount; ++i)
    costs.symbol[kLiteralRunFirst + i] = 5 * kCostScale;
  for (uint32_t m = 0; m < kHistorySize; ++m) {
    costs.symbol[kHistoryRelativeFirst + m] = (6 + m) * kCostScale;
    costs.symbol[kHistoryRepeatFirst + m] = (5 + m) * kCostScale;
  }
  return costs;
}
