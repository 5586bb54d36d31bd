// Decoder: the whole working state of the block codec in one record, passed to every
// function of the codec that reads the stream, the tables or the trace. The installer
// keeps one for the whole process (the extraction's, payload/extract_block.cpp): its
// MatchHistory and its trace counter go on from block to block and are never reset.
// The packer, the fuzz targets, the benchmarks and the tests make their own; a fresh
// record (value-initialised: every field zero) is the codec as a new process finds it.
//
// The record is large (the trace's text buffer alone is kTraceBufferBytes): keep it in
// static storage or on the heap, never on the stack.
#pragma once
#include <cstddef>

#include "codec/bit_reader.h"
#include "codec/code_tables.h"
#include "codec/decode_tree.h"
#include "codec/decoder_trace.h"
#include "codec/match_history.h"

struct Decoder {
  // The fields every bit and every symbol touch first, within a short offset of the
  // record's address (the trace's counter, sink and fill included, before its text
  // buffer): code that holds the decoder in a register reaches them in the fewest bytes.
  BitReader bitReader;           // the stream and the prefetch word (bit_reader.h)
  MatchHistory matchHistory;     // the six most recent copies, kept across blocks
  DecoderTrace trace;            // the trace counter, its sink and its text buffer
  DecodeNode decodeRoot;         // root of the block's decoding tree (decode_tree.h)
  CodeLengthTable codeLengths;   // the block's code lengths (code_tables.h)
  CodeTable codeTable;           // canonical codes; an absent symbol keeps its last code
  SymbolTable symbolTable;       // the tree's first kSymbolTableBits bits at once
};
static_assert(offsetof(Decoder, trace) + offsetof(DecoderTrace, bytes) <= 128,
              "the trace's counter, sink and fill within a short offset");

// Puts a decoder back as a new process finds it: no stream, no code assigned, no copy in
// the MatchHistory, no trace write counted. The trace's sink stays as it is set.
inline void ResetDecoder(Decoder& decoder) {
  decoder.bitReader = BitReader{};
  decoder.codeLengths = CodeLengthTable{};
  decoder.codeTable = CodeTable{};
  decoder.decodeRoot = DecodeNode{};
  decoder.symbolTable.built = false;
  decoder.matchHistory = MatchHistory{};
  decoder.trace.writes = 0;
  decoder.trace.used = 0;
}
