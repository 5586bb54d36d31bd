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
#include <cassert>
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
  DecoderTrace trace;            // the trace's counter, its sink and its buffer's fill
  BitReader bitReader;           // the stream and the prefetch word (bit_reader.h)
  MatchHistory matchHistory;     // the six most recent copies, kept across blocks
  DecodeNode decodeRoot;         // root of the block's decoding tree (decode_tree.h)
  CodeLengthTable codeLengths;   // the block's code lengths (code_tables.h)
  CodeTable codeTable;           // canonical codes; an absent symbol keeps its last code
  SymbolTable symbolTable;       // the tree's first kSymbolTableBits bits at once
  char traceText[kTraceBufferBytes];   // the trace's texts not yet written (trace.used)
};
static_assert(offsetof(Decoder, matchHistory) + sizeof(MatchHistory) <= 128,
              "the trace, the reader and the history within a short offset");

// ---- Trace texts (decoder_trace.h) --------------------------------------------------
// Writes the decoder's gathered texts to its sink and empties the buffer.
void FlushDecoderTrace(Decoder& decoder);

// FlushDecoderTrace of the decoder whose sink SetDecoderTraceSink set last, if it is
// still open: for the ways out of the process that know no decoder (FatalStop, the
// runtime's fatal exits).
void FlushOpenDecoderTrace();

// Drops texts not yet written (their decode was left without returning).
inline void DiscardDecoderTrace(Decoder& decoder) { decoder.trace.used = 0; }

// Counts one trace write. Where its text is to be written: where it goes, with room
// for kLongestTraceText bytes; else nullptr.
inline char* StartTraceText(Decoder& decoder) {
  DecoderTrace& trace = decoder.trace;
  ++trace.writes;
  if (trace.writes > kTraceWriteCap || trace.sink == nullptr) return nullptr;
  if (kTraceBufferBytes - trace.used < kLongestTraceText) FlushDecoderTrace(decoder);
  return decoder.traceText + trace.used;
}

// The text ends at end.
inline void EndTraceText(Decoder& decoder, char* end) {
  assert(end >= decoder.traceText + decoder.trace.used &&
         end + kTraceTextSlack <= decoder.traceText + decoder.trace.used + kLongestTraceText);
  decoder.trace.used = uint32_t(end - decoder.traceText);
}

// One trace write: counted, and while texts go out, format(at) puts the text at `at`
// and returns its end.
template <typename Format>
inline void TraceText(Decoder& decoder, Format format) {
  if (char* at = StartTraceText(decoder)) EndTraceText(decoder, format(at));
}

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
