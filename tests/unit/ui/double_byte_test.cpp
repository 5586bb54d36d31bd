// Folder texts in a double-byte code page (932, as a Japanese Windows has it): the second
// byte of a character such as 表 (0x95 0x5C) or ソ (0x83 0x5C) is a backslash, and no
// scan may take it for a separator. The runtime layer stands in code page 932's lead
// bytes here; every case also shows what a single-byte code page makes of the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "hardening/hardening_fixture.h"
#include "platform/rtl/rtl_faults.h"
#include "state/path_rules.h"
#include "ui/folder_entry.h"

namespace {

bool LeadByteOf932(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Code page 932 texts.
const std::string kSoft = "\x83\x5C\x83\x74\x83\x67";   // ソフト
const std::string kTable = "\x95\x5C";                   // 表
const std::string kSmallA = "\x83\x40";                  // ァ
const std::string kMu = "\x83\x60";                      // ム, its second byte 0x40 | 0x20

class DoubleByteTest : public HardeningTest {
 protected:
  void SetUp() override {
    HardeningTest::SetUp();
    RtlSetLeadBytes(LeadByteOf932);
  }
  void TearDown() override {
    RtlSetLeadBytes(nullptr);
    HardeningTest::TearDown();
  }
  static std::string Accepted(const std::string& text, bool* acceptable) {
    char folder[kFolderBytes] = {};
    text.copy(folder, text.size());
    char* saved = installerState.chosenFolder;
    installerState.chosenFolder = folder;
    *acceptable = IsAcceptableFolder();
    installerState.chosenFolder = saved;
    return folder;
  }
};

TEST_F(DoubleByteTest, ScansStepOverTheSecondByte) {
  struct Case {
    const char* what;
    std::string text;
    std::string after932;
    std::string afterSingleByte;
  } cases[] = {
      {"a folder ending in 表", "C:\\" + kSoft + "\\" + kTable, "C:\\" + kSoft + "\\" + kTable,
       "C:\\" + kSoft + "\\\x95"},
      {"with a separator of its own after it", "C:\\" + kTable + "\\", "C:\\" + kTable,
       "C:\\" + kTable},
      {"ソ at the end", "C:\\" + kSoft.substr(0, 2), "C:\\" + kSoft.substr(0, 2), "C:\\\x83"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool acceptable = false;
    EXPECT_EQ(Accepted(c.text, &acceptable), c.after932);
    EXPECT_TRUE(acceptable);
    RtlSetLeadBytes(nullptr);
    EXPECT_EQ(Accepted(c.text, &acceptable), c.afterSingleByte);
    RtlSetLeadBytes(LeadByteOf932);
  }

  // The last separator and the comparison of recorded folders.
  const std::string folder = "C:\\" + kSoft + "\\" + kTable;
  EXPECT_EQ(LastPathSeparator(folder.c_str(), folder.size()), 3u + kSoft.size());
  EXPECT_TRUE(SameFolderText(("c:\\x" + kTable).c_str(), ("C:\\X" + kTable).c_str(), 250));
  EXPECT_FALSE(SameFolderText(("C:\\" + kSmallA).c_str(), ("C:\\" + kMu).c_str(), 250));

  // Browse: a last component that repeats the one before, two-byte characters matched
  // exactly (ァ and ム differ only in bit 5 of their second byte).
  EXPECT_EQ(DeriveFolderFromFileName("C:\\" + kTable + "\\" + kTable), "C:\\" + kTable);
  EXPECT_EQ(DeriveFolderFromFileName("C:\\" + kSmallA + "\\" + kMu),
            "C:\\" + kSmallA + "\\" + kMu);
  EXPECT_EQ(DeriveFolderFromFileName("C:\\" + kSoft + "\\" + kTable),
            "C:\\" + kSoft + "\\" + kTable);
}

// The whole road with a folder ending in 表: installed into that folder (the record and
// the completion text name it whole), inspected, uninstalled, nothing left.
TEST_F(DoubleByteTest, InstallInspectAndUninstallAFolderEndingInATwoByteCharacter) {
  StartWindow();
  const std::string folder = std::string("C:\\") + kSoft + "\\" + kTable;
  const std::string label = Install(folder);
  ASSERT_EQ(State(), Completed) << label;
  EXPECT_NE(label.find("\"" + folder + "\""), std::string::npos) << label;
  EXPECT_EQ(ListFileText(), RecordLine(folder));
  Click(Form1->Button3);   // OK
  Restart();

  InspectRecordOf(folder);
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Installation has been removed");
  Click(Form1->Button4);   // Exit
  EXPECT_FALSE(std::filesystem::exists(ListPath()));
  // Only the level the installation made is gone: ソフト stays, empty.
  EXPECT_EQ(Names("C:"), (std::vector<std::string>{"pf", kSoft}));
  EXPECT_TRUE(Names(std::string("C:/") + kSoft).empty());
}

}  // namespace
