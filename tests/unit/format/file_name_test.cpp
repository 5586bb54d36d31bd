// The rule for names of installed files (FileNameFaultOf) at its edges, including the
// forms a manifest cannot spell (a trailing space, a zero byte).
#include <gtest/gtest.h>

#include <string>

#include "format/file_name.h"

namespace {

TEST(FileNameFaultOf, EdgesOfEachRule) {
  struct Case {
    std::string name;
    FileNameFault fault;
  };
  const Case cases[] = {
      {"", FileNameEmpty},
      {std::string("A\0B", 3), FileNameNotPrintable},
      {"A\tB", FileNameNotPrintable},
      {"A\\B", FileNameSeparator},
      {"C:A", FileNameColon},
      {"..", FileNameDotDot},
      {"A..B", FileNameDotDot},
      {".", FileNameTrailingDotOrSpace},
      {"NOTES.", FileNameTrailingDotOrSpace},
      {"NOTES ", FileNameTrailingDotOrSpace},
      {"A B", FileNameSpace},
      {"A<B", FileNameEndMark},
      {"A?", FileNameWindowsCharacter},
      {"con", FileNameDevice},
      {"Nul.Txt", FileNameDevice},
      {"COM1", FileNameDevice},
      {"lpt9.x.y", FileNameDevice},
      {"COM0", FileNameFits},
      {"COM10", FileNameFits},
      {"CONX", FileNameFits},
      {"CO", FileNameFits},
      {"XCON", FileNameFits},
      {".CON", FileNameFits},
      {std::string(kMaxFileNameLength, 'a'), FileNameFits},
      {std::string(kMaxFileNameLength + 1, 'a'), FileNameTooLong},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileNameFaultOf(c.name.data(), c.name.size()), c.fault) << "\"" << c.name << "\"";
  // The suggested folder, a backslash and the longest name make Windows' longest path.
  EXPECT_EQ(std::string("C:\\Program Files\\qolm\\VQ3K").size(), kSuggestedFolderLength);
  EXPECT_EQ(kSuggestedFolderLength + 1 + kMaxFileNameLength, kWindowsPathLimit);
}

}  // namespace
