// DecodeTree: the binary tree through which every symbol is decoded one bit at a time
// (1 to the right, 0 to the left). Interior nodes hold 0, a leaf its symbol value with
// the leaf flag. The root belongs to the decoder; every other node comes zero-filled
// from the NodeArena and is never freed: each block builds a new tree.
#pragma once
#include <cstdint>

struct DecodeNode {
  DecodeNode* left;
  DecodeNode* right;
  uint32_t value;   // 0 in an interior node, symbol value | kLeafFlag in a leaf
};

extern DecodeNode decodeRoot;

// Clears the root (no children, value 0) for a new block.
void ClearDecodeTree();

// Inserts every present symbol, in canonical order, with its code and length.
// FatalStop when two codes end at the same node or the NodeArena has no node left.
void BuildDecodeTree();

// Walks the tree bit by bit from the root to a leaf and returns its value (with the leaf
// flag). FatalStop when a bit leads to no node: the bits are no code of this block.
uint32_t DecodeSymbol();
