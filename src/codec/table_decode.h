// The decode loop for symbols none of whose trace texts can be written (past the trace's
// cap, or without a sink): the same symbols, bytes, MatchHistory, FatalStops and trace
// counter as the traced loop of decode_block.cpp, at a different speed. Symbols come
// from the SymbolTable, bits from a BitCursor, literal bytes and copies several at once.
#pragma once
#include <cstdint>

#include "codec/block_output.h"
#include "codec/stream_format.h"

// The most trace writes one symbol counts, its literal bytes aside: the reads of a code
// of the longest length, the symbol's text, a history symbol's text, a count through a
// NumberCode (four reads), the offset, the copy's text and the text before a FatalStop.
constexpr uint32_t kMostTraceWritesOfASymbol = 2 * kMaxCodeLength + 1 + 1 + 2 * 4 + 2 + 1 + 1;

// Decodes symbols while the trace counter can take a whole symbol's writes without
// reaching a written text again; counts those writes and leaves the BitReader where a
// traced loop would have left it. False when a copy would run past the output length.
bool DecodeSymbolsByTable(BlockOutput& out);
