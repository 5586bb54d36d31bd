// What the packer's parser chooses between, and what each choice costs.
//
// A parse is a list of ParseSteps, one per symbol of the stream: a literal run, a copy
// by its copy class, or a copy through one of the two history symbols. The cost of a
// step is the bits it takes in the stream: its symbol's code length plus the bits that
// follow the symbol (count and offset bits, the run's NumberCode and its raw bytes).
// Costs are kept in sixteenths of a bit, so that estimated code lengths can be
// fractional while the final ones are whole.
#pragma once
#include <cstdint>
#include <vector>

#include "format/stream_format.h"

enum class StepKind : uint8_t { LiteralRun, Copy, HistoryRelative, HistoryRepeat };

// Eight bytes, since the parse of a large block holds millions of them.
struct ParseStep {
  StepKind kind : 8;
  uint64_t index : 3;     // history symbols: m, 0 = the latest copy
  uint64_t ga : 4;        // count class of the copy (for history symbols: the entry's)
  uint64_t go : 4;        // offset class of the copy
  uint64_t count : 26;    // bytes of the run or the copy (one bit to spare: no padding)
  uint64_t offset : 19;   // copies only
};
static_assert(sizeof(ParseStep) == 8, "a step is one 64-bit word");
static_assert(kMaxOutputLength < (1u << 25) && kMaxOffset < (1u << 19) && kHistorySize <= 8 &&
                  kCountClassCount <= 16 && kOffsetClassCount <= 16,
              "the fields of a step hold every value the format allows");

// A step's symbol as its index in the canonical order (CopyClassIndex and the ranges
// from kLiteralRunFirst in format/stream_format.h).
uint32_t SymbolIndexOf(const ParseStep& step);

constexpr uint32_t kCostScale = 16;                 // cost units per bit
constexpr uint32_t kLiteralByteCost = kLiteralBits * kCostScale;

// Cost of each symbol of the alphabet, in cost units.
struct SymbolCosts {
  uint32_t symbol[kAlphabetSize];
};

// Bits after the symbol that carry the count within its class (CountClassOf in
// format/stream_format.h): its extra bits, or the last class's NumberCode.
inline uint32_t CountExtraBits(uint32_t count) {
  const uint32_t ga = CountClassOf(count);
  if (kCountClasses[ga].numberCode) return NumberCodeBits(count - kCountClasses[ga].base);
  return kCountClasses[ga].extraBits;
}

// Bits after a literal-run symbol: the NumberCode of a long run (the bytes not counted).
inline uint32_t LiteralRunExtraBits(uint32_t count) {
  return count >= kLongLiteralRunBase ? NumberCodeBits(count - kLongLiteralRunBase) : 0;
}

// Symbol counts of a parse, indexed as SymbolIndexOf.
std::vector<uint64_t> SymbolFrequencies(const std::vector<ParseStep>& steps);

// Costs from whole code lengths (0 = absent; an absent symbol is priced as if it had
// a code one bit longer than the longest present one, so a later pass may take it up).
SymbolCosts CostsFromCodeLengths(const std::vector<uint32_t>& lengths);

// Costs from symbol counts: -log2 of each symbol's share, in fractions of a bit, between
// 1 and 15 bits (an unused symbol is priced as half a use). Smoother than whole code
// lengths, which lets the early passes move further.
SymbolCosts CostsFromFrequencies(const std::vector<uint64_t>& frequencies);

// A first guess before any parse exists: short copies near by are cheap, long and far
// ones dearer; literal runs cheap.
SymbolCosts InitialCosts();
