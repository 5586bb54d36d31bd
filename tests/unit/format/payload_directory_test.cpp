// The payload section's directory: what the writer puts before the blocks, the reader
// finds again (also in a constant expression, as the generated payload source reads it),
// and every directory that would point past the section is refused with the block that
// does not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "format/payload_directory.h"

namespace {

// A section of blocks with these stream lengths (their bytes all 0x5A).
std::vector<uint8_t> Section(const std::vector<uint32_t>& lengths) {
  std::vector<uint8_t> section(PayloadDirectoryBytes(static_cast<uint32_t>(lengths.size())));
  WritePayloadDirectory(section.data(), lengths.data(), static_cast<uint32_t>(lengths.size()));
  for (uint32_t length : lengths) section.insert(section.end(), kPayloadHeaderBytes + length, 0x5A);
  return section;
}

constexpr uint8_t kTwoBlocks[] = {'V', 'Q', '3', 'K', 'P', 'A', 'Y', '1', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                  0, 1, 2, 3, 4, 0x61, 0, 1, 2, 3, 4};
constexpr PayloadImageDirectory kRead = PayloadImageDirectoryOf(kTwoBlocks, sizeof kTwoBlocks);
static_assert(kRead.count == 2 && kRead.blocks[0].offset == 20 && kRead.blocks[0].streamLength == 1 &&
                  kRead.blocks[1].offset == 26 && kRead.blocks[1].streamLength == 0,
              "the directory is read in a constant expression");

TEST(PayloadDirectory, WrittenAndReadBack) {
  const std::vector<uint8_t> section = Section({7, 0, 300});
  EXPECT_EQ(std::memcmp(section.data(), "VQ3KPAY1\3\0\0\0\7\0\0\0\0\0\0\0\x2C\1\0\0", 24), 0);
  PayloadImageDirectory directory;
  uint32_t bad = 99;
  ASSERT_EQ(ReadPayloadDirectory(section.data(), section.size(), &directory, &bad), PayloadDirectoryFits);
  ASSERT_EQ(directory.count, 3u);
  const uint64_t offsets[] = {24, 24 + 12, 24 + 12 + 5};
  const uint32_t lengths[] = {7, 0, 300};
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(directory.blocks[k].offset, offsets[k]) << k;
    EXPECT_EQ(directory.blocks[k].streamLength, lengths[k]) << k;
  }
}

TEST(PayloadDirectory, RefusedWhenItPointsPastTheSection) {
  const std::vector<uint8_t> good = Section({7, 0, 300});
  struct Case {
    const char* what;
    std::vector<uint8_t> section;
    PayloadDirectoryFault fault;
    uint32_t badBlock;
  };
  std::vector<uint8_t> otherMagic = good;
  otherMagic[7] = '0';
  std::vector<uint8_t> tooMany = good;
  tooMany[8] = kMaxImageBlocks + 1;
  std::vector<uint8_t> huge = good;
  huge[12 + 4 + 3] = 0xFF;   // block 1 claims almost 4 GB
  const Case cases[] = {
      {"empty", {}, PayloadDirectoryMissing, 0},
      {"the magic alone", std::vector<uint8_t>(good.begin(), good.begin() + 8), PayloadDirectoryMissing, 0},
      {"another magic", otherMagic, PayloadDirectoryMissing, 0},
      {"more blocks than any directory counts", tooMany, PayloadDirectoryMissing, 0},
      {"the lengths cut off", std::vector<uint8_t>(good.begin(), good.begin() + 20), PayloadDirectoryMissing, 0},
      {"the last block one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1),
       PayloadDirectoryBlockPastEnd, 2},
      {"a length past any section", huge, PayloadDirectoryBlockPastEnd, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PayloadImageDirectory directory;
    uint32_t bad = 99;
    EXPECT_EQ(ReadPayloadDirectory(c.section.data(), c.section.size(), &directory, &bad), c.fault);
    if (c.fault == PayloadDirectoryBlockPastEnd) {
      EXPECT_EQ(bad, c.badBlock);
    }
  }
}

}  // namespace
