// DecodeTree: insertion of canonical codes and the bit-by-bit walk.
//
// Inserting a code of length L follows its low L bits from bit L - 1 down to bit 0,
// creating missing nodes. Only the end of a code is checked: when the last bit leads to
// a node that exists already, two codes collide. A path through an earlier leaf is not
// checked; canonical codes from lengths that do not overfill the code space never do so.
#include "codec/decode_tree.h"

#include <cassert>

#include "codec/bit_reader.h"
#include "codec/code_tables.h"
#include "codec/decoder.h"
#include "codec/fatal_stop.h"
#include "state/arena.h"

// The NodeArena carves nodes from the top of its chunks in steps of the node size; with
// a size that is a multiple of 8 every node stays aligned for its pointers.
static_assert(sizeof(DecodeNode) % 8 == 0, "tree nodes must keep the arena aligned");

namespace {

DecodeNode* NewNode(const Decoder& decoder) {
  void* node = NodeArenaAllocate(sizeof(DecodeNode));
  // The tree cannot be built without its nodes.
  if (!node) FatalStop(StopCause::kNoMemory, CursorOfBitReader(decoder.bitReader).bit);
  return static_cast<DecodeNode*>(node);
}

void InsertCode(Decoder& decoder, uint32_t code, uint32_t length, uint32_t value) {
  DecodeNode* node = &decoder.decodeRoot;
  for (uint32_t bit = length; bit-- > 0;) {
    DecodeNode** child = (code >> bit) & 1 ? &node->right : &node->left;
    if (!*child) {
      *child = NewNode(decoder);
    } else if (bit == 0) {
      // Another code ends here already.
      FatalStop(StopCause::kCodeCollision, CursorOfBitReader(decoder.bitReader).bit);
    }
    node = *child;
  }
  node->value = value | kLeafFlag;
}

// Fills the entries of every pattern whose first depth bits are prefix, for the walk
// that has reached node (the root's child or deeper) after those bits.
void FillSymbolTable(SymbolTable& table, const DecodeNode* node, uint32_t depth,
                     uint32_t prefix) {
  assert(depth >= 1 && depth <= kSymbolTableBits);
  const uint32_t shift = kSymbolTableBits - depth;
  SymbolTableEntry* first = table.entries + (prefix << shift);
  SymbolTableEntry entry{0, 0, nullptr};
  if (node && (node->value & kLeafFlag)) {
    entry = SymbolTableEntry{uint16_t(node->value), uint16_t(depth), nullptr};
  } else if (node && depth < kSymbolTableBits) {
    FillSymbolTable(table, node->left, depth + 1, prefix << 1);
    FillSymbolTable(table, node->right, depth + 1, prefix << 1 | 1);
    return;
  } else {
    entry.node = node;   // the walk goes on from here, or (nullptr) has no code
  }
  for (uint32_t i = 0; i < 1u << shift; ++i) first[i] = entry;
}

// The stop of a walk that meets a missing child within the table's bits. The table
// looks at bits past the stream's end as 0 bits, so the walk over the stream's own bits
// from the symbol's start tells which stop DecodeSymbol makes: the stream's end, met
// first, or a bit that leads to no node.
[[noreturn, gnu::cold]] void StopInCode(const DecodeNode& root, BitCursor cursor) {
  const uint64_t start = cursor.bit;
  const DecodeNode* node = &root;
  for (;;) {
    node = TakeBits(cursor, 1) ? node->right : node->left;   // stops at the stream's end
    if (!node) FatalStop(StopCause::kNoCode, start);
  }
}

}  // namespace

void ClearDecodeTree(Decoder& decoder) {
  decoder.decodeRoot = DecodeNode{nullptr, nullptr, 0};
  decoder.symbolTable.built = false;
}

void BuildDecodeTree(Decoder& decoder) {
  for (uint32_t i = 0; i < kAlphabetSize; ++i) {
    uint32_t length = decoder.codeLengths.length[i];
    if (length != kAbsentCodeLength)
      InsertCode(decoder, decoder.codeTable.code[i], length, CanonicalSymbolValue(i));
  }
}

uint32_t DecodeSymbol(Decoder& decoder) {
  const DecodeNode* node = &decoder.decodeRoot;
  for (uint32_t bits = 1;; ++bits) {
    node = ReadBits(decoder, 1) ? node->right : node->left;
    if (!node) FatalStop(StopCause::kNoCode, CursorOfBitReader(decoder.bitReader).bit - bits);
    if (node->value & kLeafFlag) return node->value;
  }
}

void BuildSymbolTable(Decoder& decoder) {
  SymbolTable& table = decoder.symbolTable;
  if (table.built) return;
  FillSymbolTable(table, decoder.decodeRoot.left, 1, 0);
  FillSymbolTable(table, decoder.decodeRoot.right, 1, 1);
  table.built = true;
}

uint32_t DecodeLongSymbol(const DecodeNode& root, BitCursor& cursor, const DecodeNode* node,
                          uint32_t* bits) {
  // A missing child within the table's bits: the stream ends there or the bits are no
  // code; DecodeSymbol stops in both cases.
  if (!node) StopInCode(root, cursor);
  const uint64_t start = cursor.bit;
  SkipBits(cursor, kSymbolTableBits);
  for (uint32_t n = kSymbolTableBits + 1;; ++n) {
    node = TakeBits(cursor, 1) ? node->right : node->left;
    if (!node) FatalStop(StopCause::kNoCode, start);
    if (node->value & kLeafFlag) {
      *bits = n;
      return node->value;
    }
  }
}
