// OutputChecksum: the reference values, padding of a last partial word, and that
// feeding in pieces gives the same value as feeding at once.
#include <gtest/gtest.h>

#include "codec/output_checksum.h"

namespace {

TEST(OutputChecksum, ReferenceValues) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(OutputChecksumOf(abc, 3), 0xB4097CB6u);
  EXPECT_EQ(OutputChecksumOf(nullptr, 0), 0u);
}

TEST(OutputChecksum, PiecesGiveTheSameValueAsOneFeed) {
  uint8_t bytes[23];
  for (int i = 0; i < 23; ++i) bytes[i] = static_cast<uint8_t>(0x9D * i + 7);
  for (uint32_t split1 = 0; split1 <= 23; ++split1) {
    for (uint32_t split2 = split1; split2 <= 23; ++split2) {
      OutputChecksum state;
      ResetOutputChecksum(state);
      FeedOutputChecksum(state, bytes, split1);
      FeedOutputChecksum(state, bytes + split1, split2 - split1);
      FeedOutputChecksum(state, bytes + split2, 23 - split2);
      ASSERT_EQ(FinishOutputChecksum(state, 23), OutputChecksumOf(bytes, 23))
          << split1 << " " << split2;
    }
  }
}

TEST(OutputChecksum, PartialWordIsPaddedWithZeroBytesNotLeftOut) {
  // "abc" and "abc\0" share the padded word; only the mixed-in length differs.
  const uint8_t abc0[] = {'a', 'b', 'c', 0};
  OutputChecksum state;
  ResetOutputChecksum(state);
  FeedOutputChecksum(state, abc0, 4);
  EXPECT_EQ(FinishOutputChecksum(state, 3), 0xB4097CB6u);
}

}  // namespace
