// DecodeBlock: turns the compressed stream of one PayloadBlock into its bytes and checks
// them against the OutputChecksum stored at the head of the stream.
//
// ---- The stream format --------------------------------------------------------------
// A stream is one string of bits, read most significant bit first; bytes enter whole, bit
// 7 first. The last symbol is followed by 0 bits up to a whole byte. The numbers of the
// format are named in stream_format.h.
//
// Block header
//   32 bits      stored OutputChecksum of the output (first byte most significant)
//   NumberCode   output length, at most 30000000; a longer one is refused
//
// NumberCode: a 2-bit selector, then the value bits of its row, added to the row's base:
//   00 + 2 bits: 0..3         01 + 4 bits: 4..19
//   10 0 + 8 bits: 20..275    10 1 + 12 bits: 276..4371
//   11 0 + 18 bits: 4372..266515
//   11 10 + 24 bits: 266516..17043731
//   11 11 + 32 bits: 17043732 + value, modulo 2^32
//
// Code lengths, right after the header, with no byte alignment. A length is a 4-bit
// nibble, 1..15; 0 means 16: the symbol is absent from this block.
//   for each offset class go 0..14: 4 bits c, the rows given (15 means all 16); then a
//     nibble for each count class ga below c; the rows from c on are absent
//   8 nibbles: literal runs 0..7
//   6 nibbles: history-relative symbols 0..5
//   6 nibbles: history-repeat symbols 0..5
// Codes are canonical (code_tables.cpp); the copy classes take codes in the order ga
// 0..15, and within each ga go 0..14, although they are sent column by column.
//
// Symbols, until the output length is reached. The alphabet has 260 symbols:
//   copy class (ga, go)   240   a copy: count from count class ga, offset from class go
//   literal run i           8   i + 1 literal bytes; for i = 7, 8 + a NumberCode
//   history-relative m      6   a copy in the class of the m-th most recent copy
//   history-repeat m        6   a copy at the offset of the m-th most recent copy
// A symbol value is group | ga << 4 | go (or the index): copy class 0x1000, literal run
// 0x2000, history-relative 0x4000, history-repeat 0x8000. The tree returns it with the
// leaf flag 0x800.
//
// Copy class: first the count's extra bits, then the offset's bits.
//   count   ga 0..10: ga + 2, no bits; ga 11: 13 + 2 bits; ga 12: 17 + 4 bits;
//           ga 13: 33 + 5 bits; ga 14: 65 + 6 bits; ga 15: 129 + a NumberCode (mod 2^32)
//   offset  go + 4 bits (bitIO), plus 2^(go+4) - 15: go 0 covers 1..16, go 14 covers
//           262129..524272
// Literal run: the bytes follow, 8 bits each. A run may not end past the output length.
// History-relative m: takes the class (symbol value) of the m-th most recent copy and
//   reads fresh count and offset bits for it, exactly as that copy class would.
// History-repeat m: takes the class and the offset of the m-th most recent copy; a class
//   with count bits (ga 11..15) reads a fresh count, any other repeats the entry's count.
//
// MatchHistory (match_history.h): the six most recent copies, with the class value (never
// a history symbol), offset and count each was made with. The entries persist from block
// to block (zero before the decoder's first copy); each block starts at slot 0, so
// its first copy lands in slot 1. Literal runs leave it alone.
//
// Format notes
// - A copy goes byte by byte in increasing order: when the offset is smaller than the
//   count it reads bytes it has just written, so the last offset bytes repeat. Moving the
//   block at once, as if source and target did not overlap, gives a different result.
// - An offset equal to the bytes written so far copies from the first output byte; one
//   larger reaches before the output: the stream is corrupt.
// - A history symbol that refers to an entry no copy of this block has written uses what
//   the entry holds: from an earlier block, or zero (class ga 0, go 0; a repeat of a zero
//   entry copies nothing and still takes a new slot).
//
// OutputChecksum (output_checksum.h) of the output bytes, finished with the output
// length, must equal the stored checksum, or the block yields nothing.
//
// ---- Decoding -----------------------------------------------------------------------
// Corrupt input that cannot be decoded ends the process (FatalStop, exit status 1):
// no memory for the output, a stream that ends too early, colliding codes, bits that are
// no code, an offset before the output, a literal run past the output length. A copy that
// would run past the output length makes the block yield nothing. The trace texts and
// the diagnostic files are the decoder's own; a diagnostic file that cannot be opened is
// skipped and the decoding goes on unchanged.
//
// One loop decodes the symbols, over a tracer that reads the bits and takes the trace
// texts; two tracers give the same result to the bit. While a symbol's trace texts may
// be written, WrittenTrace reads one ReadBits at a time, each read and each step traced
// as it happens: the tree walked bit by bit, a literal byte per read. Where none of them
// can be (past the trace's cap, or with no trace file), CountedTrace reads through the
// SymbolTable (several code bits looked up at once) and moves literal runs whole, and
// counts the texts it does not write in bulk. Copies and the MatchHistory are the loop's
// own, the same for both.
#include "codec/decode_block.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/bit_reader.h"
#include "codec/block_output.h"
#include "codec/code_tables.h"
#include "codec/codec.h"
#include "codec/decode_tree.h"
#include "codec/decoder.h"
#include "codec/decoder_trace.h"
#include "codec/fatal_stop.h"
#include "format/output_checksum.h"
#include "platform/rtl/rtl.h"

