// Fixture for the installation list, record, inspect and install procedure tests: a
// fresh scratch tree per test ("temp" as tempFolder, "work" as the current directory,
// where the decoder's diagnostic files land), a fresh installerState with its list
// buffer, tables and folder buffer, and helpers that write list files as the installer
// stores them, record lines, and files with a chosen DOS date.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format/block_archive.h"
#include "format/dos_date.h"
#include "format/list_container.h"
#include "format/record_line.h"
#include "installlist/list_file.h"
#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_faults.h"
#include "state/arena.h"
#include "state/folder_rule.h"
#include "ui/installer_state.h"
#include "support/reset_state.h"
#include "support/scratch_folder.h"
#include "support/stored_list.h"
#include "support/test_payload.h"

namespace fs = std::filesystem;

// 15 June 2026 and 16 June 2026 as DOS dates.
constexpr uint32_t kDate = MakeDosDate(2026, 6, 15);
constexpr uint32_t kOtherDate = kDate + 1;

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = NewScratchFolder("list");
    ASSERT_FALSE(root_.empty());
    temp_ = root_ + "/temp";
    fs::create_directories(temp_);
    fs::create_directories(root_ + "/work");
    oldCwd_ = fs::current_path();
    fs::current_path(root_ + "/work");
    MakeTestDrive();

    ResetState();
  }
  // A new run on the same disk: installerState as at start-up, with the list buffer,
  // the tables and the folder buffer in place and empty.
  void ResetState() {
    ResetInstallerState();
    ResetArenas();
    InstallerState& s = installerState;
    list_.assign(kListTextBytes, 0);
    records_.assign(kMaxRecords, InstallationRecord{});
    entries_.assign(kMaxEntries, FileEntry{});
    std::memset(folder_, 0, sizeof folder_);
    AttachRunBuffers(s, RunBuffers{entries_.data(), records_.data(), folder_, list_.data()});
    s.tempFolder = temp_.c_str();
    s.tmpFolder = temp_.c_str();
    s.programFilesFolder = "C:\\Program Files";
    ReadSystemFolders(&s.systemFolders);
    AddSystemFolder(&s.systemFolders, s.programFilesFolder);
  }
  void TearDown() override {
    RtlClearFaults();
    fs::current_path(oldCwd_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    ResetInstallerState();
  }

  // An installation folder of the test's tree, in the drive form the installer takes.
  std::string Dir(const std::string& name) const { return kTestDrive + name; }
  std::string ListPath() const { return temp_ + "/" + kListFileName; }

  void SetChosenFolder(const std::string& folder) {
    ASSERT_LT(folder.size(), sizeof folder_);
    std::memset(folder_, 0, sizeof folder_);
    folder.copy(folder_, folder.size());
  }

  // The list text in memory, as a load would leave it (with the copy of what was loaded
  // that the save compares the file with).
  void SetListText(const std::string& text) {
    ASSERT_LE(text.size(), kListTextBytes - 4);
    std::fill(list_.begin(), list_.end(), 0);
    text.copy(reinterpret_cast<char*>(list_.data()), text.size());
    installerState.listLength = static_cast<uint32_t>(text.size());
    loaded_.assign(text.begin(), text.end());
    installerState.loadedList = loaded_.data();
    installerState.loadedListLength = static_cast<uint32_t>(loaded_.size());
  }
  std::string ListText() const {
    return std::string(reinterpret_cast<const char*>(list_.data()), installerState.listLength);
  }

  // A record line as the installer writes it.
  static std::string Line(const std::string& folder, const std::string& entries,
                          const std::string& letter = "A",
                          const std::string& product = "VQ3K LITE 1.6B") {
    return RecordLineOf(product, folder, entries, letter.at(0));
  }

  // One file entry of a record line.
  static std::string Entry(const std::string& name, uint32_t date, size_t size) {
    return EntryTextOf(name, date, static_cast<uint32_t>(size));
  }

  // VQ3K.EXE in folder, carrying the folder stamped as an installation leaves it: the
  // proof that lets an uninstall delete the files of folder's record. Its entry.
  static std::string ProofEntry(const std::string& folder) {
    const std::string body = StampedCompilerExecutable(folder);
    WriteDated(folder + "/VQ3K.EXE", body, kDate);
    return Entry("VQ3K.EXE", kDate, body.size());
  }

  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Writes a file and gives it a DOS date, at the given time of day.
  static void WriteDated(const std::string& path, const std::string& bytes, uint32_t date,
                         uint16_t dosTime = StampDosTime(0)) {
    WriteFile(path, bytes);
    FILE* f = RtlOpenFile(path.c_str(), "rb+");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(RtlSetFileDosTime(f, static_cast<uint16_t>(date), dosTime), 0);
    std::fclose(f);
  }

  std::string root_;
  std::string temp_;
  fs::path oldCwd_;
  std::vector<uint8_t> list_;
  std::vector<uint8_t> loaded_;
  std::vector<InstallationRecord> records_;
  std::vector<FileEntry> entries_;
  char folder_[kFolderBytes] = {};
};
