// Code tables: the code lengths of the 260 symbols as each block sends them, the
// canonical codes assigned from them (kept in the Decoder from block to block: an absent
// symbol keeps the code of the last block in which it was present), and the code-book
// dump "kodetre.tmp".
//
// Both tables are indexed in canonical order: copy classes at 15 * ga + go (ga 0..15,
// go 0..14), then the literal runs, the history-relative and the history-repeat symbols.
#pragma once
#include <cstdint>

#include "codec/diagnostic_files.h"
#include "format/stream_format.h"

// The symbol value (without the leaf flag) of the symbol at a canonical index.
constexpr uint32_t CanonicalSymbolValue(uint32_t index) {
  return index < kLiteralRunFirst
             ? CopyClassSymbol(index / kOffsetClassCount, index % kOffsetClassCount)
         : index < kHistoryRelativeFirst ? LiteralRunSymbol(index - kLiteralRunFirst)
         : index < kHistoryRepeatFirst   ? HistoryRelativeSymbol(index - kHistoryRelativeFirst)
                                         : HistoryRepeatSymbol(index - kHistoryRepeatFirst);
}

struct CodeLengthTable {
  uint32_t length[kAlphabetSize];   // 1..15, or 16 for an absent symbol
};

struct CodeTable {
  uint32_t code[kAlphabetSize];     // written only for present symbols
};

struct Decoder;

// Reads the block's code lengths into the decoder's codeLengths: the copy classes column
// by column (each column opens with a 4-bit row count, 15 meaning 16), then 8 + 6 + 6
// length nibbles.
void ReadCodeLengths(Decoder& decoder);

// Assigns the canonical codes of the present symbols (codeTable from codeLengths) and
// writes "kodetre.tmp". Returns the fill of the code book (0x10000 for a complete code).
uint32_t AssignCodes(const CodeLengthTable& codeLengths, CodeTable& codeTable);

// The code book's fill as a share of the code space, in tenths of a percent, rounded
// as printf's "%.1f" rounds (to nearest, ties to even): the dump's first line.
uint32_t ShareOfCodeSpaceInTenths(uint32_t fill);