namespace {

// ---- The two tracers ------------------------------------------------------------------
// The symbol loop below is written once, for a tracer that reads the bits and takes the
// trace texts. A tracer offers:
//   Text(format)     one trace text: counted, and written where the tracer writes texts
//                    (format(at) puts it at `at` and returns its end)
//   Read(n)          n bits with their trace texts (TracedRead)
//   Symbol()         the next symbol's value, with the texts of its code bits
//   Literals(out, n) n literal bytes of 8 bits each, with the texts of their reads
//   More()           whether the loop goes on with this tracer
//   Bit()            the stream bits consumed so far (where a FatalStop says it stopped)
//   decoder          the Decoder it reads for (its MatchHistory is the loop's)
// How many trace writes a step counts follows from the texts and reads it makes through
// the tracer; no step counts any itself.

// The most trace writes one symbol counts, its literal bytes aside: the reads of a code
// of the longest length, of a count through a NumberCode (four reads) and of an offset;
// the symbol's text, a history symbol's text, the copy's text and the text before a
// FatalStop.
constexpr uint32_t kMostReadsOfASymbol = kMaxCodeLength + 4 + 1;
constexpr uint32_t kMostTextsOfASymbol = 4;
constexpr uint32_t kMostTraceWritesOfASymbol =
    kTraceWritesOfARead * kMostReadsOfASymbol + kMostTextsOfASymbol;

// While a symbol's texts may be written: each text counted and written as the trace
// allows, bits through the BitReader one ReadBits at a time, the tree walked bit by bit,
// a literal byte per read.
struct WrittenTrace {
  Decoder& decoder;

  template <typename Format>
  void Text(Format format) { TraceText(decoder, format); }
  uint32_t Read(uint32_t n) { return ReadBits(decoder, n); }
  uint32_t Symbol() { return DecodeSymbol(decoder); }
  void Literals(BlockOutput& out, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k)
      out.buffer[out.iUko++] = static_cast<uint8_t>(ReadBits(decoder, kLiteralBits));
  }
  bool More() const { return SilentTraceWrites(decoder.trace) < kMostTraceWritesOfASymbol; }
  uint64_t Bit() const { return CursorOfBitReader(decoder.bitReader).bit; }
};

// Where none of a symbol's texts can be written (past the trace's cap, or with no sink):
// texts counted, not formatted, and added to the counter when the tracer is done; bits
// through a BitCursor, symbols through the SymbolTable, literal runs moved whole. It
// goes on while the counter can take a whole symbol's writes without reaching a written
// text again. A literal run whose reads would carry the counter round to 0, where texts
// are written again, is read through ReadBits after all, and the loop ends there.
struct CountedTrace {
  Decoder& decoder;
  BitCursor cursor;
  uint32_t budget;   // writes that go unwritten from the start on
  uint32_t left;     // of those, the ones not yet counted

  explicit CountedTrace(Decoder& d)
      : decoder(d), cursor(CursorOfBitReader(d.bitReader)), budget(SilentTraceWrites(d.trace)),
        left(budget) {
    BuildSymbolTable(d);
  }

  // More() leaves room for a whole symbol's writes: the count never runs out within one.
  template <typename Format>
  void Text(Format) {
    assert(left != 0);
    --left;
  }
  uint32_t Take(uint32_t n) { return TakeBits(cursor, n); }
  uint32_t Read(uint32_t n) { return TracedRead(*this, decoder.bitReader, n); }

  // The tree walk reads a code one bit at a time.
  uint32_t Symbol() {
    uint32_t bits = 0;
    const uint32_t value = DecodeSymbolByTable(decoder.symbolTable, decoder.decodeRoot, cursor, &bits);
    assert(bits <= kMaxCodeLength && left >= kTraceWritesOfARead * bits);
    left -= kTraceWritesOfARead * bits;
    return value;
  }

