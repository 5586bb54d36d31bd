// The compiler executable and its FolderMarker: StampFolderMarker on bodies of every
// shape, and ExtractBlock's recognition of the executable by its full path.
#include <cstring>

#include "payload/extract_test_fixture.h"
#include "format/folder_marker.h"

namespace {

const std::string kMarker = VQ3K_FOLDER_MARKER;

// A stand-in executable: prefix, the marker, then the rest of the 250-byte MarkerArea.
std::string ExecutableBody(const std::string& prefix = "MZ-stub ") {
  return prefix + kMarker + std::string(VQ3K_MARKER_AREA_BYTES - kMarker.size(), '\0') + "tail";
}

struct StampCase {
  const char* what;
  std::string body;
  std::string folder;
  int32_t result;
  std::string after;   // expected body afterwards
};

TEST(StampFolderMarker, Cases) {
  const std::string area = kMarker + std::string(238, '\0');
  const std::string folder249(249, 'F');
  const std::string twoBytes = kMarker.substr(0, 2);
  const StampCase cases[] = {
      {"marker at the start", area, "C:\\A", 1, "C:\\A" + std::string(1, '\0') + area.substr(5)},
      {"first of two markers", "xy" + kMarker + kMarker, "C:\\AB", 1,
       "xyC:\\AB" + std::string(1, '\0') + kMarker.substr(6) + kMarker},
      {"first two bytes alone do not match", twoBytes + "zz" + area, "C:\\A", 1,
       twoBytes + "zz" + "C:\\A" + std::string(1, '\0') + area.substr(5)},
      {"no marker, whatever the folder", "no marker here", "ab", 0, "no marker here"},
      {"marker cut off by the body's end", "abc" + kMarker.substr(0, 11), "C:\\A", 0,
       "abc" + kMarker.substr(0, 11)},
      {"empty body", "", "C:\\A", 0, ""},
      {"folder of 3 characters", area, "C:\\", 2, area},
      {"folder of 249 characters", area, folder249, 1, folder249 + std::string(1, '\0')},
      {"folder of 250 characters", area, folder249 + "F", 2, area},
      // The folder and its zero must fit inside the body.
      {"exactly fits", "ab" + kMarker, "C:\\VQ3K\\ABC", 1,
       "abC:\\VQ3K\\ABC" + std::string(1, '\0')},
      {"one byte short", "ab" + kMarker, "C:\\VQ3K\\ABCD", 2, "ab" + kMarker},
      {"far too long", kMarker, "C:\\Program Files\\VQ3K", 2, kMarker},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> body(c.body.begin(), c.body.end());
    body.push_back(0xEE);   // a guard byte past the body's end
    EXPECT_EQ(StampFolderMarker(body.data(), static_cast<uint32_t>(c.body.size()), c.folder.c_str()),
              c.result);
    EXPECT_EQ(std::string(body.begin(), body.end() - 1), c.after);
    EXPECT_EQ(body.back(), 0xEE);
  }
}

TEST_F(ExtractTest, CompilerExecutableGetsTheFolderStamped) {
  std::string body = ExecutableBody();
  Extract({{"VQ3K.EXE", 10785, body}, {"README.TXT", 10785, "r"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  std::string expected = body;
  std::string folder = folder_;
  expected.replace(8, folder.size() + 1, folder + std::string(1, '\0'));
  EXPECT_EQ(Contents(Installed("VQ3K.EXE")), expected);
}

TEST_F(ExtractTest, CompilerExecutableIsRecognisedByItsFullPath) {
  // In a folder ending "VQ", A.EXE stands 8 and 7 places after "V" and "Q".
  std::filesystem::path vq = scratch_ / "VQ";
  std::filesystem::create_directory(vq);
  SetFolder(vq.string());
  Extract({{"A.EXE", 10785, "no marker"}});
  EXPECT_EQ(installerState.extractStatus, 210);
  EXPECT_FALSE(std::filesystem::exists(vq / "A.EXE"));

  // Lower case ".exe" and names without the prefix are ordinary files.
  installerState.extractStatus = 0;
  SetFolder((scratch_ / "inst").string());
  Extract({{"VQ3K.exe", 10785, "a"}, {"VQ4K.Exe", 10785, "b"}, {"XQ3K.EXE", 10785, "c"},
           {"VX3K.EXE", 10785, "d"}, {"VQ3KX.EXE", 10785, "e"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(installerState.filesWritten, 5u);
}

TEST_F(ExtractTest, MissingMarkerSetsExactly210AfterGoodBlocks) {
  Extract({{"A0", 10785, "0"}}, 0);
  Extract({{"A1", 10785, "1"}}, 1);
  Extract({{"README.TXT", 10785, "r"}, {"VQ3K.EXE", 10785, "no marker in here"},
           {"LATER.TXT", 10785, "l"}},
          2);
  EXPECT_EQ(installerState.extractStatus, 210);
  // The block is refused while it is read: none of its files is written.
  EXPECT_TRUE(std::filesystem::exists(Installed("A1")));
  EXPECT_FALSE(std::filesystem::exists(Installed("README.TXT")));
  EXPECT_FALSE(std::filesystem::exists(Installed("VQ3K.EXE")));
  EXPECT_FALSE(std::filesystem::exists(Installed("LATER.TXT")));
}

TEST_F(ExtractTest, FolderLengthDecidesTheStamp) {
  // The folders are relative to the scratch folder (the current directory).
  std::filesystem::create_directory(scratch_ / "abc");
  std::filesystem::create_directory(scratch_ / "abcd");
  std::string body = ExecutableBody("");

  SetFolder("abc");
  Extract({{"VQ3K.EXE", 10785, body}});
  EXPECT_EQ(installerState.extractStatus, 212);
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "abc" / "VQ3K.EXE"));

  installerState.extractStatus = 0;
  SetFolder("abcd");
  Extract({{"VQ3K.EXE", 10785, body}});
  EXPECT_EQ(installerState.extractStatus, 10);
  std::string written = Contents(scratch_ / "abcd" / "VQ3K.EXE");
  ASSERT_EQ(written.size(), body.size());
  EXPECT_EQ(written.substr(0, 5), std::string("abcd", 4) + std::string(1, '\0'));
  EXPECT_EQ(written.substr(5, 7), kMarker.substr(5));
  EXPECT_EQ(written.substr(12), body.substr(12));
}

}  // namespace
