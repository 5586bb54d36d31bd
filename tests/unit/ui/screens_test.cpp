// The screens on states set up by hand: the main screen's remark and Inspect button
// (enabled while a record is left),
// the inspect screen's status text and buttons for each kind of record, the details
// arrows, and the completion and failure texts with their numbers. The walks through
// the real core are in wizard_walk_test.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "installlist/run_buffers.h"
#include "ui/screens.h"
#include "ui/texts.h"
#include "ui/wizard_fixture.h"

namespace {

using ScreensTest = WizardTest;

TEST_F(ScreensTest, MainScreenRemarkFollowsTheEarlierInstallation) {
  struct Case {
    const char* currentFolder;
    int32_t versionNotice;
    uint32_t recordCount;
    uint32_t live;   // of them, the first this many are live
    const char* remark;
    const char* buttons;
  } cases[] = {
      {nullptr, AnotherVersion, 0, 0, "Select 'Install' to enter installation preferences",
       "Help|Inspect(off)|Install|Exit|-|-"},
      {nullptr, SameVersion, 2, 1, "Select 'Install' to enter installation preferences",
       "Help|Inspect|Install|Exit|-|-"},
      {"C:\\old", NoNotice, 1, 1, "Select 'Install' to enter installation preferences",
       "Help|Inspect|Install|Exit|-|-"},
      // The only installation was uninstalled: no record is left to inspect.
      {"C:\\old", NoNotice, 1, 0, "Select 'Install' to enter installation preferences",
       "Help|Inspect(off)|Install|Exit|-|-"},
      {"C:\\old", AnotherVersion, 1, 1,
       "Another version is installed ('Install' will overwrite or create new)",
       "Help|Inspect|Install|Exit|-|-"},
      {"C:\\old", SameVersion, 1, 1, "Same version is installed ('Install' will overwrite or create new)",
       "Help|Inspect|Install|Exit|-|-"},
  };
  StartWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remark);
    Form1->Button2->SetEnabled(true);   // as Back from the inspect screen leaves it
    installerState.currentFolder = c.currentFolder;
    installerState.versionNotice = c.versionNotice;
    installerState.recordCount = c.recordCount;
    for (uint32_t k = 0; k < c.recordCount; ++k)
      installerState.records[k].lineEnd = k < c.live ? 40 : 0;
    ShowMainScreen();
    EXPECT_EQ(EditText(), c.remark);
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_TRUE(EditLooksReadOnly());
    EXPECT_EQ(State(), MainScreen);
  }
}

struct InspectScreensTest : WizardTest {
  std::vector<InstallationRecord> records = std::vector<InstallationRecord>(kMaxRecords);
  std::vector<FileEntry> entries = std::vector<FileEntry>(kMaxEntries);

  // A record already loaded, so that the inspect screen shows these values as they are.
  void Seed(uint32_t current, uint32_t count, int8_t letter, uint32_t entryCount,
            uint32_t modified, uint32_t missing, bool removalFailed) {
    InstallerState& s = installerState;
    // These tables in place of the start-up's; its folder and list buffers stay.
    AttachRunBuffers(s, RunBuffers{entries.data(), records.data(), s.chosenFolder, s.listText});
    s.recordCount = count;
    s.currentRecord = current;
    s.loadedRecord = static_cast<int32_t>(current);
    s.statusLetter = letter;
    s.entryCount = entryCount;
    s.modifiedCount = modified;
    s.missingCount = missing;
    s.currentDescription = "VQ3K LITE 1.6B \"C:\\old\"";
    records[current].entriesStart = removalFailed ? kRemovalFailedMark : 40;
    for (uint32_t k = 0; k < count; ++k) records[k].lineEnd = 60;   // live
    // The start-up disabled Inspect on its empty list; a list with records enables it.
    Form1->Button2->SetEnabled(true);
  }
};

TEST_F(InspectScreensTest, StatusTextAndButtonsFollowTheLoadedRecord) {
  struct Case {
    uint32_t current, count;
    int8_t letter;
    uint32_t entryCount, modified, missing;
    bool removalFailed;
    const char* label;
    const char* buttons;
  } cases[] = {
      {0, 1, 'B', 0, 0, 0, false, "New installation", "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)"},
      {0, 2, 'A', 0, 0, 0, true, "Error, some file(s)/folder was not removed",
       "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>"},
      {1, 2, 'A', 0, 0, 0, false, "Installation has been removed",
       "Details(off)|Back|Uninstall(off)|Exit|<<|>>(off)"},
      // A letter of 0x80 or above is negative, so not after 'A'.
      {1, 3, static_cast<int8_t>(0xC1), 0, 0, 0, false, "Installation has been removed",
       "Details(off)|Back|Uninstall(off)|Exit|<<|>>"},
      {2, 3, 'A', 12, 0, 0, false, "Installation inspected, status OK",
       "Details(off)|Back|Uninstall|Exit|<<|>>(off)"},
      {0, 3, 'A', 12, 1, 2, false, "Installation inspected, 1 file(s) found modified and 2 missing",
       "Details|Back|Uninstall|Exit|<<(off)|>>"},
      {0, 1, 'A', 12, 0, 7, false, "Installation inspected, 0 file(s) found modified and 7 missing",
       "Details|Back|Uninstall|Exit|<<(off)|>>(off)"},
  };
  StartWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Seed(c.current, c.count, c.letter, c.entryCount, c.modified, c.missing, c.removalFailed);
    ShowMainScreen();
    Click(Form1->Button2);   // Inspect
    EXPECT_EQ(State(), InspectScreen);
    EXPECT_EQ(LabelText(), c.label);
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"C:\\old\"");
    EXPECT_TRUE(EditLooksReadOnly(true)) << "Tab reaches the box to scroll the folder";
    Click(Form1->Button2);   // Back
    EXPECT_EQ(State(), MainScreen);
  }
}

