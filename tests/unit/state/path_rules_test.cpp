// The rule for names a record may hold (IsPlainRecordedName) and SameFileName.
#include <gtest/gtest.h>

#include "platform/rtl/rtl_faults.h"

#include <string>

#include "state/path_rules.h"

namespace {

// The names a record may hold: whatever Windows opens as the very file it names in the
// folder, the payload's narrower rule notwithstanding.
TEST(IsPlainRecordedName, OneLevelThatNamesItself) {
  struct Case {
    std::string name;
    bool plain;
  } cases[] = {
      {"README.TXT", true},    {"READ..ME", true},        {"..C", true},
      {"\xC4RGER.TXT", true}, {"\x95\x5C.TXT", false}, {"a b", true},
      {"", false},             {"..", false},             {"...", false},
      {".", false},            {"A\\B", false},           {"A/B", false},
      {"C:X", false},          {"A.", false},             {"A ", false},
      {"A\x01", false},        {"A?", false},             {"A<", false},
      {"NUL.TXT", false},      {std::string(kWindowsPathLimit + 1, 'a'), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPlainRecordedName(c.name.data(), c.name.size()), c.plain) << "\"" << c.name << "\"";
  // In code page 932 the backslash after a lead byte is the second byte of one
  // character, not a separator.
  RtlSetLeadBytes([](uint8_t c) { return c >= 0x81 && c <= 0x9F; });
  EXPECT_TRUE(IsPlainRecordedName("\x95\x5C.TXT", 6));
  RtlSetLeadBytes(nullptr);
}

TEST(SameFileName, IgnoresTheCaseOfAsciiLettersOnly) {
  EXPECT_TRUE(SameFileName("README.TXT", 10, "readme.txt", 10));
  EXPECT_TRUE(SameFileName("a", 1, "a", 1));
  EXPECT_FALSE(SameFileName("A.TXT", 5, "A.TXT.", 6));
  EXPECT_FALSE(SameFileName("A[", 2, "a{", 2));   // '[' and '{' differ by the case bit alone
  EXPECT_FALSE(SameFileName("@", 1, "`", 1));
}

}  // namespace
