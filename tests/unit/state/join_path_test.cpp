// JoinPath: one backslash between a non-empty folder and the name, whatever the folder
// ends in; the bare name for an empty or absent folder; nothing cut from long texts.
#include <gtest/gtest.h>

#include <string>

#include "state/join_path.h"

namespace {

struct JoinCase {
  const char* folder;   // nullptr: absent
  const char* name;
  const char* joined;
};

TEST(JoinPath, JoinsWithOneBackslash) {
  const JoinCase cases[] = {
      {"C:\\Program Files\\VQ3K", "README.TXT", "C:\\Program Files\\VQ3K\\README.TXT"},
      {"C:\\VQ3K\\", "VQ3K.EXE", "C:\\VQ3K\\\\VQ3K.EXE"},   // a separator is added anyway
      {"C:/temp/", "_VQ3KFLI.TMP", "C:/temp/\\_VQ3KFLI.TMP"},
      {"C:", "x", "C:\\x"},
      {"", "_VQ3KFLI.TMP", "_VQ3KFLI.TMP"},                  // relative to the current directory
      {nullptr, "dekom.tmp", "dekom.tmp"},
      {"D:\\dir", "", "D:\\dir\\"},
      {"", "", ""},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(JoinPath(c.folder, c.name), c.joined)
        << "folder " << (c.folder ? c.folder : "(absent)") << ", name " << c.name;
    JoinedPath path;
    EXPECT_TRUE(JoinPathInto(c.folder, c.name, &path));
    EXPECT_STREQ(path.text, c.joined)
        << "into the buffer: folder " << (c.folder ? c.folder : "(absent)") << ", name " << c.name;
  }
}

TEST(JoinPath, BuildsLongPathsInFull) {
  const std::string folder = "C:\\" + std::string(246, 'f');   // 249 characters
  const std::string name(300, 'n');
  const std::string joined = JoinPath(folder.c_str(), name.c_str());
  EXPECT_EQ(joined.size(), 249u + 1 + 300);
  EXPECT_EQ(joined, folder + "\\" + name);
}

// The installer's buffer takes a path up to its room, its zero included, and refuses a
// longer one whole rather than cutting it.
TEST(JoinPath, IntoTheBufferFitsOrRefuses) {
  const std::string folder = "C:\\" + std::string(500, 'f');
  JoinedPath path;
  const std::string fits(kJoinedPathBytes - 1 - folder.size() - 1, 'n');
  ASSERT_TRUE(JoinPathInto(folder.c_str(), fits.c_str(), &path));
  EXPECT_EQ(std::string(path.text), folder + "\\" + fits);
  const std::string over = fits + "n";
  EXPECT_FALSE(JoinPathInto(folder.c_str(), over.c_str(), &path));
  EXPECT_STREQ(path.text, "");
}

}  // namespace
