// OutputChecksum: the reference values and the padding of a last partial word.
#include <gtest/gtest.h>

#include <algorithm>

#include "format/output_checksum.h"

namespace {

TEST(OutputChecksum, ReferenceValues) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(OutputChecksumOf(abc, 3), 0xB4097CB6u);
  EXPECT_EQ(OutputChecksumOf(nullptr, 0), 0u);
}

TEST(OutputChecksum, LastPartialWordIsPaddedWithZeroBytesNotLeftOut) {
  // Any byte of a last partial word changes the value.
  const uint8_t bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  for (uint32_t length = 1; length <= 8; ++length) {
    SCOPED_TRACE(length);
    uint8_t changed[8];
    std::copy(bytes, bytes + 8, changed);
    changed[length - 1] ^= 0x40;
    EXPECT_NE(OutputChecksumOf(changed, length), OutputChecksumOf(bytes, length));
  }
}

}  // namespace
