// Code lengths, canonical code assignment and the code-book dump.
//
// Canonical codes: code = 0; for each length L from 1 to 15, every symbol of length L in
// canonical order takes the current code, which then increases by 1; after each length
// code doubles. Its final value is the fill of the code book, the sum of 2^(16 - L) over
// the present symbols. Note that the copy classes are sent column by column but coded
// row by row (canonical order).
#include "codec/code_tables.h"

#include <cstdio>

#include "codec/bit_reader.h"
#include "codec/decoder.h"
#include "platform/rtl/rtl.h"

void ReadCodeLengths(Decoder& decoder) {
  CodeLengthTable& codeLengths = decoder.codeLengths;
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    uint32_t rows = ReadBits(decoder, kColumnCountBits);
    if (rows == kColumnCountAllRows) rows = kCountClassCount;
    for (uint32_t ga = 0; ga < kCountClassCount; ++ga)
      codeLengths.length[CopyClassIndex(ga, go)] =
          ga < rows ? ReadLengthNibble(decoder) : kAbsentCodeLength;
  }
  for (uint32_t i = kLiteralRunFirst; i < kAlphabetSize; ++i)
    codeLengths.length[i] = ReadLengthNibble(decoder);
}

// fill / kCodeSpace is exact in binary (kCodeSpace is a power of two), so printf's
// "%4.1f" of its percentage rounds the exact quotient fill * 1000 / kCodeSpace to the
// nearest integer with ties to even; this does the same in integers.
uint32_t ShareOfCodeSpaceInTenths(uint32_t fill) {
  static_assert((kCodeSpace & (kCodeSpace - 1)) == 0, "the share is exact only for a power of two");
  const uint64_t scaled = static_cast<uint64_t>(fill) * 1000;
  uint64_t tenths = scaled / kCodeSpace;
  const uint64_t rest = scaled % kCodeSpace;
  if (rest * 2 > kCodeSpace || (rest * 2 == kCodeSpace && (tenths & 1) != 0)) ++tenths;
  return static_cast<uint32_t>(tenths);
}

namespace {

// The dump: the fill with its share of the code space, the copy classes column by
// column, then the other three groups. A dump that cannot be written is skipped; the
// decoding does not depend on it.
void WriteCodeBook(const CodeLengthTable& codeLengths, const CodeTable& codeTable,
                   uint32_t fill) {
  FILE* file = RtlOpenFile(kCodeBookFileName, "wt");
  if (!file) return;
  const uint32_t tenths = ShareOfCodeSpaceInTenths(fill);
  RtlPrintFile(file, "SISTE I KODEBOK %X (%2u.%u%%)\n", fill, tenths / 10, tenths % 10);
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    for (uint32_t ga = 0; ga < kCountClassCount; ++ga) {
      uint32_t i = CopyClassIndex(ga, go);
      RtlPrintFile(file, "%u,%u : %u #%u\n", ga, go, codeTable.code[i], codeLengths.length[i]);
    }
  }
  const uint32_t groupFirst[] = {kLiteralRunFirst, kHistoryRelativeFirst, kHistoryRepeatFirst,
                                 kAlphabetSize};
  for (int g = 0; g < 3; ++g) {
    for (uint32_t i = groupFirst[g]; i < groupFirst[g + 1]; ++i)
      RtlPrintFile(file, "%u : %u #%u\n", i - groupFirst[g], codeTable.code[i],
                   codeLengths.length[i]);
  }
  std::fclose(file);
}

}  // namespace

uint32_t AssignCodes(const CodeLengthTable& codeLengths, CodeTable& codeTable) {
  const uint32_t code = AssignCanonicalCodes(codeLengths.length, codeTable.code);
  WriteCodeBook(codeLengths, codeTable, code);
  return code;
}
