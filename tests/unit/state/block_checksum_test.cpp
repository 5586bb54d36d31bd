// BlockChecksum reference values and VerifyPayloadBlock's guard and byte-order tests.
#include <gtest/gtest.h>

#include <vector>

#include "state/block_checksum.h"

namespace {

TEST(BlockChecksum, ReferenceValues) {
  // With no bytes to add, the result is the starting value 10.
  EXPECT_EQ(BlockChecksum(nullptr, 0), 10u);
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(BlockChecksum(abc, 3), 0x5E90D14Au);
}

TEST(BlockChecksum, HighBytesCountAsUnsigned) {
  // A byte of 0xFF must add 255, never -1: compare with the formula done by hand.
  const uint8_t high[] = {0x80, 0xFF};
  // By hand: 10 + 128 = 138, times 513 is 70794; then 70794 + 255 = 71049, times 513 is 36448137.
  // Both sums are below 2^20, so the shift adds nothing here.
  uint32_t sum = 10;
  for (uint32_t b : {0x80u, 0xFFu}) {
    uint32_t s = sum + b;
    sum = s * 513u + (s >> 20);
  }
  EXPECT_EQ(BlockChecksum(high, 2), sum);
  EXPECT_NE(BlockChecksum(high, 2), 0u);
}

// Block layout: a zero guard byte, the checksum with its low byte first, then the stream. The
// checksum covers the stream alone, and VerifyPayloadBlock takes the stream's length without the
// five bytes before it.
std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& stream) {
  uint32_t c = BlockChecksum(stream.data(), stream.size());
  std::vector<uint8_t> block = {0, uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
  block.insert(block.end(), stream.begin(), stream.end());
  return block;
}

TEST(VerifyPayloadBlock, IntactBlockPasses) {
  std::vector<uint8_t> block = MakeBlock({1, 2, 3, 4, 5, 6, 7});
  EXPECT_TRUE(VerifyPayloadBlock(block.data(), 7));
}

TEST(VerifyPayloadBlock, GuardOtherThanZeroFails) {
  std::vector<uint8_t> block = MakeBlock({1, 2, 3});
  // The checksum still matches, so only the guard can cause the refusal.
  block[0] = 1;
  EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3));
}

TEST(VerifyPayloadBlock, AnyOneChecksumByteWrongFails) {
  for (int i = 1; i <= 4; ++i) {
    std::vector<uint8_t> block = MakeBlock({9, 8, 7});
    block[i] ^= 0x01;
    EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3)) << "byte " << i;
  }
}

TEST(VerifyPayloadBlock, ReversedByteOrderFails) {
  std::vector<uint8_t> block = MakeBlock({'a', 'b', 'c'});
  // The stored bytes 4A D1 90 5E become 5E 90 D1 4A. All four differ, so the reversal is sure to
  // change the value.
  std::swap(block[1], block[4]);
  std::swap(block[2], block[3]);
  EXPECT_FALSE(VerifyPayloadBlock(block.data(), 3));
}

}  // namespace
