// Reading the payload's files: dates, the manifest and its errors, folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "product_input.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks ReadManifest and ReadFolder against real files in a scratch folder, which TearDown
// removes with everything in it. The paths of the tests are built from dir_, so SetUp must have
// filled it first. Date parsing touches no files and is tested without the fixture.
class ProductInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = NewScratchFolder("pack_input");
    // A fatal failure here makes GoogleTest skip the test body; with an empty dir_ the tests would
    // write into the current folder.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, closed at the end of its statement, so the text is on file before a
  // reader opens it. Binary mode keeps "\r\n" as given.
  void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every call overwrites the same manifest.txt, so a returned path is good for one text at a
  // time.
  std::string Manifest(const std::string& text) {
    Write(dir_ / "manifest.txt", text);
    return (dir_ / "manifest.txt").string();
  }

  fs::path dir_;
};

TEST(ParseDosDate, DatesAndNumbers) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t date;
  };
  // A date packs (year - 1980) << 9 | month << 5 | day: 2001-01-01 is 21 * 512 + 32 + 1 = 10785.
  // Plain numbers must unpack to a real day too: 32 is month 1, day 0, and 65535 is month 15, so
  // both are refused.
  const Case cases[] = {
      {"2001-01-01", true, 10785}, {"1980-01-01", true, 33},   {"2107-12-31", true, 0xFF9F},
      {"1996-03-14", true, (16 << 9) | (3 << 5) | 14},         {"10785", true, 10785},
      {"65439", true, 65439},      {"65535", false, 0},        {"65536", false, 0},
      {"0", false, 0},             {"32", false, 0},           {"1979-12-31", false, 0},
      {"2108-01-01", false, 0},    {"2001-13-01", false, 0},   {"2001-01-00", false, 0},
      {"2001-02-29", false, 0},    {"2000-02-29", true, (20 << 9) | (2 << 5) | 29},
      {"2100-02-29", false, 0},    {"1996-04-31", false, 0},   {"1996-04-30", true, (16 << 9) | (4 << 5) | 30},
      {"2001-1-1", false, 0},      {"", false, 0},             {"12a", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t date = 0;
    EXPECT_EQ(ParseDosDate(c.text, &date), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(date, c.date) << c.text;
    }
  }
}

TEST_F(ProductInputTest, ManifestListsFilesByBlockInItsOrder) {
  Write(dir_ / "files" / "B.TXT", "bee");
  Write(dir_ / "files" / "A.TXT", "a");
  Write(dir_ / "build" / "A.TXT", "built a");   // the first folder given wins
  Write(dir_ / "files" / "C.H", "");
  // Block 2's lines stand on both sides of block 0's, so files must be grouped by block yet keep
  // their order within it. Separators, line endings and date forms vary on purpose.
  std::string manifest = Manifest(
      "# comment\n\n"
      "2 B.TXT 2001-01-01\r\n"
      "0  A.TXT\t10785\n"
      "2 C.H 33\n");
  PayloadFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadManifest(manifest, {(dir_ / "build").string(), (dir_ / "files").string()}, files, &errors))
      << errors[0];
  ASSERT_EQ(files[0].size(), 1u);
  EXPECT_EQ(files[0][0].name, "A.TXT");
  EXPECT_EQ(std::string(files[0][0].body.begin(), files[0][0].body.end()), "built a");
  EXPECT_TRUE(files[1].empty());
  ASSERT_EQ(files[2].size(), 2u);
  EXPECT_EQ(files[2][0].name, "B.TXT");
  EXPECT_EQ(files[2][0].date, 10785u);
  EXPECT_EQ(files[2][1].name, "C.H");
  EXPECT_TRUE(files[2][1].body.empty());
}

TEST_F(ProductInputTest, ManifestErrorsNameTheLine) {
  Write(dir_ / "A.TXT", "a");
  struct Case {
    const char* text;
    const char* message;
  };
  // Blank lines count towards the line number, and a name may not recur even in another block.
  const Case cases[] = {
      {"3 A.TXT 10785\n", ":1: block \"3\" is not 0, 1 or 2"},
      {"0 A.TXT\n", ":1: expected"},
      {"0 A.TXT 10785 extra\n", ":1: extra field \"extra\""},
      {"\n0 A.TXT 1979-01-01\n", ":2: date \"1979-01-01\" is outside"},
      {"0 A.TXT 33\n1 A.TXT 33\n", ":2: A.TXT is listed twice"},
      {"0 MISSING.TXT 33\n", ":1: cannot read MISSING.TXT"},
  };
  for (const Case& c : cases) {
    PayloadFiles files;
    std::vector<std::string> errors;
    // No folder is given, so the duplicate case relies on A.TXT being found beside the manifest.
    EXPECT_FALSE(ReadManifest(Manifest(c.text), {}, files, &errors)) << c.text;
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
  PayloadFiles files;
  std::vector<std::string> errors;
  EXPECT_FALSE(ReadManifest((dir_ / "none.txt").string(), {}, files, &errors));
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ProductInputTest, FolderGivesItsRegularFilesInNameOrder) {
  // Order is by byte value: 'B' (0x42), 'a' (0x61), 'b' (0x62). "b" and "B" need a case-sensitive
  // file system to be two files.
  Write(dir_ / "in" / "b", "2");
  Write(dir_ / "in" / "B", "1");
  Write(dir_ / "in" / "a.txt", "3");
  std::vector<PackFile> files;
  std::string error;
  ASSERT_TRUE(ReadFolder((dir_ / "in").string(), 10785, files, &error)) << error;
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].name, "B");
  EXPECT_EQ(files[1].name, "a.txt");
  EXPECT_EQ(files[2].name, "b");
  for (const PackFile& file : files) EXPECT_EQ(file.date, 10785u);

  // Without a date each file is dated by its modification time.
  fs::last_write_time(dir_ / "in" / "B", fs::file_time_type::clock::now());
  files.clear();
  ASSERT_TRUE(ReadFolder((dir_ / "in").string(), -1, files, &error));
  // B sorts first, so files[0] is the file just touched. The top bits count years from 1980: 2024
  // gives 44.
  EXPECT_GT(files[0].date >> 9, 40u);   // some year after 2020
  EXPECT_FALSE(ReadFolder((dir_ / "none").string(), 33, files, &error));
  // A subfolder would not be installed: refused, not skipped.
  Write(dir_ / "in" / "sub" / "x", "x");
  files.clear();
  EXPECT_FALSE(ReadFolder((dir_ / "in").string(), 33, files, &error));
  EXPECT_NE(error.find("/in/sub is a folder"), std::string::npos) << error;
}

}  // namespace
