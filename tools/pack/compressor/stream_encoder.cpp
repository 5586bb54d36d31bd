// The stream writer: a block's parse as the bits of one stream, in the format stated
// once at the head of src/codec/decode_block.cpp (its numbers in format/stream_format.h):
// header, code lengths column by column (each column's row count the last present count
// class plus one), then each step's code and the bits that follow it, and 0 bits up to
// the byte boundary.
#include "stream_encoder.h"

#include <cassert>

#include "code_lengths.h"
#include "format/output_checksum.h"
#include "format/stream_bit_writer.h"

namespace {

// Rows given for column go: the last present count class plus one, where 15 rows cannot
// be said and become 16.
uint32_t ColumnRows(const std::vector<uint32_t>& lengths, uint32_t go) {
  uint32_t rows = 0;
  for (uint32_t ga = 0; ga < kCountClassCount; ++ga)
    if (lengths[CopyClassIndex(ga, go)] != 0) rows = ga + 1;
  return rows == kColumnCountAllRows ? kCountClassCount : rows;
}

uint64_t TableBits(const std::vector<uint32_t>& lengths) {
  uint64_t bits = 0;
  for (uint32_t go = 0; go < kOffsetClassCount; ++go)
    bits += kColumnCountBits + kLengthNibbleBits * ColumnRows(lengths, go);
  return bits + kLengthNibbleBits * (kLiteralRunSymbolCount + 2 * kHistorySize);
}

// Bits that follow a step's symbol.
uint64_t StepExtraBits(const ParseStep& step) {
  switch (step.kind) {
    case StepKind::LiteralRun:
      return LiteralRunExtraBits(step.count) + uint64_t{kLiteralBits} * step.count;
    case StepKind::Copy:
    case StepKind::HistoryRelative:
      return CountExtraBits(step.count) + OffsetClassBits(step.go);
    case StepKind::HistoryRepeat:
      return step.ga >= kFirstCountClassWithExtraBits ? CountExtraBits(step.count) : 0;
  }
  return 0;
}

void WriteCount(StreamBitWriter& out, uint32_t ga, uint32_t count) {
  const CountClass& cls = kCountClasses[ga];
  assert(CountClassOf(count) == ga);
  if (cls.numberCode)
    out.Number(count - cls.base);
  else
    out.Bits(count - cls.base, cls.extraBits);
}

}  // namespace

std::vector<uint32_t> StreamCodeLengths(const std::vector<ParseStep>& steps) {
  return LimitedCodeLengths(SymbolFrequencies(steps), kMaxCodeLength);
}

uint64_t StreamBits(uint32_t outputLength, const std::vector<ParseStep>& steps,
                    const std::vector<uint32_t>& lengths) {
  uint64_t bits = kStoredChecksumBits + NumberCodeBits(outputLength) + TableBits(lengths);
  for (const ParseStep& step : steps) bits += lengths[SymbolIndexOf(step)] + StepExtraBits(step);
  return bits;
}

std::vector<uint8_t> EncodeStream(const uint8_t* data, uint32_t outputLength,
                                  const std::vector<ParseStep>& steps,
                                  const std::vector<uint32_t>& lengths) {
  StreamBitWriter out;
  out.Bits(OutputChecksumOf(data, outputLength), kStoredChecksumBits);
  out.Number(outputLength);

  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    uint32_t rows = ColumnRows(lengths, go);
    out.Bits(rows == kCountClassCount ? kColumnCountAllRows : rows, kColumnCountBits);
    for (uint32_t ga = 0; ga < rows; ++ga) out.LengthNibble(lengths[CopyClassIndex(ga, go)]);
  }
  for (uint32_t i = kLiteralRunFirst; i < kAlphabetSize; ++i) out.LengthNibble(lengths[i]);

  std::vector<uint32_t> codes(kAlphabetSize, 0);
  AssignCanonicalCodes(lengths.data(), codes.data());

  uint32_t position = 0;
  for (const ParseStep& step : steps) {
    uint32_t symbol = SymbolIndexOf(step);
    out.Bits(codes[symbol], lengths[symbol]);
    switch (step.kind) {
      case StepKind::LiteralRun:
        if (step.count >= kLongLiteralRunBase) out.Number(step.count - kLongLiteralRunBase);
        for (uint32_t k = 0; k < step.count; ++k) out.Bits(data[position + k], kLiteralBits);
        break;
      case StepKind::Copy:
      case StepKind::HistoryRelative:
        assert(OffsetClassOf(step.offset) == step.go);
        WriteCount(out, step.ga, step.count);
        out.Bits(step.offset - OffsetClassBase(step.go), OffsetClassBits(step.go));
        break;
      case StepKind::HistoryRepeat:
        // A class without count bits repeats the one count it stands for.
        assert(step.ga >= kFirstCountClassWithExtraBits || step.count == kCountClasses[step.ga].base);
        if (step.ga >= kFirstCountClassWithExtraBits) WriteCount(out, step.ga, step.count);
        break;
    }
    position += step.count;
  }
  assert(position == outputLength);   // the steps cover the block
  return out.Finish();
}
