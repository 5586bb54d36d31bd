// The folder rule: each of its parts at its edges, the system's folders and their
// parents, and the two-byte characters of a double-byte code page.
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/rtl_faults.h"
#include "state/folder_rule.h"

namespace {

SystemFolders WindowsLike() {
  SystemFolders system{};
  AddSystemFolder(&system, "C:\\Windows", true);
  AddSystemFolder(&system, "C:\\Program Files");
  AddSystemFolder(&system, "C:\\ProgramData");
  AddSystemFolder(&system, "C:\\Users\\ann");
  AddSystemFolder(&system, "C:\\Users\\ann\\AppData\\Local");
  return system;
}

TEST(FolderFaultOf, EachPartOfTheRule) {
  struct Case {
    std::string folder;
    FolderFault fault;
  };
  const Case cases[] = {
      {"C:\\Tools\\VQ3K", FolderFits},
      {"c:/tools/vq3k", FolderFits},                          // either separator, any case
      {"C:\\Program Files\\qolm\\VQ3K", FolderFits},           // inside Program Files
      {"C:\\Users\\ann\\AppData\\Local\\Programs\\qolm\\VQ3K", FolderFits},
      {"C:\\Users\\annex", FolderFits},                       // not the profile's parent
      {"C:\\Windowsx", FolderFits},
      {"C:\\A.B\\..C\\ D", FolderFits},                       // dots and spaces inside
      {"C:\\" + std::string(246, 'L'), FolderFits},            // 249 characters
      {"C:\\" + std::string(247, 'L'), FolderTooLong},
      {"", FolderEmpty},
      {"VQ3K", FolderNotAbsolute},
      {"\\VQ3K", FolderNotAbsolute},
      {"C:VQ3K", FolderNotAbsolute},
      {"\\\\host\\share\\VQ3K", FolderNotAbsolute},
      {"\\\\?\\C:\\VQ3K", FolderNotAbsolute},
      {"\\\\.\\C:\\VQ3K", FolderNotAbsolute},
      {"1:\\VQ3K", FolderNotAbsolute},
      {"C:\\", FolderDriveRoot},
      {"C:/", FolderDriveRoot},
      {"C:\\Tools\\", FolderNotFullForm},
      {"C:\\Tools\\\\VQ3K", FolderNotFullForm},
      {"C:\\Tools\\.\\VQ3K", FolderNotFullForm},
      {"C:\\Tools\\..\\VQ3K", FolderNotFullForm},
      {"C:\\Tools\\VQ3K.", FolderNotFullForm},
      {"C:\\Tools \\VQ3K", FolderNotFullForm},
      {"C:\\Program Files\\qolm\\VQ3K" + std::string(150, ' ') + "\\..\\..\\..\\victim",
       FolderNotFullForm},
      {"C:\\Tools\\NUL", FolderNotFullForm},
      {"C:\\Tools\\com1.txt\\VQ3K", FolderNotFullForm},
      {"C:\\Tools\\a:b", FolderForbiddenCharacter},
      {"C:\\Tiny?Notes", FolderForbiddenCharacter},
      {"C:\\a<b", FolderForbiddenCharacter},
      {"C:\\a|b", FolderForbiddenCharacter},
      {"C:\\a\"b", FolderForbiddenCharacter},
      {"C:\\a*b", FolderForbiddenCharacter},
      {"C:\\a\tb", FolderForbiddenCharacter},
      {"C:\\Windows", FolderSystem},
      {"c:\\windows\\system32", FolderSystem},
      {"C:\\Windows\\Temp\\VQ3K", FolderSystem},
      {"C:\\Program Files", FolderSystem},
      {"C:\\PROGRAMDATA", FolderSystem},
      {"C:\\Users", FolderSystem},                            // a parent of a profile
      {"C:\\Users\\ann", FolderSystem},
      {"C:\\Users\\ann\\AppData", FolderSystem},
  };
  const SystemFolders system = WindowsLike();
  for (const Case& c : cases) EXPECT_EQ(FolderFaultOf(c.folder.c_str(), system), c.fault) << c.folder;
}

// A system folder value that is no full drive folder refuses nothing: an unset, relative
// or root value would otherwise refuse every folder, or none of its own.
TEST(FolderFaultOf, SystemValuesOfAnotherFormAreLeftOut) {
  SystemFolders system{};
  for (const char* value : {"", "Windows", "C:\\", "\\\\host\\share", "C:\\Windows\\"})
    AddSystemFolder(&system, value, true);
  EXPECT_EQ(system.count, 0u);
  EXPECT_EQ(system.windowsFolder, nullptr);
  EXPECT_EQ(FolderFaultOf("C:\\Tools\\VQ3K", system), FolderFits);
}

// In code page 932 the second byte of a two-byte character may be '\' or '|': neither is
// a separator nor a forbidden character there, and a trailing one ends no level.
TEST(FolderFaultOf, TwoByteCharactersAreCharactersOfTheirOwn) {
  RtlSetLeadBytes([](uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); });
  const SystemFolders none{};
  EXPECT_EQ(FolderFaultOf("C:\\\x83\x5C\x83\x74\\\x95\x5C", none), FolderFits);   // ...\ソフ\表
  EXPECT_EQ(FolderFaultOf("C:\\\x83\x7C", none), FolderFits);                      // ポ
  EXPECT_EQ(FolderFaultOf("C:\\\x95\x5C\\\\x", none), FolderNotFullForm);
  RtlSetLeadBytes(nullptr);
  EXPECT_EQ(FolderFaultOf("C:\\\x95\x5C", none), FolderNotFullForm);   // single-byte: a trailing '\'
}

}  // namespace
