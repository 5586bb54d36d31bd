// The packer's strict reader of a decoded BlockArchive (ParseArchive, used by unpack,
// list and the round trip): every way a block can fail the "NAME DATE SIZE " header or
// its bodies, each refused with the line that names it, and the well-formed block read
// with its bodies' places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "block_archive.h"
#include "format/block_archive.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The test compares error with the whole message, so rewording one in ParseArchive, or changing
// the entry number or byte position it prints, fails here.
struct Refusal {
  const char* what;
  std::string archive;
  std::string error;   // the whole message
};

TEST(ParseArchive, RefusesEveryMalformedBlockNamingTheFault) {
  // Two faults share this message: no '<' within the limit, and a 0xFF byte before it. The number
  // is built from kMaxArchiveHeaderBytes, so the text follows the constant.
  const std::string noMark = "no archive end mark '<' in the first " +
                             std::to_string(kMaxArchiveHeaderBytes + 1) +
                             " bytes, or a 0xFF byte before it";
  // The numbers follow from the texts: in "A 7 3 B 1 <xyz" the first entry takes header bytes 0 to
  // 5, so the second starts at byte 6. 4294967296 is 2^32, one more than a 32-bit date holds. With
  // sizes 3 and 1 over the body xyz, A uses all three bytes and none is left for B.
  const std::vector<Refusal> cases = {
      {"empty", "", noMark},
      {"no end mark", "A 7 3 xyz", noMark},
      {"0xFF before the mark", "A 7 3 \xFF<xyz", noMark},
      {"size missing", "A 7 <xyz", "archive entry 1 at header byte 0 is not \"NAME DATE SIZE \""},
      {"no space before the mark", "A 7 3<xyz", "archive entry 1 at header byte 0 is not \"NAME DATE SIZE \""},
      {"a letter in the size", "A 7 3x <xyz", "archive entry 1 at header byte 0 is not \"NAME DATE SIZE \""},
      {"two spaces", "A 7  3 <xyz", "archive entry 1 at header byte 0 is not \"NAME DATE SIZE \""},
      {"date past 32 bits", "A 4294967296 3 <xyz", "archive entry 1 at header byte 0 is not \"NAME DATE SIZE \""},
      {"second entry cut short", "A 7 3 B 1 <xyz", "archive entry 2 at header byte 6 is not \"NAME DATE SIZE \""},
      {"size past the block", "A 7 4 <xyz", "A: its size 4 runs past the end of the block"},
      {"second size past the block", "A 7 3 B 1 1 <xyz", "B: its size 1 runs past the end of the block"},
      {"bytes after the bodies", "A 7 1 <xyz", "2 bytes after the last file body"},
  };
  for (const Refusal& c : cases) {
    std::vector<ArchiveMember> entries;
    std::string error;
    EXPECT_FALSE(ParseArchive(Bytes(c.archive), &entries, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST(ParseArchive, ReadsEachEntryWithItsBodysPlace) {
  std::vector<ArchiveMember> entries;
  std::string error;
  ASSERT_TRUE(ParseArchive(Bytes("A.TXT 4294967295 3 B 0 0 C.DAT 33 2 <xyzpq"), &entries, &error))
      << error;
  ASSERT_EQ(entries.size(), 3u);
  // Ends with the '<', so its length, 37, is the offset of the first body byte.
  const std::string header = "A.TXT 4294967295 3 B 0 0 C.DAT 33 2 <";
  EXPECT_EQ(entries[0].name, "A.TXT");
  EXPECT_EQ(entries[0].date, 4294967295u);
  EXPECT_EQ(entries[0].size, 3u);
  EXPECT_EQ(entries[0].offset, header.size());
  EXPECT_EQ(entries[1].name, "B");
  EXPECT_EQ(entries[1].size, 0u);
  // The header stores no offsets: each body starts where the one before it ends. B is empty, so B
  // and C.DAT both start at 37 + 3 = 40.
  EXPECT_EQ(entries[1].offset, header.size() + 3);
  EXPECT_EQ(entries[2].name, "C.DAT");
  EXPECT_EQ(entries[2].date, 33u);
  EXPECT_EQ(entries[2].offset, header.size() + 3);
}

}  // namespace
