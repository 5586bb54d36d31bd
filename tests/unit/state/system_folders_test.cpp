// The system's folders as the environment names them at start-up (ReadSystemFolders)
// and what the folder rule then refuses: which variable names the Windows folder, the
// default profile found beside the public one, a two-byte character in a system folder.
// Each case sets its own environment; the variables are put back afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/rtl_faults.h"
#include "state/folder_rule.h"

namespace {

// Every variable ReadSystemFolders reads.
const char* const kVariables[] = {
    "SystemRoot", "windir", "ProgramFiles", "ProgramFiles(x86)", "ProgramW6432",
    "CommonProgramFiles", "CommonProgramFiles(x86)", "ProgramData", "ALLUSERSPROFILE",
    "PUBLIC", "USERPROFILE", "APPDATA", "LOCALAPPDATA",
};

// Clears every variable above, sets the given ones, and restores them all at the end.
class SystemEnvironment {
 public:
  explicit SystemEnvironment(const std::vector<std::pair<const char*, const char*>>& set) {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    for (const auto& [name, value] : set) setenv(name, value, 1);
  }
  ~SystemEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct Verdict {
  const char* folder;
  FolderFault fault;
};

struct EnvironmentCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> environment;
  std::vector<Verdict> verdicts;
};

TEST(ReadSystemFolders, TheEnvironmentDecidesWhatIsRefused) {
  const std::vector<EnvironmentCase> cases = {
      {"nothing set: the Windows folder is C:\\Windows",
       {},
       {{"C:\\Windows", FolderSystem}, {"C:\\windows\\Temp\\Game", FolderSystem},
        {"C:\\Games", FolderFits}}},
      {"windir stands in for SystemRoot",
       {{"windir", "D:\\WinNT"}},
       {{"D:\\WINNT\\Game", FolderSystem}, {"C:\\Windows\\Game", FolderFits}}},
      {"SystemRoot before windir",
       {{"SystemRoot", "E:\\Windows"}, {"windir", "D:\\WinNT"}},
       {{"E:\\Windows\\Game", FolderSystem}, {"D:\\WinNT\\Game", FolderFits}}},
      {"Program Files itself and its parents are refused, a folder in it is not",
       {{"ProgramFiles", "C:\\Program Files"}},
       {{"C:\\Program Files", FolderSystem}, {"C:\\PROGRAM FILES", FolderSystem},
        {"C:\\Program Files\\VQ3K", FolderFits}, {"C:\\Program", FolderFits}}},
      {"the default profile beside the public one",
       {{"PUBLIC", "C:\\Users\\Public"}},
       {{"C:\\Users\\Default", FolderSystem}, {"C:\\Users\\Public", FolderSystem},
        {"C:\\Users", FolderSystem}, {"C:\\Users\\Defaults", FolderFits},
        {"C:\\Users\\Default\\Games", FolderFits}}},
      {"a public folder without a parent gives no default profile",
       {{"PUBLIC", "Public"}},
       {{"C:\\Default", FolderFits}, {"C:\\Users\\Default", FolderFits}}},
      {"a value of another form is left out rather than refusing everything",
       {{"USERPROFILE", "C:\\"}, {"APPDATA", "relative\\AppData"}},
       {{"C:\\Games", FolderFits}, {"C:\\relative\\AppData", FolderFits}}},
  };
  for (const EnvironmentCase& c : cases) {
    SystemEnvironment environment(c.environment);
    SystemFolders system;
    ReadSystemFolders(&system);
    for (const Verdict& v : c.verdicts)
      EXPECT_EQ(FolderFaultOf(v.folder, system), v.fault) << c.what << ": " << v.folder;
  }
}

// In code page 932 a system folder's two-byte character matches only byte for byte: its
// second byte may be '\' and is no separator, and letters' case does not apply to it.
TEST(ReadSystemFolders, TwoByteCharactersInASystemFolderMatchByteForByte) {
  RtlSetLeadBytes([](uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); });
  {
    const std::vector<std::pair<const char*, const char*>> set = {
        {"USERPROFILE", "C:\\Users\\\x83\x5C\x83\x74"}};   // ...\ソフ
    SystemEnvironment environment(set);
    SystemFolders system;
    ReadSystemFolders(&system);
    EXPECT_EQ(FolderFaultOf("C:\\Users\\\x83\x5C\x83\x74", system), FolderSystem);
    EXPECT_EQ(FolderFaultOf("C:\\Users", system), FolderSystem);
    EXPECT_EQ(FolderFaultOf("C:\\Users\\\x83\x5C\x83\x75", system), FolderFits);
    EXPECT_EQ(FolderFaultOf("C:\\Users\\\x83\x7C\x83\x74", system), FolderFits);
    EXPECT_EQ(FolderFaultOf("C:\\Users\\\x83\x5C\x83\x74\\Game", system), FolderFits);
  }
  RtlSetLeadBytes(nullptr);
}

}  // namespace
