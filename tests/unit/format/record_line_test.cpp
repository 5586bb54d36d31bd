// The record line: what the writer spells is what the reader finds (the line's end, its
// quotes, its entries), and the reader's rules at their edges: the 30-character rule of
// a line's end and the room a record needs after its closing quote.
#include <gtest/gtest.h>

#include <string>

#include "format/block_archive.h"
#include "format/record_line.h"

namespace {

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }
uint32_t Size(const std::string& text) { return static_cast<uint32_t>(text.size()); }

TEST(RecordLine, TheWrittenLineReadsBackWhole) {
  const std::string entries = EntryTextOf("README.TXT", 13007, 10) + EntryTextOf("VQ3K.EXE", 13008, 300);
  const std::string line = RecordLineOf("VQ3K LITE 1.6B", "C:\\VQ3K", entries);
  EXPECT_EQ(line, "A VQ3K LITE 1.6B \"C:\\VQ3K\" README.TXT 13007 10 VQ3K.EXE 13008 300 *\r\n");
  EXPECT_EQ(RecordLineOf("VQ3K LITE 1.5", "C:\\V", "", 'B'), "B VQ3K LITE 1.5 \"C:\\V\" *\r\n");

  const std::string text = line + line;   // two lines: the first ends where the second starts
  ASSERT_EQ(RecordLineEnd(Bytes(text), Size(text), 0), line.size());
  EXPECT_EQ(RecordLineEnd(Bytes(text), Size(text), Size(line)), text.size());
  uint32_t q1 = 0, q2 = 0;
  ASSERT_TRUE(FindRecordQuotes(Bytes(text), 0, Size(line), &q1, &q2));
  EXPECT_EQ(text.substr(q1 + 1, q2 - q1 - 1), "C:\\VQ3K");
  EXPECT_EQ(text.substr(kRecordLineOpeningBytes, q1 - 1 - kRecordLineOpeningBytes), "VQ3K LITE 1.6B");
  EXPECT_EQ(text.substr(RecordEntriesStart(q2), entries.size()), entries);
  EXPECT_EQ(text[RecordEntriesStart(q2) + entries.size()], kRecordEntriesEnd);
}

TEST(RecordLine, ALineFeedEndsALineOnlyBeyondThirtyCharacters) {
  // A line feed at offset 30 is joined to the next line; one at offset 31 ends it.
  const std::string short30 = std::string(30, 'x') + "\n";
  const std::string long31 = std::string(31, 'x') + "\n";
  EXPECT_EQ(RecordLineEnd(Bytes(short30), Size(short30), 0), 0u);
  EXPECT_EQ(RecordLineEnd(Bytes(long31), Size(long31), 0), long31.size());
  const std::string joined = short30 + long31;
  EXPECT_EQ(RecordLineEnd(Bytes(joined), Size(joined), 0), joined.size());
}

TEST(RecordLine, ARecordNeedsBothQuotesAndRoomAfterThem) {
  struct Case {
    const char* what;
    std::string line;
    bool record;
  };
  const Case cases[] = {
      {"an empty record", "A P \"C:\\FOLDER\" *\r\n", true},
      {"two characters after the quote", "A P \"C:\\FOLDER\"*\r\n", false},
      {"no closing quote", "A P \"C:\\FOLDER *\r\n", false},
      {"no quote", "A P C:\\FOLDER xxxxxxxxxxxxxxx *\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t q1 = 0, q2 = 0;
    EXPECT_EQ(FindRecordQuotes(Bytes(c.line), 0, Size(c.line), &q1, &q2), c.record);
  }
}

}  // namespace
