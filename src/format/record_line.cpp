// The record line, written and read (record_line.h).
#include "format/record_line.h"

// Joins a record line from its fixed pieces and finds them again by scanning; the nonzero result
// of RecordLineEnd serves as the end FindRecordQuotes takes.
std::string RecordLineOf(const std::string& product, const std::string& folder,
                         const std::string& entries, char letter) {
  std::string line = kRecordLineOpening;
  line[0] = letter;
  return line + product + kRecordFolderOpening + folder + kRecordFolderClosing + entries +
         kRecordLineClosing;
}

uint32_t RecordLineEnd(const uint8_t* text, uint32_t length, uint32_t start) {
  // From start 0 the first index tried is 31; a line feed at 30 is passed over.
  for (uint32_t i = start + kMinRecordLineLength + 1; i < length; ++i)
    if (text[i] == '\n') return i + 1;
  return 0;
}

uint32_t FindRecordQuote(const uint8_t* text, uint32_t from, uint32_t end) {
  while (from < end && text[from] != kRecordQuote) ++from;
  return from;
}

bool FindRecordQuotes(const uint8_t* text, uint32_t start, uint32_t end, uint32_t* openingQuote,
                      uint32_t* closingQuote) {
  const uint32_t lineFeed = end - 1;
  const uint32_t q1 = FindRecordQuote(text, start, lineFeed);
  const uint32_t q2 = q1 < lineFeed ? FindRecordQuote(text, q1 + 1, lineFeed) : lineFeed;
  // A missing quote leaves q2 at lineFeed and fails here too. With the line feed at 50, the
  // closing quote may stand at 46 but not 47.
  if (q2 + kRecordQuoteToLineFeed >= lineFeed) return false;
  *openingQuote = q1;
  *closingQuote = q2;
  return true;
}