  void Literals(BlockOutput& out, uint32_t n) {
    if (uint64_t{n} * kTraceWritesOfARead > left) {
      Finish();
      WrittenTrace{decoder}.Literals(out, n);
      // The loop ends here, and Finish has nothing more to hand back.
      cursor = CursorOfBitReader(decoder.bitReader);
      budget = left = 0;
      return;
    }
    TakeBytes(cursor, out.buffer + out.iUko, n);
    out.iUko += n;
    left -= kTraceWritesOfARead * n;
  }

  bool More() const { return left >= kMostTraceWritesOfASymbol; }
  uint64_t Bit() const { return cursor.bit; }

  // Hands the counter and the BitReader back, where the traced reads would have left them.
  void Finish() {
    decoder.trace.writes += budget - left;
    budget = left;
    SetBitReaderAt(decoder.bitReader, cursor);
  }
};

// ---- The symbol loop --------------------------------------------------------------------
template <typename Tracer>
uint32_t ReadCount(Tracer& trace, uint32_t ga) {
  return ReadCountWith(ga, [&trace](uint32_t n) { return trace.Read(n); });
}

template <typename Tracer>
uint32_t ReadOffset(Tracer& trace, uint32_t go) {
  return ReadOffsetWith(go, [&trace](uint32_t n) { return trace.Read(n); });
}

// Copies count bytes from offset bytes back and records the copy. Returns false,
// copying nothing, when the copy would run past the output length.
template <typename Tracer>
bool Copy(Tracer& trace, BlockOutput& out, uint32_t value, uint32_t count, uint32_t offset) {
  if (offset > out.iUko) {
    trace.Text([](char* t) { return PutText(t, "For stor offset bakover: underflyt i buffer"); });
    FatalStop(StopCause::kOffsetBeforeOutput, trace.Bit());
  }
  if (count > out.length - out.iUko) return false;
  CopyEarlierOutput(out, offset, count);
  RecordCopy(trace.decoder.matchHistory, value, offset, count);
  return true;
}

// A copy in the class of value (a copy-class value with the leaf flag): count bits, then
// offset bits, its trace line, the copy.
template <typename Tracer>
bool CopyClass(Tracer& trace, BlockOutput& out, uint32_t value) {
  const uint32_t ga = SymbolCountClass(value);
  const uint32_t go = SymbolLowIndex(value);
  const uint32_t count = ReadCount(trace, ga);
  const uint32_t offset = ReadOffset(trace, go);
  trace.Text([&](char* t) {
    // "TabKode [%X,%X] #%u, bitIO=%u, offset=%u\n"
    t = PutText(t, "TabKode [");
    t = PutText(PutHex(t, ga), ",");
    t = PutText(PutHex(t, go), "] #");
    t = PutText(PutDecimal(t, count), ", bitIO=");
    t = PutText(PutDecimal(t, OffsetClassBits(go)), ", offset=");
    return PutText(PutDecimal(t, offset), "\n");
  });
  return Copy(trace, out, value, count, offset);
}

template <typename Tracer>
void LiteralRun(Tracer& trace, BlockOutput& out, uint32_t index) {
  uint32_t n = index + 1;
  if (index == kLongLiteralRunIndex) n += ReadNumberWith([&trace](uint32_t k) { return trace.Read(k); });
  trace.Text([n](char* t) { return PutText(PutDecimal(PutText(t, "DirekteKode   #"), n), "\n"); });
  if (n > out.length - out.iUko) FatalStop(StopCause::kLiteralRunPastOutput, trace.Bit());
  trace.Literals(out, n);
}

template <typename Tracer>
bool HistoryRelative(Tracer& trace, BlockOutput& out, uint32_t m) {
  const uint32_t value = HistoryEntryAt(trace.decoder.matchHistory, m).code;
  trace.Text([m, value](char* t) {
    // "\n HrelKode %u -> %X  ...            "
    t = PutText(PutDecimal(PutText(t, "\n HrelKode "), m), " -> ");
    return PutText(PutHex(t, value), "  ...            ");
  });
  return CopyClass(trace, out, value);
}

template <typename Tracer>
bool HistoryRepeat(Tracer& trace, BlockOutput& out, uint32_t m) {
  const MatchEntry entry = HistoryEntryAt(trace.decoder.matchHistory, m);
  trace.Text([m, &entry](char* t) {
    // "\n IROKode %u ==> %X  ...          "
    t = PutText(PutDecimal(PutText(t, "\n IROKode "), m), " ==> ");
    return PutText(PutHex(t, entry.code), "  ...          ");
  });
  const uint32_t ga = SymbolCountClass(entry.code);
  const uint32_t count =
      ga < kFirstCountClassWithExtraBits ? entry.count : ReadCount(trace, ga);
  trace.Text([count, &entry](char* t) {
    t = PutText(PutDecimal(PutText(t, "#"), count), ", offset=");
    return PutText(PutDecimal(t, entry.offset), "\n");
  });
  return Copy(trace, out, entry.code, count, entry.offset);
}

