// Help: the page opened from each screen, paging within 1 to 10, the white window with
// Edit1 and the arrows hidden, what "Exit Help" rebuilds (Inspect enabled again when
// there are records), and the folder text that an unconfirmed edit loses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "installlist/list_file.h"
#include "format/block_archive.h"
#include "format/record_line.h"
#include "format/list_container.h"

#include "support/reset_state.h"
#include "ui/help_pages.h"
#include "ui/screens.h"
#include "ui/wizard_fixture.h"

namespace {

TEST(HelpPageTextTest, PagesCarryTheirNumberAndTwoOrThreeLines) {
  for (int32_t page = kFirstHelpPage; page <= kLastHelpPage; ++page) {
    SCOPED_TRACE(page);
    const char* text = HelpPageText(page);
    ASSERT_NE(text, nullptr);
    const std::string s = text;
    EXPECT_EQ(s.rfind("[" + std::to_string(page) + "]  ", 0), 0u);
    const bool endsWithBreak = page >= 9;
    EXPECT_EQ(!s.empty() && s.back() == '\n', endsWithBreak);
    const long breaks = std::count(s.begin(), s.end(), '\n') - (endsWithBreak ? 1 : 0);
    EXPECT_EQ(breaks, page == 10 ? 1 : 2);
  }
  EXPECT_EQ(HelpPageText(0), nullptr);
  EXPECT_EQ(HelpPageText(11), nullptr);
}

struct HelpTest : WizardTest {
  // A list file as the installer stores it, with one record of a folder that exists.
  void WriteListWithOneRecord() {
    const std::string folder = Folder("old");
    std::filesystem::create_directories(folder);
    const std::string text = RecordLineOf("VQ3K LITE 1.6B", folder, EntryTextOf("README.TXT", 13007, 10));
    const std::string bytes = ListFileOf(text);
    std::ofstream(tempFolder_ + "/" + kListFileName, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Ways to each screen that help opens from.
  void ToMain() {}
  void ToFolder() { Click(Form1->Button3); }
  void ToConfirm() {
    ToFolder();
    Type(Folder("new-folder"));
    Click(Form1->Button3);
    ASSERT_EQ(State(), ConfirmInstall);
  }
  void ToFailed() {
    ToConfirm();
    Click(Form1->Button3);
    ASSERT_EQ(State(), InstallFailed);
  }
  // The two questions need a recorded installation in the chosen folder; the screens
  // are set up here directly from the confirm screen's text.
  void ToOverwrite() {
    ToConfirm();
    ShowOverwriteQuestion();
  }
  void ToModified() {
    ToOverwrite();
    ShowModifiedQuestion();
  }
};

TEST_F(HelpTest, EachScreenOpensItsPageAndExitHelpRebuildsItsScreen) {
  struct Case {
    const char* from;
    void (HelpTest::*reach)();
    int32_t page;
    const char* inHelp;
    int32_t stateAfter;
    const char* buttonsAfter;
    const char* labelAfter;
    bool recorded = false;   // the list holds an installation, so Inspect is enabled
  } cases[] = {
      {"main", &HelpTest::ToMain, 1, "Exit Help|<<(off)|>>|Exit|-|-", MainScreen,
       "Help|Inspect(off)|Install|Exit|-|-", "VQ3K LITE 1.6B"},
      {"folder", &HelpTest::ToFolder, 3, "Exit Help|<<|>>|Exit|-|-", FolderScreen,
       "Help|Back|Next|Exit|Browse|-", "Decide folder name for the compiler files"},
      {"confirm", &HelpTest::ToConfirm, 6, "Exit Help|<<|>>|Exit|-|-", ConfirmInstall,
       "Help|Back|Finish|Exit|-|-", "Select 'Finish' to perform the installation"},
      // No ">>" in help from the failure screen, whose Button3 is hidden; leaving it
      // goes to the folder screen.
      {"failed", &HelpTest::ToFailed, 10, "Exit Help|<<|-|Exit|-|-", FolderScreen,
       "Help|Back|Next|Exit|Browse|-", "Decide folder name for the compiler files"},
      {"overwrite", &HelpTest::ToOverwrite, 4, "Exit Help|<<|>>|Exit|-|-", AskOverwrite,
       "Help|Back|Yes|Exit|-|-", "The folder contains an installation, do you want to overwrite it?"},
      {"modified", &HelpTest::ToModified, 5, "Exit Help|<<|>>|Exit|-|-", AskRemoveModified,
       "Help|Back|Yes|Exit|-|-", "The folder contains modified files, do you want to remove these?"},
      // Page 1 disables "<<", which is Inspect's button: leaving help enables it again.
      {"main with a record", &HelpTest::ToMain, 1, "Exit Help|<<(off)|>>|Exit|-|-", MainScreen,
       "Help|Inspect|Install|Exit|-|-", "VQ3K LITE 1.6B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // The failure screen is reached with a TEMP that names nothing.
    const std::string temp = c.page == 10 ? root_ + "/nowhere" : tempFolder_;
    setenv("TEMP", temp.c_str(), 1);
    setenv("TMP", temp.c_str(), 1);
    ResetInstallerState();
    if (c.recorded) WriteListWithOneRecord();
    StartWindow();
    (this->*c.reach)();
    const int32_t openedFrom = State();

    Click(Form1->Button1);
    EXPECT_EQ(State(), HelpMode);
    EXPECT_EQ(installerState.savedState, openedFrom);
    EXPECT_EQ(installerState.helpPage, c.page);
    EXPECT_EQ(LabelText(), HelpPageText(c.page));
    EXPECT_EQ(Buttons(), c.inHelp);
    EXPECT_FALSE(EditVisible());
    EXPECT_EQ(Form1->Color(), clWhite);

    Click(Form1->Button1);   // Exit Help
    EXPECT_EQ(State(), c.stateAfter);
    EXPECT_EQ(Buttons(), c.buttonsAfter);
    EXPECT_EQ(LabelText(), c.labelAfter);
    EXPECT_TRUE(EditVisible());
    EXPECT_EQ(Form1->Color(), clBtnFace);
    Application->DestroyForms();
  }
}

TEST_F(HelpTest, PagingStopsAtTheFirstAndLastPage) {
  StartWindow();
  Click(Form1->Button1);
  ClickRefused(Form1->Button2);
  for (int32_t page = 2; page <= 10; ++page) {
    Click(Form1->Button3);
    EXPECT_EQ(installerState.helpPage, page);
    EXPECT_EQ(LabelText(), HelpPageText(page));
  }
  EXPECT_EQ(Buttons(), "Exit Help|<<|>>(off)|Exit|-|-");
  ClickRefused(Form1->Button3);
  for (int32_t page = 9; page >= 1; --page) Click(Form1->Button2);
  EXPECT_EQ(installerState.helpPage, 1);
  EXPECT_EQ(Buttons(), "Exit Help|<<(off)|>>|Exit|-|-");
  EXPECT_EQ(State(), HelpMode);
}

TEST_F(HelpTest, PageOutsideTheRangeKeepsTheLabel) {
  StartWindow();
  Click(Form1->Button1);
  installerState.helpPage = 11;
  ShowHelpPage();
  EXPECT_EQ(LabelText(), HelpPageText(1));
  EXPECT_EQ(Buttons(), "Exit Help|<<|>>|Exit|-|-");
}

TEST_F(HelpTest, UnconfirmedFolderEditIsLostButTheConfirmTextStays) {
  StartWindow();
  ToFolder();
  Type(Folder("first"));
  Click(Form1->Button2);   // Back takes the text over
  Click(Form1->Button3);
  Type(Folder("typed-but-not-taken"));
  Click(Form1->Button1);
  Click(Form1->Button1);
  EXPECT_EQ(EditText(), Folder("first"));
  EXPECT_TRUE(EditLooksEditable());

  Click(Form1->Button3);   // Next
  ASSERT_EQ(State(), ConfirmInstall);
  Click(Form1->Button1);
  Click(Form1->Button1);
  EXPECT_EQ(EditText(), Folder("first"));
  EXPECT_TRUE(EditLooksReadOnly());
}

TEST_F(HelpTest, ExitWorksInHelp) {
  StartWindow();
  Click(Form1->Button1);
  Click(Form1->Button4);
  EXPECT_TRUE(Form1->Closed());
}

}  // namespace
