// Folder entry: the syntactic check of a folder text, the folder derived from the
// dialog's file name, Browse answered and cancelled, the rejected text on the folder
// screen, Back taking the text over unchecked, and a text longer than chosenFolder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/folder_entry.h"
#include "ui/wizard_fixture.h"

namespace {

// One trailing separator is dropped, then the folder rule decides (its own cases are in
// the state tests): absolute drive folders in their full form only.
TEST(IsAcceptableFolderTest, DropsOneTrailingSeparatorThenAppliesTheFolderRule) {
  struct Case {
    const char* text;
    bool acceptable;
    const char* after;   // chosenFolder after the check
  } cases[] = {
      {"C:\\Tools\\VQ3K\\", true, "C:\\Tools\\VQ3K"},
      {"C:\\Tools\\VQ3K", true, "C:\\Tools\\VQ3K"},
      {"C:\\", false, "C:"},
      {"C:", false, "C:"},
      {"C:x", false, "C:x"},
      {"C:/x", true, "C:/x"},
      {"VQ3K", false, "VQ3K"},
      {"\\\\server\\share\\VQ3K", false, "\\\\server\\share\\VQ3K"},
      {"C:\\Tools\\\\", false, "C:\\Tools\\"},   // only the last of two is removed
      {"", false, ""},
      {"\\", false, ""},
      {"/", false, ""},
      {"x:\\a:b", false, "x:\\a:b"},
      {"x:a:\\b", false, "x:a:\\b"},
      {"D:/", false, "D:"},
      {"C:\\Tools\\Tiny?Notes", false, "C:\\Tools\\Tiny?Notes"},
  };
  char folder[kFolderBytes];
  installerState.chosenFolder = folder;
  installerState.systemFolders = SystemFolders{};
  for (const Case& c : cases) {
    strcpy(folder, c.text);
    EXPECT_EQ(IsAcceptableFolder(), c.acceptable) << c.text;
    EXPECT_STREQ(folder, c.after) << c.text;
  }
  installerState.chosenFolder = nullptr;
}

TEST(DeriveFolderFromFileNameTest, DropsALastComponentThatRepeatsTheOneBefore) {
  struct Case {
    const char* fileName;
    const char* folder;
  } cases[] = {
      {"C:\\Tools\\VQ3K\\vq3k", "C:\\Tools\\VQ3K"},
      {"C:\\Tools\\VQ3\\VQ3K", "C:\\Tools\\VQ3\\VQ3K"},   // lengths differ
      {"C:\\Tools\\VQ3K", "C:\\Tools\\VQ3K"},             // Tools differs
      {"C:\\VQ3K\\VQ3K", "C:\\VQ3K"},
      {"C:VQ3K\\vq3k", "C:VQ3K"},                          // a colon ends the scan
      {"C:/Tools/vq3k/VQ3K", "C:/Tools/vq3k"},
      {"C:\\Tools\\VQ3K/vq3k", "C:\\Tools\\VQ3K"},
      {"VQ3K", "VQ3K"},                                    // no separator
      {"\\VQ3K", "\\VQ3K"},                                // nothing before
      {"VQ3K\\VQ3K", "VQ3K"},                              // component starts the text
      {"C:\\\\VQ3K", "C:\\\\VQ3K"},                        // empty component before
      {"", ""},
      {"C:\\Tools\\VQ3K\\", "C:\\Tools\\VQ3K\\"},          // empty last component
      {"C:\\a@\\A`", "C:\\a@"},                            // bit 5 set on every byte
  };
  for (const Case& c : cases)
    EXPECT_EQ(DeriveFolderFromFileName(c.fileName), c.folder) << c.fileName;
}

using FolderEntryTest = WizardTest;

TEST_F(FolderEntryTest, BrowseStartsAtTheTypedFolderAndTakesTheAcceptedName) {
  StartWindow();
  Click(Form1->Button3);   // Install
  Type("/opt/tools");
  HeadlessAnswerOpenDialog("/opt/tools/VQ3K/vq3k");
  Click(Form1->Button5);   // Browse
  ASSERT_EQ(HeadlessDialogsShown().size(), 1u);
  EXPECT_EQ(HeadlessDialogsShown()[0].model.initialDir, "/opt/tools");
  EXPECT_EQ(HeadlessDialogsShown()[0].model.fileName, "VQ3K");
  EXPECT_EQ(EditText(), "/opt/tools/VQ3K");
  EXPECT_EQ(State(), FolderScreen);

  HeadlessCancelOpenDialog();
  Click(Form1->Button5);
  EXPECT_EQ(HeadlessDialogsShown()[1].model.initialDir, "/opt/tools/VQ3K");
  EXPECT_EQ(EditText(), "/opt/tools/VQ3K");
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(Buttons(), "Help|Back|Next|Exit|Browse|-");
}

TEST_F(FolderEntryTest, RejectedTextStaysForCorrection) {
  StartWindow();
  Click(Form1->Button3);
  Type("C:\\");
  Click(Form1->Button3);   // Next
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!\n"
                         "A drive's root cannot be the installation folder: add a folder name");
  EXPECT_EQ(EditText(), "C:\\");
  EXPECT_STREQ(installerState.chosenFolder, "C:");
  EXPECT_TRUE(EditLooksEditable());
  EXPECT_EQ(Buttons(), "Help|Back|Next|Exit|Browse|-");
  EXPECT_EQ(installerState.removalRecord, -1);
}

