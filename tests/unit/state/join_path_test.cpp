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
  }
}

TEST(JoinPath, BuildsLongPathsInFull) {
  const std::string folder = "C:\\" + std::string(246, 'f');   // 249 characters
  const std::string name(300, 'n');
  const std::string joined = JoinPath(folder.c_str(), name.c_str());
  EXPECT_EQ(joined.size(), 249u + 1 + 300);
  EXPECT_EQ(joined, folder + "\\" + name);
}

}  // namespace
