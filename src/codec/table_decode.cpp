// The decode loop by table. Each symbol is decoded as in decode_block.cpp; what differs
// is only how: the SymbolTable instead of the tree walk, a BitCursor instead of ReadBits,
// whole runs of literal bytes and word-wide copies. The trace writes that the traced
// loop would count (two per ReadBits, one per text) are added up per symbol and added to
// the counter at the end; a literal run whose reads would carry the counter round to 0,
// where texts are written again, is read through ReadBits after all.
#include "codec/table_decode.h"

#include "codec/bit_reader.h"
#include "codec/decode_block.h"
#include "codec/decode_tree.h"
#include "codec/decoder_trace.h"
#include "codec/fatal_stop.h"

namespace {

struct TableDecoder {
  BitCursor cursor;
  uint32_t writes;   // trace writes counted and not yet added to the counter
};

// Reads n bits, counted as the two writes of a ReadBits.
struct CountedRead {
  TableDecoder& d;
  uint32_t operator()(uint32_t n) const {
    d.writes += 2;
    return TakeBits(d.cursor, n);
  }
};

// Copies count bytes from offset bytes back and records the copy; false, copying
// nothing, when the copy would run past the output length.
bool Copy(BlockOutput& out, uint32_t value, uint32_t count, uint32_t offset) {
  if (offset > out.iUko) FatalStop();   // after a text that is counted, not written
  if (count > out.length - out.iUko) return false;
  CopyEarlierOutput(out, offset, count);
  RecordCopy(matchHistory, value, offset, count);
  return true;
}

bool CopyClass(TableDecoder& d, BlockOutput& out, uint32_t value) {
  const uint32_t count = ReadCountWith(SymbolCountClass(value), CountedRead{d});
  const uint32_t offset = ReadOffsetWith(SymbolLowIndex(value), CountedRead{d});
  d.writes += 1;   // TabKode
  return Copy(out, value, count, offset);
}

bool HistoryRepeat(TableDecoder& d, BlockOutput& out, uint32_t m) {
  const MatchEntry entry = HistoryEntryAt(matchHistory, m);
  const uint32_t ga = SymbolCountClass(entry.code);
  const uint32_t count =
      ga < kFirstCountClassWithExtraBits ? entry.count : ReadCountWith(ga, CountedRead{d});
  d.writes += 2;   // IROKode, then count and offset
  return Copy(out, entry.code, count, entry.offset);
}

}  // namespace

bool DecodeSymbolsByTable(BlockOutput& out) {
  BuildSymbolTable();
  const uint32_t budget = SilentTraceWrites();
  TableDecoder d{CursorOfBitReader(), 0};
  bool inside = true;
  while (inside && out.iUko < out.length && budget - d.writes >= kMostTraceWritesOfASymbol) {
    uint32_t bits = 0;
    const uint32_t value = DecodeSymbolByTable(d.cursor, &bits);
    d.writes += 2 * bits + 1;   // a read per code bit, then the symbol's text
    const uint32_t low = SymbolLowIndex(value);
    if (value & kCopyClassGroup) {
      inside = CopyClass(d, out, value);
    } else if (value & kLiteralRunGroup) {
      uint32_t n = low + 1;
      if (low == kLongLiteralRunIndex) n += ReadNumberWith(CountedRead{d});
      d.writes += 1;   // DirekteKode
      if (n > out.length - out.iUko) FatalStop();
      if (uint64_t{n} * 2 > budget - d.writes) {
        // Texts would be written within this run: its bytes go through ReadBits, and
        // the traced loop takes over from here.
        decoderTrace.writes += d.writes;
        SetBitReaderAt(d.cursor);
        for (uint32_t k = 0; k < n; ++k)
          out.buffer[out.iUko++] = static_cast<uint8_t>(ReadBits(kLiteralBits));
        return true;
      }
      TakeBytes(d.cursor, out.buffer + out.iUko, n);
      out.iUko += n;
      d.writes += 2 * n;
    } else if (value & kHistoryRelativeGroup) {
      d.writes += 1;   // HrelKode
      inside = CopyClass(d, out, HistoryEntryAt(matchHistory, low).code);
    } else {
      inside = HistoryRepeat(d, out, low);
    }
  }
  decoderTrace.writes += d.writes;
  SetBitReaderAt(d.cursor);
  return inside;
}
