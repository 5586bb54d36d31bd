// The runtime layer's retry of a held file: a deletion, a rename, a folder removal or an
// open that another program's hold refuses for a moment succeeds once the hold ends
// within the bound, a longer hold fails after the whole bound, and any other failure
// fails at once. The pauses between tries are counted, not waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_faults.h"
#include "platform/rtl/rtl_retry.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

uint32_t pauses = 0;
uint32_t pausedMs = 0;
void CountPause(uint32_t milliseconds) {
  ++pauses;
  pausedMs += milliseconds;
}

constexpr uint32_t kBoundMs = kRtlRetrySteps * kRtlRetryStepMs;

class RtlRetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = NewScratchFolder("retry");
    ASSERT_FALSE(root_.empty());
    RtlClearFaults();
    RtlSetPause(CountPause);
    pauses = 0;
    pausedMs = 0;
  }
  void TearDown() override {
    RtlClearFaults();
    RtlSetPause(nullptr);
    fs::remove_all(root_);
  }
  std::string P(const std::string& name) const { return root_ + "\\" + name; }
  std::string H(const std::string& name) const { return root_ + "/" + name; }

  // Makes what the operation works on and runs it once; true when it succeeded, as
  // the disk shows.
  bool Run(RtlOperation op) {
    std::ofstream(H("file")) << "x";
    std::ofstream(H("new")) << "y";
    fs::create_directory(H("dir"));
    switch (op) {
      case RtlOperation::DeleteFile:
        return RtlDeleteFile(P("file").c_str()) == 0 && !fs::exists(H("file"));
      case RtlOperation::RemoveFolder:
        return RtlRemoveFolder(P("dir").c_str()) == 0 && !fs::exists(H("dir"));
      case RtlOperation::ReplaceFile:
        return RtlReplaceFile(P("new").c_str(), P("file").c_str()) == 0 && !fs::exists(H("new"));
      case RtlOperation::OpenFile: {
        FILE* f = RtlOpenFile(P("file").c_str(), "wb");
        if (f) std::fclose(f);
        return f != nullptr;
      }
      default: return false;
    }
  }

  std::string root_;
};

RtlFault Hold(RtlOperation op, uint32_t nth, uint32_t times,
              RtlFaultEffect effect = RtlFaultEffect::Held) {
  RtlFault f{op, nth, nullptr, nullptr, effect, 0, false};
  f.times = times;
  return f;
}

const RtlOperation kRetried[] = {RtlOperation::DeleteFile, RtlOperation::RemoveFolder,
                                 RtlOperation::ReplaceFile, RtlOperation::OpenFile};

const char* NameOf(RtlOperation op) {
  switch (op) {
    case RtlOperation::DeleteFile: return "delete";
    case RtlOperation::RemoveFolder: return "remove folder";
    case RtlOperation::ReplaceFile: return "replace";
    case RtlOperation::OpenFile: return "open";
    default: return "?";
  }
}

TEST_F(RtlRetryTest, AShortHoldIsWaitedOut) {
  // A scanner that keeps the file for five tries (held, or access denied as Windows
  // says while a deletion is pending): the sixth try succeeds.
  for (RtlFaultEffect effect : {RtlFaultEffect::Held, RtlFaultEffect::Denied}) {
    for (RtlOperation op : kRetried) {
      SCOPED_TRACE(NameOf(op));
      RtlClearFaults();
      pauses = pausedMs = 0;
      ASSERT_TRUE(RtlArmFault(Hold(op, 1, 5, effect)));
      EXPECT_TRUE(Run(op));
      EXPECT_EQ(RtlFaultsFired(), 5u);
      EXPECT_EQ(RtlCallCount(op), 6u);
      EXPECT_EQ(pauses, 5u);
      EXPECT_EQ(pausedMs, 5 * kRtlRetryStepMs);
    }
  }
}

TEST_F(RtlRetryTest, AHoldLongerThanTheBoundFails) {
  for (RtlOperation op : kRetried) {
    SCOPED_TRACE(NameOf(op));
    RtlClearFaults();
    pauses = pausedMs = 0;
    ASSERT_TRUE(RtlArmFault(Hold(op, 0, 1)));   // every call: held for good
    EXPECT_FALSE(Run(op));
    EXPECT_EQ(RtlCallCount(op), kRtlRetrySteps + 1);
    EXPECT_EQ(pausedMs, kBoundMs);
  }
  // The hold that ends on the last try is still waited out.
  RtlClearFaults();
  ASSERT_TRUE(RtlArmFault(Hold(RtlOperation::DeleteFile, 1, kRtlRetrySteps)));
  EXPECT_TRUE(Run(RtlOperation::DeleteFile));
}

TEST_F(RtlRetryTest, OtherFailuresFailAtOnce) {
  // A plain failure (a full disk, a damaged folder) is not a hold.
  for (RtlOperation op : kRetried) {
    SCOPED_TRACE(NameOf(op));
    RtlClearFaults();
    pauses = 0;
    ASSERT_TRUE(RtlArmFault(Hold(op, 1, 1, RtlFaultEffect::Fail)));
    EXPECT_FALSE(Run(op));
    EXPECT_EQ(RtlCallCount(op), 1u);
    EXPECT_EQ(pauses, 0u);
  }
  // Nothing there: no try again either.
  RtlClearFaults();
  EXPECT_EQ(RtlDeleteFile(P("absent").c_str()), -1);
  EXPECT_EQ(RtlOpenFile(P("absent").c_str(), "rb"), nullptr);
  EXPECT_EQ(RtlRemoveFolder(P("absent").c_str()), -1);
  EXPECT_EQ(pauses, 0u);
}

TEST_F(RtlRetryTest, AFolderCreationRefusedToTheUserSaysSoAndIsNotRetried) {
  ASSERT_TRUE(RtlArmFault(Hold(RtlOperation::CreateFolder, 1, 1, RtlFaultEffect::Denied)));
  EXPECT_EQ(RtlCreateFolder(P("a").c_str()), kRtlAccessDenied);
  EXPECT_EQ(RtlCallCount(RtlOperation::CreateFolder), 1u);
  EXPECT_EQ(pauses, 0u);
  EXPECT_FALSE(fs::exists(H("a")));
  // Any other failure stays -1.
  EXPECT_EQ(RtlCreateFolder(P("missing\\a").c_str()), -1);
  EXPECT_EQ(RtlCreateFolder(P("a").c_str()), 0);
}

}  // namespace
