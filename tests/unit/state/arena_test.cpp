// The text and node arenas and AllocateZeroed: chunk sizes, carving from the top,
// exact fits, abandoned remainders, node rounding, the exhaustion report on failure.
#include <gtest/gtest.h>

#include "state/arena.h"
#include "support/allocation_seams.h"
#include "support/reset_state.h"

namespace {

// The arenas are shared globals, so each test starts from ResetArenas. Passing nullptr in TearDown
// drops the test's allocator and exhaustion handler, which would otherwise stay in force for the
// next test.
struct ArenaTest : ::testing::Test {
  void SetUp() override { ResetArenas(); }
  void TearDown() override {
    SetRawAllocator(nullptr);
    SetExhaustionHandler(nullptr);
  }
};

TEST_F(ArenaTest, FirstTextRequestTakesTheTopOfA32KChunk) {
  uint8_t* block = static_cast<uint8_t*>(TextArenaAllocate(100));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(textArena.remaining, 32768u - 100);
  // Blocks are carved from the top down, so the new block starts at the chunk's remaining count:
  // 32768 - 100 = 32668.
  EXPECT_EQ(block, textArena.chunk + 32768 - 100);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(block[i], 0);
}

TEST_F(ArenaTest, OversizedRequestGetsAChunkOfItsOwnAndTheNextRequestANewChunk) {
  uint8_t* big = static_cast<uint8_t*>(TextArenaAllocate(40000));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big, textArena.chunk);
  // A request above 32768 gets a chunk of exactly its own size. Nothing is left over, so even one
  // more byte needs a new chunk.
  EXPECT_EQ(textArena.remaining, 0u);
  uint8_t* next = static_cast<uint8_t*>(TextArenaAllocate(1));
  EXPECT_NE(textArena.chunk, big);
  EXPECT_EQ(next, textArena.chunk + 32767);
}

TEST_F(ArenaTest, ExactFitLeavesZeroAndOneMoreAbandonsTheRest) {
  TextArenaAllocate(32768 - 100);
  uint8_t* chunk = textArena.chunk;
  uint8_t* fit = static_cast<uint8_t*>(TextArenaAllocate(100));
  EXPECT_EQ(fit, chunk);
  EXPECT_EQ(textArena.remaining, 0u);

  ResetArenas();
  TextArenaAllocate(32768 - 100);
  chunk = textArena.chunk;
  // 101 bytes do not fit in the 100 left, so those are given up and the new chunk keeps 32667.
  TextArenaAllocate(101);
  EXPECT_NE(textArena.chunk, chunk);
  EXPECT_EQ(textArena.remaining, 32768u - 101);
}

TEST_F(ArenaTest, NodeRequestsRoundUpToFourAndUse256KChunks) {
  NodeArenaAllocate(10);
  // 10 rounds up to 12, while the 12 requested next is already a multiple of four, giving 24 in
  // total.
  EXPECT_EQ(nodeArena.remaining, 0x40000u - 12);
  NodeArenaAllocate(12);
  EXPECT_EQ(nodeArena.remaining, 0x40000u - 24);
}

int exhaustionReports = 0;
void CountExhaustion() { ++exhaustionReports; }
void* FailingAllocator(uint32_t) { return nullptr; }

TEST_F(ArenaTest, FailedChunkReportsExhaustionAndTriesAgainNextTime) {
  SetExhaustionHandler(CountExhaustion);
  SetRawAllocator(FailingAllocator);
  exhaustionReports = 0;
  EXPECT_EQ(TextArenaAllocate(10), nullptr);
  // With remaining at zero after the failure, the next request asks for a chunk again.
  EXPECT_EQ(textArena.remaining, 0u);
  EXPECT_EQ(exhaustionReports, 1);
  SetRawAllocator(nullptr);
  EXPECT_NE(TextArenaAllocate(10), nullptr);
  EXPECT_EQ(exhaustionReports, 1);
}

}  // namespace