TEST_F(FolderEntryTest, BackTakesTheTextOverUncheckedAndTheNextVisitShowsIt) {
  StartWindow();
  Click(Form1->Button3);
  Type("C:x");
  Click(Form1->Button2);   // Back
  EXPECT_EQ(State(), MainScreen);
  EXPECT_STREQ(installerState.chosenFolder, "C:x");
  Click(Form1->Button3);
  EXPECT_EQ(EditText(), "C:x");
}

TEST_F(FolderEntryTest, ALongTextNeverOverrunsChosenFolder) {
  StartWindow();
  Click(Form1->Button3);
  // Typing stops at 249 characters, as the box does.
  const std::string typed = "/" + std::string(249, 'a');
  Type(typed);
  EXPECT_EQ(EditText().size(), 249u);
  Click(Form1->Button2);
  EXPECT_EQ(strlen(installerState.chosenFolder), 249u);
  EXPECT_EQ(std::string(installerState.chosenFolder), typed.substr(0, 249));

  // A longer folder from the dialog is shown whole, and refused at Next rather than cut.
  Click(Form1->Button3);
  const std::string longFolder = "/" + std::string(259, 'b');
  HeadlessAnswerOpenDialog(longFolder);
  Click(Form1->Button5);
  EXPECT_EQ(EditText(), longFolder);
  Click(Form1->Button3);
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!\n"
                         "The folder has 260 characters; at most 249 are allowed");
  EXPECT_EQ(strlen(installerState.chosenFolder), 249u);
}

// Back from a folder too long for chosenFolder (from the dialog) refuses it as Next
// does; nothing of it is taken over, so no cut folder is offered or installed later.
TEST_F(FolderEntryTest, BackRefusesAFolderTooLongToTakeOver) {
  StartWindow();
  Click(Form1->Button3);
  const std::string suggested = installerState.chosenFolder;
  const std::string longFolder = "/" + std::string(279, 'b');
  HeadlessAnswerOpenDialog(longFolder);
  Click(Form1->Button5);
  Click(Form1->Button2);   // Back
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!");
  EXPECT_EQ(EditText(), longFolder);
  EXPECT_EQ(Buttons(), "Help|Back|Next|Exit|Browse|-");
  EXPECT_EQ(std::string(installerState.chosenFolder), suggested);

  // Shortened to fit, it is taken over.
  Type(longFolder.substr(0, 249));
  Click(Form1->Button2);
  EXPECT_EQ(State(), MainScreen);
  Click(Form1->Button3);
  EXPECT_EQ(EditText(), longFolder.substr(0, 249));
}

}  // namespace
