// The entry text "NAME DATE SIZE " read by the one reader that extraction, the record
// inspection and the packer share: what counts as an entry, where the walk goes next,
// and that nothing past the given end is read; and the writer's text read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/block_archive.h"

namespace {

// The entries read from text[0, end) (end: the whole text unless given), each as
// "name/date/size", and where the walk stopped.
struct Walk {
  std::vector<std::string> entries;
  uint32_t stoppedAt;
};

Walk WalkEntries(const std::string& text, uint32_t end) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text.data());
  Walk walk{{}, 0};
  ArchiveEntryText e{};
  while (walk.stoppedAt < end && ReadArchiveEntry(bytes, end, &walk.stoppedAt, &e))
    walk.entries.push_back(text.substr(e.nameStart, e.nameEnd - e.nameStart) + "/" +
                           std::to_string(e.date) + "/" + std::to_string(e.size));
  return walk;
}

TEST(ReadArchiveEntry, ReadsEntriesAsTheFormattedInputDoesAndStopsWhereNoneStands) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t end;   // 0: the whole text
    std::vector<std::string> entries;
    uint32_t stoppedAt;
  };
  const Case cases[] = {
      {"two entries", "A.TXT 1 2 B 3 4 ", 0, {"A.TXT/1/2", "B/3/4"}, 16},
      {"size 0 and the largest numbers", "E 0 0 F 4294967295 4294967295 ", 0,
       {"E/0/0", "F/4294967295/4294967295"}, 30},
      {"a number above 2^32 - 1 is kept modulo 2^32", "G 4294967296 5 ", 0, {"G/0/5"}, 15},
      {"white space and a sign before a number", "H \t+7 -1 ", 0, {"H/7/4294967295"}, 9},
      {"an entry that starts with a space has an empty name", " X 1 2 ", 0, {}, 0},
      {"two spaces in a row end the walk there", "A 1 2  B 3 4 ", 0, {"A/1/2"}, 6},
      {"a name without two numbers", "A 1 2 B 3 x ", 0, {"A/1/2"}, 6},
      {"a name that runs to the end", "A 1 2 NAME", 0, {"A/1/2"}, 6},
      {"numbers are not read past the end", "A 1 2 B 3 4 ", 9, {"A/1/2"}, 6},
      {"the list's end mark is no number", "A 1 2 *\r\n", 0, {"A/1/2"}, 6},
  };
  for (const Case& c : cases) {
    const Walk walk = WalkEntries(c.text, c.end ? c.end : static_cast<uint32_t>(c.text.size()));
    EXPECT_EQ(walk.entries, c.entries) << c.what;
    EXPECT_EQ(walk.stoppedAt, c.stoppedAt) << c.what;
  }
}

TEST(WriteArchiveEntry, WritesWhatTheReaderReadsBack) {
  for (uint32_t value : {0u, 7u, 13007u, 4294967295u}) {
    char out[EntryTextBytes(8)];
    const uint32_t n = WriteArchiveEntry(out, "NAME.TXT", 8, value, 4294967295u - value);
    const std::string text(out, n);
    EXPECT_EQ(text, "NAME.TXT " + std::to_string(value) + " " +
                        std::to_string(4294967295u - value) + " ");
    EXPECT_EQ(WalkEntries(text, n).entries,
              std::vector<std::string>{"NAME.TXT/" + std::to_string(value) + "/" +
                                       std::to_string(4294967295u - value)});
  }
}

}  // namespace