TEST_F(InspectScreensTest, DetailsStepThroughTheModifiedAndMissingFiles) {
  char a[] = "A.H", b[] = "B.C", c[] = "C.EXE", d[] = "D.TXT", e[] = "E.H";
  struct Case {
    const char* name;
    std::vector<int32_t> statuses;
    // Edit1 and the arrows after Details, then after each further ">>" click.
    std::vector<std::pair<const char*, const char*>> forward;
  } cases[] = {
      {"one modified",
       {Unchanged, Unchanged, Modified, Unchanged, Unchanged},
       {{"File 'C.EXE' is modified", "-|Back|-|Exit|<<(off)|>>(off)"}}},
      {"one missing first",
       {Missing, Unchanged, Unchanged, Unchanged, Unchanged},
       {{"File 'A.H' is missing", "-|Back|-|Exit|<<(off)|>>(off)"}}},
      {"three",
       {Unchanged, Modified, Unchanged, Missing, Modified},
       {{"File 'B.C' is modified", "-|Back|-|Exit|<<(off)|>>"},
        {"File 'D.TXT' is missing", "-|Back|-|Exit|<<|>>"},
        {"File 'E.H' is modified", "-|Back|-|Exit|<<|>>(off)"}}},
  };
  StartWindow();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    uint32_t modified = 0, missing = 0;
    char* names[] = {a, b, c, d, e};
    for (size_t i = 0; i < k.statuses.size(); ++i) {
      entries[i] = FileEntry{names[i], 10, 20, k.statuses[i]};
      modified += k.statuses[i] == Modified;
      missing += k.statuses[i] == Missing;
    }
    Seed(0, 1, 'A', static_cast<uint32_t>(k.statuses.size()), modified, missing, false);
    ShowMainScreen();
    Click(Form1->Button2);
    Click(Form1->Button1);   // Details
    EXPECT_EQ(State(), DetailsScreen);
    const std::string status = LabelText();
    for (size_t step = 0; step < k.forward.size(); ++step) {
      if (step > 0) Click(Form1->Button6);
      EXPECT_EQ(EditText(), k.forward[step].first);
      EXPECT_EQ(Buttons(), k.forward[step].second);
    }
    // And back again to the first, with "<<".
    for (size_t step = k.forward.size() - 1; step > 0; --step) {
      Click(Form1->Button5);
      EXPECT_EQ(EditText(), k.forward[step - 1].first);
      EXPECT_EQ(Buttons(), k.forward[step - 1].second);
    }
    EXPECT_EQ(LabelText(), status);   // the status text stays
    Click(Form1->Button2);           // Back to the inspect screen
    EXPECT_EQ(State(), InspectScreen);
    EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"C:\\old\"");
    Click(Form1->Button2);
  }
}

TEST(WizardTextsTest, CompletionTextCarriesItsFourNumbersAndTheFolder) {
  EXPECT_EQ(CompletionText(1000, 1200000, 478, 234, "C:\\Program Files\\qolm\\VQ3K"),
            "Installation is completed ** 1000 files, total 1171 kB (from 478 kB in 2340 ms).\n"
            "Files README.TXT and INSTALL.TXT are found in folder\n"
            "\"C:\\Program Files\\qolm\\VQ3K\"");
  EXPECT_EQ(std::string(CompletionText(0, 1023, 478, 0, "x").c_str()).substr(0, 70),
            "Installation is completed ** 0 files, total 0 kB (from 478 kB in 0 ms)");
}

TEST(WizardTextsTest, FailureTextForEachResult) {
  struct Case {
    int32_t result;
    const char* text;
  } cases[] = {
      {1, "Installation failed (folder is not empty)"},
      {2, "Installation failed (folder name error)"},
      {3, "Environment variable TEMP (TMP) is not correct set!"},
      {4, "Installation failed (system error 4)"},
      {5, "Installation failed (system error 5)"},
      {7, "Installation failed (system error 7)"},
      {101, "Installation failed (system error 101)"},
      {130, "Installation failed (system error 130)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureText(c.result), c.text);
}

}  // namespace
