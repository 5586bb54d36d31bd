// The runtime layer's fault hook: an armed fault fails exactly the call it names (by
// operation, count, path and mode), a failing stream takes its byte budget and then
// refuses writes and close, the observer sees every path, and clearing the hook gives
// the plain behaviour back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "format/dos_date.h"
#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_faults.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class RtlFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = NewScratchFolder("faults");
    ASSERT_FALSE(root_.empty());
    RtlClearFaults();
  }
  void TearDown() override {
    RtlClearFaults();
    fs::remove_all(root_);
  }
  std::string P(const std::string& name) const { return root_ + "\\" + name; }
  void Touch(const std::string& name) const { std::ofstream(root_ + "/" + name) << "x"; }

  std::string root_;
};

RtlFault FailNth(RtlOperation op, uint32_t nth, const char* pathPart = nullptr) {
  return {op, nth, pathPart, nullptr, RtlFaultEffect::Fail, 0, false};
}

TEST_F(RtlFaultsTest, AnArmedFaultFailsOnlyTheNthMatchingCall) {
  Touch("a");
  Touch("b");
  Touch("c");
  ASSERT_TRUE(RtlArmFault(FailNth(RtlOperation::DeleteFile, 2)));
  EXPECT_EQ(RtlDeleteFile(P("a").c_str()), 0);
  EXPECT_EQ(RtlDeleteFile(P("b").c_str()), -1);   // the second call
  EXPECT_EQ(RtlDeleteFile(P("c").c_str()), 0);    // spent: later calls go ahead
  EXPECT_TRUE(fs::exists(root_ + "/b"));
  EXPECT_FALSE(fs::exists(root_ + "/c"));
  EXPECT_EQ(RtlFaultsFired(), 1u);
  EXPECT_EQ(RtlCallCount(RtlOperation::DeleteFile), 3u);
}

TEST_F(RtlFaultsTest, EachOperationCanBeFailedByPath) {
  Touch("file");
  fs::create_directory(root_ + "/dir");
  // Every operation, armed for "every call on this path", reports its failure value
  // while the same call on another path goes ahead.
  for (int op = 0; op < kRtlOperationCount; ++op) {
    RtlClearFaults();
    RtlArmFault(FailNth(static_cast<RtlOperation>(op), 0, "file"));
    RtlArmFault(FailNth(static_cast<RtlOperation>(op), 0, "dir"));
    const std::string f = P("file");
    const std::string d = P("dir");
    const std::string other = P("other");
    FILE* stream = nullptr;
    uint16_t date = 0, time = 0;
    switch (static_cast<RtlOperation>(op)) {
      case RtlOperation::OpenFile:
        EXPECT_EQ(RtlOpenFile(f.c_str(), "rb"), nullptr);
        stream = RtlOpenFile(other.c_str(), "wb");
        EXPECT_NE(stream, nullptr);
        if (stream) fclose(stream);
        break;
      case RtlOperation::PathExists:
        EXPECT_FALSE(RtlPathExists(f.c_str()));
        EXPECT_TRUE(RtlPathExists(root_.c_str()));
        break;
      case RtlOperation::DeleteFile:
        EXPECT_EQ(RtlDeleteFile(f.c_str()), -1);
        EXPECT_TRUE(fs::exists(root_ + "/file"));
        break;
      case RtlOperation::CreateFolder:
        EXPECT_EQ(RtlCreateFolder(P("dir2").c_str()), -1);
        EXPECT_EQ(RtlCreateFolder(P("new").c_str()), 0);
        break;
      case RtlOperation::RemoveFolder:
        EXPECT_EQ(RtlRemoveFolder(d.c_str()), -1);
        EXPECT_TRUE(fs::exists(root_ + "/dir"));
        break;
      case RtlOperation::ReplaceFile:
        Touch("src");
        EXPECT_EQ(RtlReplaceFile(P("src").c_str(), f.c_str()), -1);
        EXPECT_TRUE(fs::exists(root_ + "/src"));
        break;
      case RtlOperation::CountFolderEntries:
        EXPECT_EQ(RtlCountFolderEntries(d.c_str(), 3), 0);
        EXPECT_EQ(RtlCountFolderEntries(root_.c_str(), 3), 3);
        break;
      case RtlOperation::FileLength:
      case RtlOperation::GetFileDosTime:
      case RtlOperation::SetFileDosTime:
        stream = RtlOpenFile(f.c_str(), "rb");
        ASSERT_NE(stream, nullptr);
        if (static_cast<RtlOperation>(op) == RtlOperation::FileLength)
          EXPECT_EQ(RtlFileLength(stream), -1);
        else if (static_cast<RtlOperation>(op) == RtlOperation::GetFileDosTime)
          EXPECT_EQ(RtlGetFileDosTime(stream, &date, &time), -1);
        else
          EXPECT_EQ(RtlSetFileDosTime(stream, 0x5B2F, 0), -1);
        fclose(stream);
        break;
    }
    EXPECT_GE(RtlFaultsFired(), 1u) << "operation " << op;
  }
}