// Decodes one symbol with its trace texts; false when a copy would run past the output
// length.
template <typename Tracer>
bool DecodeOneSymbol(Tracer& trace, BlockOutput& out) {
  const uint32_t value = trace.Symbol();
  trace.Text([value, &out](char* t) {
    // " *** EN : type=%X, iUko=%-3u :: "
    t = PutText(PutHex(PutText(t, " *** EN : type="), value), ", iUko=");
    return PutText(PutDecimalLeft3(t, out.iUko), " :: ");
  });
  const uint32_t low = SymbolLowIndex(value);
  if (value & kCopyClassGroup) return CopyClass(trace, out, value);
  if (value & kLiteralRunGroup) {
    LiteralRun(trace, out, low);
    return true;
  }
  if (value & kHistoryRelativeGroup) return HistoryRelative(trace, out, low);
  return HistoryRepeat(trace, out, low);
}

// Symbols while the tracer goes on, until the output length or a copy that would run
// past it (false).
template <typename Tracer>
bool DecodeSymbolsWith(Tracer& trace, BlockOutput& out) {
  while (out.iUko < out.length && trace.More())
    if (!DecodeOneSymbol(trace, out)) return false;
  return true;
}

// Three lines appended to the summary file; skipped when it cannot be opened.
void AppendSummary(const BitReader& bitReader, const BlockOutput& out, uint32_t checksum,
                   uint32_t storedChecksum) {
  FILE* file = RtlOpenFile(kSummaryFileName, "at");
  if (!file) return;
  RtlPrintFile(file, "\n*** FERDIG DEKODET? *** iUko=lengde=%u=%u ?\n", out.iUko, out.length);
  RtlPrintFile(file, "*** antBitIPre = %u, indKompr=lenKompr=%u=%u ?\n", bitReader.antBitIPre,
               bitReader.indKompr, bitReader.lenKompr);
  RtlPrintFile(file, "*** crc = %u == %u (lagret) ?\n", checksum, storedChecksum);
  std::fclose(file);
}

// The symbols of the block, until the output length or a copy that would run past it
// (false). Each symbol is decoded with the tracer that writes texts while its texts may
// be written, and with the one that only counts them where none of them can be.
bool DecodeSymbols(Decoder& decoder, BlockOutput& out) {
  while (out.iUko < out.length) {
    if (SilentTraceWrites(decoder.trace) >= kMostTraceWritesOfASymbol) {
      CountedTrace trace(decoder);
      const bool inside = DecodeSymbolsWith(trace, out);
      trace.Finish();
      if (!inside) return false;
    } else {
      WrittenTrace trace{decoder};
      if (!DecodeSymbolsWith(trace, out)) return false;
    }
  }
  return true;
}

uint8_t* DecodeStream(Decoder& decoder, uint32_t* outputLength) {
  if (!decoder.bitReader.stream) return nullptr;
  StartBitReader(decoder.bitReader);
  BlockHeader header;
  if (!ReadBlockHeader(decoder, &header)) return nullptr;

  BlockOutput out{nullptr, header.outputLength, 0};
  out.buffer = static_cast<uint8_t*>(AllocateOutput(out.length));
  if (!out.buffer) FatalStop(StopCause::kNoMemory, CursorOfBitReader(decoder.bitReader).bit);

  ClearDecodeTree(decoder);
  ReadCodeLengths(decoder);
  AssignCodes(decoder.codeLengths, decoder.codeTable);
  BuildDecodeTree(decoder);
  TraceText(decoder, [](char* t) { return PutText(t, " * START DEKODING\n"); });

  StartBlockHistory(decoder.matchHistory);
  DecodeSymbols(decoder, out);
  // A block left early has bytes no symbol wrote; they are zeroed so that its checksum
  // and summary do not depend on what the buffer held.
  std::memset(out.buffer + out.iUko, 0, out.length - out.iUko);

  const uint32_t checksum = OutputChecksumOf(out.buffer, out.length);
  AppendSummary(decoder.bitReader, out, checksum, header.storedChecksum);
  if (checksum != header.storedChecksum || out.iUko != out.length) {
    std::free(out.buffer);
    return nullptr;
  }
  *outputLength = out.length;
  return out.buffer;
}

}  // namespace

uint8_t* DecodeBlock(Decoder& decoder, uint32_t* outputLength) {
  *outputLength = 0;
  DiscardDecoderTrace(decoder);
  uint8_t* output = DecodeStream(decoder, outputLength);
  FlushDecoderTrace(decoder);
  return output;
}
