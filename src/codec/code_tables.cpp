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
#include "platform/rtl/rtl.h"

CodeLengthTable codeLengths;
CodeTable codeTable;

void ReadCodeLengths() {
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    uint32_t rows = ReadBits(kColumnCountBits);
    if (rows == kColumnCountAllRows) rows = kCountClassCount;
    for (uint32_t ga = 0; ga < kCountClassCount; ++ga)
      codeLengths.length[CopyClassIndex(ga, go)] =
          ga < rows ? ReadLengthNibble() : kAbsentCodeLength;
  }
  for (uint32_t i = kLiteralRunFirst; i < kAlphabetSize; ++i)
    codeLengths.length[i] = ReadLengthNibble();
}

namespace {

// The dump: the fill with its share of the code space, the copy classes column by
// column, then the other three groups. A dump that cannot be written is skipped; the
// decoding does not depend on it.
void WriteCodeBook(uint32_t fill) {
  FILE* file = RtlOpenFile(kCodeBookFileName, "wt");
  if (!file) return;
  std::fprintf(file, "SISTE I KODEBOK %X (%4.1f%%)\n", fill, fill * 100.0 / kCodeSpace);
  for (uint32_t go = 0; go < kOffsetClassCount; ++go) {
    for (uint32_t ga = 0; ga < kCountClassCount; ++ga) {
      uint32_t i = CopyClassIndex(ga, go);
      std::fprintf(file, "%u,%u : %u #%u\n", ga, go, codeTable.code[i], codeLengths.length[i]);
    }
  }
  const uint32_t groupFirst[] = {kLiteralRunFirst, kHistoryRelativeFirst, kHistoryRepeatFirst,
                                 kAlphabetSize};
  for (int g = 0; g < 3; ++g) {
    for (uint32_t i = groupFirst[g]; i < groupFirst[g + 1]; ++i)
      std::fprintf(file, "%u : %u #%u\n", i - groupFirst[g], codeTable.code[i],
                   codeLengths.length[i]);
  }
  std::fclose(file);
}

}  // namespace

uint32_t AssignCodes() {
  const uint32_t code = AssignCanonicalCodes(codeLengths.length, codeTable.code);
  WriteCodeBook(code);
  return code;
}