TEST_F(RtlFaultsTest, OpenFaultsCanBeLimitedToAMode) {
  Touch("list");
  RtlFault fault = FailNth(RtlOperation::OpenFile, 0, "list");
  fault.modePart = "w";
  RtlArmFault(fault);
  FILE* reading = RtlOpenFile(P("list").c_str(), "rb");
  EXPECT_NE(reading, nullptr);
  if (reading) fclose(reading);
  EXPECT_EQ(RtlOpenFile(P("list").c_str(), "wb"), nullptr);
}

// A failing stream behaves as a disk that fills up: the bytes within the budget reach
// the file, the rest are refused, and flush and close report it.
TEST_F(RtlFaultsTest, AFailingStreamTakesItsBudgetThenRefuses) {
  struct Case {
    uint32_t budget;
    bool failClose;
    size_t written;         // bytes offered
    bool flushFails;
    bool closeFails;
    size_t onDisk;
  } cases[] = {
      {100, false, 50, false, false, 50},   // within the budget
      {10, false, 50, true, true, 10},      // runs out
      {0, false, 1, true, true, 0},
      {100, true, 50, false, true, 50},     // every byte written, the close fails
  };
  for (const Case& c : cases) {
    RtlClearFaults();
    RtlArmFault({RtlOperation::OpenFile, 1, "out", "w", RtlFaultEffect::FailingStream, c.budget,
                 c.failClose});
    FILE* f = RtlOpenFile(P("out").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string bytes(c.written, 'b');
    fwrite(bytes.data(), 1, bytes.size(), f);
    EXPECT_EQ(fflush(f) != 0, c.flushFails) << c.budget;
    EXPECT_EQ(fclose(f) != 0, c.closeFails) << c.budget;
    EXPECT_EQ(fs::file_size(root_ + "/out"), c.onDisk) << c.budget;
  }
}

// The calls on an open stream find the real file behind a failing stream.
TEST_F(RtlFaultsTest, AFailingStreamWithinItsBudgetKeepsLengthAndDate) {
  RtlArmFault({RtlOperation::OpenFile, 1, "out", "w", RtlFaultEffect::FailingStream, 100, false});
  FILE* f = RtlOpenFile(P("out").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite("hello", 1, 5, f);
  const uint16_t date = MakeDosDate(2001, 1, 1);
  EXPECT_EQ(RtlSetFileDosTime(f, date, MakeDosTime(3, 0, 0)), 0);
  EXPECT_EQ(RtlFileLength(f), 5);
  uint16_t readDate = 0, readTime = 0;
  EXPECT_EQ(RtlGetFileDosTime(f, &readDate, &readTime), 0);
  EXPECT_EQ(readDate, date);
  EXPECT_EQ(fclose(f), 0);
}

std::vector<std::string> observed;
bool Observe(RtlOperation, const char* path, const char*) {
  observed.push_back(path);
  return std::string(path).find("refused") != std::string::npos;
}

TEST_F(RtlFaultsTest, TheObserverSeesEveryPathAsTheCoreWroteIt) {
  observed.clear();
  RtlSetPathObserver(Observe);
  RtlPathExists("C:\\A\\B");
  RtlCreateFolder(P("x").c_str());
  FILE* f = RtlOpenFile(P("x\\y").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  RtlFileLength(f);
  fclose(f);
  std::vector<std::string> expected = {"C:\\A\\B", P("x"), P("x\\y"), P("x\\y")};
  EXPECT_EQ(observed, expected);
  // A refused call fails as a fault would.
  fs::create_directory(root_ + "/refused");
  EXPECT_FALSE(RtlPathExists(P("refused").c_str()));
  RtlClearFaults();
  EXPECT_TRUE(RtlPathExists(P("refused").c_str()));
  EXPECT_EQ(observed.size(), expected.size() + 1);   // cleared: no more calls seen
}

TEST_F(RtlFaultsTest, TheTableHoldsAFixedNumberOfFaults) {
  for (int i = 0; i < kMaxArmedFaults; ++i) EXPECT_TRUE(RtlArmFault(FailNth(RtlOperation::DeleteFile, 1)));
  EXPECT_FALSE(RtlArmFault(FailNth(RtlOperation::DeleteFile, 1)));
}

}  // namespace
