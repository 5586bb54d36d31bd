// DecodeTree: the binary tree through which every symbol is decoded one bit at a time
// (1 to the right, 0 to the left). Interior nodes hold 0, a leaf its symbol value with
// the leaf flag. The root is the Decoder's decodeRoot; every other node comes zero-filled
// from the NodeArena and is never freed: each block builds a new tree.
//
// Where no trace text can be written, symbols are decoded through a SymbolTable made
// from the tree: the next kSymbolTableBits bits at once name the symbol and its length,
// and only codes longer than that walk the rest of the tree bit by bit.
#pragma once
#include <cstdint>

#include "codec/bit_reader.h"

struct DecodeNode {
  DecodeNode* left;
  DecodeNode* right;
  uint32_t value;   // 0 in an interior node, symbol value | kLeafFlag in a leaf
};

// Clears the decoder's root (no children, value 0) and its SymbolTable for a new block.
void ClearDecodeTree(Decoder& decoder);

// Inserts every present symbol, in canonical order, with its code and length.
// FatalStop when two codes end at the same node or the NodeArena has no node left.
void BuildDecodeTree(Decoder& decoder);

// Walks the tree bit by bit from the root to a leaf, reading through the decoder's
// BitReader, and returns its value (with the leaf flag). FatalStop when a bit leads to
// no node: the bits are no code of this block.
uint32_t DecodeSymbol(Decoder& decoder);

// ---- Decoding by table --------------------------------------------------------------
constexpr uint32_t kSymbolTableBits = 10;
constexpr uint32_t kSymbolTableSize = 1u << kSymbolTableBits;

// One entry per kSymbolTableBits-bit pattern: the first leaf that the walk over those
// bits meets (value and bits used), or the node the walk stands on after all of them,
// or none when the walk meets a missing child.
struct SymbolTableEntry {
  uint16_t value;    // symbol value with the leaf flag; 0 when length is 0
  uint16_t length;   // bits of the code, 1..kSymbolTableBits; 0 for no leaf
  const DecodeNode* node;   // where the walk goes on, when length is 0 (nullptr: no code)
};

struct SymbolTable {
  bool built;   // made from the current tree
  SymbolTableEntry entries[kSymbolTableSize];
};

// Makes the table of the decoder's current tree, unless it is made already.
void BuildSymbolTable(Decoder& decoder);

// The walk on from a table entry's node, for a code longer than the table's bits, in the
// tree whose root is root.
uint32_t DecodeLongSymbol(const DecodeNode& root, BitCursor& cursor, const DecodeNode* node,
                          uint32_t* bits);

// DecodeSymbol through the table of the tree at root: the same value, the same bits
// consumed (*bits gets their number), FatalStop wherever the walk would stop.
inline uint32_t DecodeSymbolByTable(const SymbolTable& table, const DecodeNode& root,
                                    BitCursor& cursor, uint32_t* bits) {
  const SymbolTableEntry& entry = table.entries[PeekBits(cursor, kSymbolTableBits)];
  if (entry.length == 0) return DecodeLongSymbol(root, cursor, entry.node, bits);
  SkipBits(cursor, entry.length);
  *bits = entry.length;
  return entry.value;
}
