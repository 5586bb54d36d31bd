// Holding an installation folder on the host file system: what refuses a hold (a link
// on the way, a file in place of the folder, a system folder reached by another name),
// the levels a hold creates and takes back, and the held folder's files (never through
// a link, never a file with a second name, deleted only while unchanged when asked so).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rtl/rtl.h"
#include "state/held_folder.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

class HeldFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = NewScratchFolder("held");
    ASSERT_FALSE(root_.empty());
    oldCwd_ = fs::current_path();
    fs::current_path(root_);
    MakeTestDrive();
  }
  void TearDown() override {
    RtlReleaseFolder(&held_);
    fs::current_path(oldCwd_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  std::string root_;
  fs::path oldCwd_;
  RtlHeldFolder held_{};
  SystemFolders none_{};
};

TEST_F(HeldFolderTest, WhatRefusesAHold) {
  fs::create_directories("C:/real/inner");
  fs::create_directory_symlink(root_ + "/C:/real", "C:/linked");
  Write("C:/afile", "x");
  struct Case {
    const char* folder;
    FolderHoldResult result;
  } cases[] = {
      {"C:\\real\\inner", FolderHeld},
      {"C:\\linked\\inner", FolderHoldLink},   // a link above the folder
      {"C:\\linked", FolderHoldLink},          // the folder itself a link
      {"C:\\afile", FolderHoldNotFolder},
      {"C:\\afile\\sub", FolderHoldMissing},   // below a file: it cannot exist
      {"C:\\none\\sub", FolderHoldMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(HoldInstallationFolder(c.folder, false, none_, &held_), c.result);
    EXPECT_EQ(held_.levelCount > 0, c.result == FolderHeld);
    RtlReleaseFolder(&held_);
  }
}

// Levels a hold makes are held as they are made, counted, and taken back innermost
// first; a level that was there before stays.
TEST_F(HeldFolderTest, CreatedLevelsAreTakenBack) {
  fs::create_directory("C:/there");
  ASSERT_EQ(HoldInstallationFolder("C:\\there\\a\\b", true, none_, &held_), FolderHeld);
  EXPECT_TRUE(fs::is_directory("C:/there/a/b"));
  EXPECT_EQ(held_.levelCount - held_.firstCreated, 2u);
  EXPECT_EQ(RtlRemoveCreatedLevels(&held_), 0);
  EXPECT_FALSE(fs::exists("C:/there/a"));
  EXPECT_TRUE(fs::is_directory("C:/there"));
  EXPECT_EQ(held_.levelCount, 0u);
}

// A system folder named by the environment through a compatibility link ("All Users"
// leads to ProgramData): the text of the typed folder is not the system folder's, its
// final path is.
TEST_F(HeldFolderTest, ASystemFolderByItsFinalPath) {
  fs::create_directories("C:/ProgramData/x");
  fs::create_directory_symlink(root_ + "/C:/ProgramData", "C:/All Users");
  SystemFolders system{};
  AddSystemFolder(&system, "C:\\All Users");
  ASSERT_EQ(FolderFaultOf("C:\\ProgramData", system), FolderFits);   // the text rule passes
  EXPECT_EQ(HoldInstallationFolder("C:\\ProgramData", false, system, &held_), FolderHoldSystem);
  EXPECT_EQ(held_.levelCount, 0u);
  EXPECT_EQ(HoldInstallationFolder("C:\\ProgramData\\x", false, system, &held_), FolderHeld);
}

TEST_F(HeldFolderTest, FilesOfTheHeldFolder) {
  fs::create_directory("C:/f");
  fs::create_directory("C:/elsewhere");
  Write("C:/elsewhere/target", "not ours");
  Write("C:/f/plain", "plain");
  fs::create_symlink(root_ + "/C:/elsewhere/target", "C:/f/symlink");
  ASSERT_EQ(link("C:/elsewhere/target", "C:/f/hardlink"), 0);
  ASSERT_EQ(HoldInstallationFolder("C:\\f", false, none_, &held_), FolderHeld);

  for (const char* name : {"symlink", "hardlink"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RtlOpenInFolder(held_, name, "rb"), nullptr);
    EXPECT_EQ(RtlOpenInFolder(held_, name, "wb"), nullptr);
    EXPECT_EQ(RtlDeleteInFolder(held_, name, nullptr), -1);
    EXPECT_TRUE(RtlExistsInFolder(held_, name));
  }
  EXPECT_EQ(Read("C:/elsewhere/target"), "not ours");

  FILE* file = RtlOpenInFolder(held_, "plain", "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(RtlOpenInFolder(held_, "plain", "wbx"), nullptr);   // something stands there

  // Deleted only while it has the length and date it was inspected with.
  uint16_t date = 0, time = 0;
  file = RtlOpenInFolder(held_, "plain", "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(RtlGetFileDosTime(file, &date, &time), 0);
  std::fclose(file);
  const RtlFileStamp other{6, date};
  const RtlFileStamp same{5, date};
  EXPECT_EQ(RtlDeleteInFolder(held_, "plain", &other), kRtlFileChanged);
  EXPECT_TRUE(fs::exists("C:/f/plain"));
  EXPECT_EQ(RtlDeleteInFolder(held_, "plain", &same), 0);
  EXPECT_FALSE(fs::exists("C:/f/plain"));
  EXPECT_EQ(RtlDeleteInFolder(held_, "plain", &same), kRtlNoSuchFile);
}

}  // namespace
