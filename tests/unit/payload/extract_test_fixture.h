// Fixture for the extraction tests: each test runs in a fresh scratch folder (the current
// directory, where the decoder's diagnostic files land) with the installation folder
// "inst" inside it, and a fresh installerState whose chosenFolder names that folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/codec.h"
#include "payload/extract_block.h"
#include "ui/installer_state.h"
#include "support/archive_stream.h"
#include "support/reset_state.h"
#include "support/scratch_folder.h"

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = NewScratchFolder("extract");
    ASSERT_FALSE(scratch_.empty());
    oldCwd_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
    std::filesystem::create_directory(scratch_ / "inst");
    ResetInstallerState();
    installerState.chosenFolder = folder_;
    SetFolder((scratch_ / "inst").string());
  }
  void TearDown() override {
    std::filesystem::current_path(oldCwd_);
    std::filesystem::remove_all(scratch_);
    ResetInstallerState();
  }

  void SetFolder(const std::string& folder) {
    ASSERT_LT(folder.size(), sizeof folder_);
    std::fill(std::begin(folder_), std::end(folder_), 0);
    folder.copy(folder_, folder.size());
  }

  // Runs ExtractBlock on a stream built from the entries (or from raw archive bytes).
  void Extract(const std::vector<ArchiveEntry>& entries, int block = 0) {
    ExtractRaw(BuildBlockArchive(entries), block);
  }
  void ExtractRaw(const std::vector<uint8_t>& archive, int block = 0) {
    streams_.push_back(LiteralStream(archive));
    const std::vector<uint8_t>& s = streams_.back();
    ExtractBlock(installerState, installerState.chosenFolder, s.data(),
                 static_cast<uint32_t>(s.size()), block);
  }

  std::filesystem::path Installed(const std::string& name) const {
    return std::filesystem::path(folder_) / name;
  }
  static std::string Contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  size_t InstalledCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_),
                                             std::filesystem::directory_iterator{}));
  }

  std::filesystem::path scratch_;
  std::filesystem::path oldCwd_;
  char folder_[kFolderBytes] = {};
  std::vector<std::vector<uint8_t>> streams_;   // kept alive while the codec may use them
};
