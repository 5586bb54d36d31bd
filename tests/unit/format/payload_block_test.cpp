// The payload block's head: BlockChecksum reference values, the head as the packer
// writes it byte for byte, the installer's verification of guard and checksum, and which
// file the packer takes for an installer or a block file.
#include <gtest/gtest.h>

#include <vector>

#include "format/block_checksum.h"
#include "format/payload_block.h"

namespace {

TEST(BlockChecksum, ReferenceValues) {
  // With no bytes to add, the starting value 10 comes back unchanged.
  EXPECT_EQ(BlockChecksum(nullptr, 0), 10u);
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(BlockChecksum(abc, 3), 0x5E90D14Au);
}

TEST(BlockChecksum, HighBytesCountAsUnsigned) {
  // A byte of 0xFF must add 255, never -1: compare with the formula done by hand.
  const uint8_t high[] = {0x80, 0xFF};
  // By hand: 10 + 0x80 = 138, times 513 is 70794; 70794 + 255 = 71049, times 513 is 36448137. Both
  // sums are below 2^20, so the shift adds 0 here.
  uint32_t sum = 10;
  for (uint32_t b : {0x80u, 0xFFu}) {
    uint32_t s = sum + b;
    sum = s * 513u + (s >> 20);
  }
  EXPECT_EQ(BlockChecksum(high, 2), sum);
  EXPECT_NE(BlockChecksum(high, 2), 0u);
}

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& stream) {
  // The head's room comes first and the stream is appended behind it, so the stream starts at
  // offset kPayloadHeaderBytes.
  std::vector<uint8_t> block(kPayloadHeaderBytes);
  WritePayloadBlockHead(block.data(), stream.data(), static_cast<uint32_t>(stream.size()));
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

TEST(PayloadBlockHead, IsTheGuardThenTheChecksumLeastSignificantByteFirst) {
  const std::vector<uint8_t> block = MakeBlock({'a', 'b', 'c'});
  // The checksum of "abc" is 0x5E90D14A, so the bytes after the zero guard run 4A, D1, 90, 5E.
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + kPayloadHeaderBytes),
            (std::vector<uint8_t>{0x00, 0x4A, 0xD1, 0x90, 0x5E}));
}

TEST(VerifyPayloadBlock, IntactBlockPasses) {
  std::vector<uint8_t> block = MakeBlock({1, 2, 3, 4, 5, 6, 7});
  // The length passed is the stream's, 7, not the block's 12 bytes with the head.
  EXPECT_TRUE(VerifyPayloadBlock(block.data(), 7));
}

TEST(VerifyPayloadBlock, GuardOtherThanZeroFails) {
  std::vector<uint8_t> block = MakeBlock({1, 2, 3});
  // The checksum still matches the stream, so only the guard can make this fail.
  block[0] = 1;
  EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3));
}

TEST(VerifyPayloadBlock, AnyOneChecksumByteWrongFails) {
  // Byte 0 is the guard, so the checksum is bytes 1 to 4. Each round builds a new block to keep
  // the other three bytes right.
  for (int i = 1; i <= 4; ++i) {
    std::vector<uint8_t> block = MakeBlock({9, 8, 7});
    block[i] ^= 0x01;
    EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3)) << "byte " << i;
  }
}

TEST(VerifyPayloadBlock, ReversedByteOrderFails) {
  std::vector<uint8_t> block = MakeBlock({'a', 'b', 'c'});
  // The two swaps turn the four checksum bytes end for end; their values stay the same and only
  // their order is wrong.
  std::swap(block[1], block[4]);
  std::swap(block[2], block[3]);
  EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3));
}

TEST(PayloadFileKindOf, TellsInstallersAndBlockFilesByTheirFirstBytes) {
  struct Case {
    std::vector<uint8_t> head;
    PayloadFileKind kind;
  };
  // An installer needs both letters in order, while a single zero byte, the guard, is enough for a
  // block file. A zero in second place does not count, and an empty file is neither.
  const Case cases[] = {
      {{'M', 'Z', 0x90}, PayloadFileKind::Installer},
      {{'M', 'Z'}, PayloadFileKind::Installer},
      {{0x00, 0x4A}, PayloadFileKind::BlockFile},
      {{0x00}, PayloadFileKind::BlockFile},
      {{'M'}, PayloadFileKind::Neither},
      {{'Z', 'M'}, PayloadFileKind::Neither},
      {{0x01, 0x00}, PayloadFileKind::Neither},
      {{}, PayloadFileKind::Neither},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PayloadFileKindOf(c.head.data(), c.head.size()), c.kind)
        << "a file of " << c.head.size() << " bytes";
}

}  // namespace
