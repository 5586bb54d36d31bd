// The list file's container: a text goes in and comes back out, and a file that is too
// short or whose checksum does not match the text is no list.
#include <gtest/gtest.h>

#include <string>

#include "format/list_container.h"

namespace {

TEST(ListContainer, TextComesBackAndTheFileIsScrambledWithItsChecksumBehind) {
  for (const std::string& text : {std::string(), std::string("A VQ3K \"C:\\X\" A 1 2 *\r\n"),
                                 std::string(5000, '\xFF')}) {
    const std::string file = ListFileOf(text);
    ASSERT_EQ(file.size(), text.size() + kListChecksumBytes);
    // An empty text has nothing to scramble: both sides would be empty strings and EXPECT_NE would
    // fail.
    if (!text.empty()) {
      EXPECT_NE(file.substr(0, text.size()), text);
    }
    // Starting from other contents shows that ListTextOf replaces the string, even when the text
    // is empty.
    std::string back = "left over";
    ASSERT_TRUE(ListTextOf(file, &back));
    EXPECT_EQ(back, text);
  }
}

TEST(ListContainer, DamagedOrShortFilesAreNoList) {
  const std::string file = ListFileOf("A VQ3K \"C:\\X\" A 1 2 *\r\n");
  std::string text;
  // The loop runs over the whole file, so the checksum bytes behind the text are damaged in turn
  // too.
  for (size_t k = 0; k < file.size(); ++k) {
    std::string damaged = file;
    damaged[k] = static_cast<char>(damaged[k] ^ 0x10);
    EXPECT_FALSE(ListTextOf(damaged, &text)) << "byte " << k << " changed";
  }
  EXPECT_FALSE(ListTextOf(file.substr(0, file.size() - 1), &text));
  EXPECT_FALSE(ListTextOf("abc", &text));
  // A file of the checksum alone is still a list, one with an empty text.
  EXPECT_TRUE(ListTextOf(ListFileOf(""), &text));
}

TEST(ListContainer, EncodeAndRestoreLeaveTheBufferAsItWas) {
  std::string buffer = "one line\r\n";
  const std::string plain = buffer;
  buffer.resize(buffer.size() + kListChecksumBytes);
  // Taken after the resize, which may move the buffer; the added room is where EncodeListFile puts
  // the checksum behind the text.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer.data());
  const uint32_t n = static_cast<uint32_t>(plain.size());
  EXPECT_EQ(EncodeListFile(bytes, n), n + kListChecksumBytes);
  EXPECT_EQ(buffer, ListFileOf(plain));
  RestoreListText(bytes, n);
  EXPECT_EQ(buffer.substr(0, n), plain);
}

}  // namespace
