// The wizard walked through the real core on a private temporary tree, with a small
// payload of our own in place of the embedded one: installing (completion text, list
// saved at close), every failure text and Back, overwriting an earlier installation
// with and without modified files, inspecting several records, details of real
// modified and missing files, uninstalling with the modified-files question answered
// No and Yes (and Back from the confirm screen), a record whose status letter is B
// (also matched by the chosen folder), an uninstall after the folder was deleted by
// hand, and a second attempt on a record that a failed deletion kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "installlist/list_file.h"
#include "installlist/records.h"
#include "install/install_procedure.h"
#include "format/dos_date.h"
#include "format/folder_marker.h"
#include "format/list_container.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "platform/rtl/rtl_faults.h"
#include "state/arena.h"
#include "support/reset_state.h"
#include "ui/startup.h"
#include "support/test_payload.h"
#include "ui/wizard_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kDate = MakeDosDate(2026, 6, 15);

// The files of the test payload, block by block.
std::vector<ArchiveEntry> BlockFiles(int block, bool compilerMarker = true) {
  switch (block) {
    case 0:
      return {{"README.TXT", kDate, std::string(2500, 'r')}, {"INSTALL.TXT", kDate, std::string(600, 'i')}};
    case 1:
      return {{"STDIO.H", kDate, std::string(100, 'h')}, {"EXAMPLE.C", kDate, std::string(200, 'c')}};
    default:
      return {{"VQ3K.EXE", kDate, CompilerExecutableBody(compilerMarker)}};
  }
}
constexpr uint32_t kPayloadFiles = 5;
constexpr uint32_t kPayloadBytes = 2500 + 600 + 100 + 200 + 2 + 250 + 4;   // 3656: 3 kB

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class WalkTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    payload_ = testPayload_.table;
    for (int i = 0; i < kPayloadBlockCount; ++i) testPayload_.Put(i, BlockFiles(i));
  }
  void TearDown() override {
    RtlClearFaults();
    WizardTest::TearDown();
  }


  // A folder below the test's drive as the install procedure leaves it: each level it
  // creates is joined to the one above with a backslash.
  std::string AsCreated(const std::string& folder) const {
    std::string text = folder;
    std::replace(text.begin() + 2, text.end(), '/', '\\');
    return text;
  }
  std::string ListPath() const { return tempFolder_ + "/" + kListFileName; }

  // Writes a list file as the installer stores it: scrambled text, then the
  // little-endian checksum of the plain text.
  void WriteList(const std::string& text) { WriteFile(ListPath(), ListFileOf(text)); }

  // Main screen -> folder screen -> Next with folder -> confirm screen.
  void ToConfirm(const std::string& folder) {
    ASSERT_EQ(State(), MainScreen);
    Click(Form1->Button3);
    Type(folder);
    Click(Form1->Button3);
    ASSERT_EQ(State(), ConfirmInstall) << LabelText();
  }

  // A whole successful installation in this run, closed with OK; then a new run.
  void InstallAndRestart(const std::string& folder) {
    ToConfirm(folder);
    Click(Form1->Button3);
    ASSERT_EQ(State(), Completed) << LabelText();
    Click(Form1->Button3);
    ASSERT_TRUE(Form1->Closed());
    Restart();
  }

  TestPayload testPayload_;
};

TEST_F(WalkTest, InstallFromTheSuggestedScreenToTheSavedList) {
  StartWindow();
  EXPECT_EQ(Buttons(), "Help|Inspect(off)|Install|Exit|-|-");
  Click(Form1->Button3);
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(EditText(), programFiles_ + "\\qolm\\VQ3K");   // the suggestion
  EXPECT_TRUE(EditLooksEditable());

  Type("C:x");
  Click(Form1->Button3);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!\n"
                         "Type the whole folder with its drive letter, such as C:\\Tools\\VQ3K");
  EXPECT_EQ(EditText(), "C:x");
  EXPECT_EQ(State(), FolderScreen);

  const std::string folder = Folder("inst/VQ3K");
  Type(folder + "/");   // the trailing separator is dropped
  Click(Form1->Button3);
  EXPECT_EQ(State(), ConfirmInstall);
  EXPECT_EQ(LabelText(), "Select 'Finish' to perform the installation");
  EXPECT_EQ(Buttons(), "Help|Back|Finish|Exit|-|-");
  EXPECT_EQ(EditText(), folder + "/");
  EXPECT_TRUE(EditLooksReadOnly());

  std::string shownWhileInstalling;
  HeadlessOnRepaint([&](TForm*) { shownWhileInstalling = LabelText() + " / " + Buttons(); });
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(HeadlessRepaints(), 1);
  EXPECT_EQ(shownWhileInstalling, "Please wait - installing files / -|-|-|-|-|-");

  ASSERT_EQ(State(), Completed) << LabelText();
  const std::string head = "Installation is completed ** 5 files, total 3 kB (from " +
                           std::to_string(PayloadTotalKB) + " kB in ";
  const std::string label = LabelText();
  ASSERT_EQ(label.rfind(head, 0), 0u) << label;
  const size_t msEnd = label.find(" ms).\n");
  ASSERT_NE(msEnd, std::string::npos) << label;
  const int ms = std::stoi(label.substr(head.size(), msEnd - head.size()));
  EXPECT_EQ(ms, installerState.elapsedTime * 10);
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 60000);
  EXPECT_EQ(label.substr(msEnd + 6),
            "Files README.TXT and INSTALL.TXT are found in folder\n\"" + AsCreated(folder) + "\"");
  EXPECT_EQ(installerState.filesWritten, kPayloadFiles);
  EXPECT_EQ(installerState.bytesWritten, kPayloadBytes);
  EXPECT_EQ(Buttons(), "-|-|OK|-|-|-");
  EXPECT_FALSE(EditVisible());

  EXPECT_EQ(ReadFile(folder + "/README.TXT"), std::string(2500, 'r'));
  // Saved before the first file was written, not only at close.
  EXPECT_TRUE(fs::exists(ListPath()));
  Click(Form1->Button3);   // OK
  EXPECT_TRUE(Form1->Closed());
  EXPECT_TRUE(fs::exists(ListPath()));

  // The next run knows the installation.
  Restart();
  EXPECT_EQ(Buttons(), "Help|Inspect|Install|Exit|-|-");
  EXPECT_EQ(EditText(), "Same version is installed ('Install' will overwrite or create new)");
  Click(Form1->Button2);
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"" + AsCreated(folder) + "\"");
}

// A folder that no record names must be empty: Next says so, naming what is in it, and
// the folder stays in the field; emptied, it installs.
TEST_F(WalkTest, ANonEmptyFolderIsRefusedAtNextNamingWhatItHolds) {
  fs::create_directories(Folder("full"));
  WriteFile(Folder("full/other.txt"), "x");
  StartWindow();
  Click(Form1->Button3);   // Install
  Type(Folder("full"));
  Click(Form1->Button3);   // Next
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!\n"
                         "The folder is not empty: it holds other.txt");
  EXPECT_EQ(EditText(), Folder("full"));
  fs::remove(Folder("full/other.txt"));
  Click(Form1->Button3);   // Next
  EXPECT_EQ(State(), ConfirmInstall);
}

TEST_F(WalkTest, EachFailureShowsItsTextAndBackReturnsToTheFolderScreen) {
  WriteFile(Folder("afile"), "x");
  WriteFile(Folder("plain"), "x");
  struct Case {
    const char* name;
    std::string folder;
    int breakBlock;          // -1 none, 1 damaged block checksum, 2 compiler without marker
    const char* label;
  } cases[] = {
      {"cannot create", Folder("afile/sub/deeper"), -1, "Installation failed (folder name error)"},
      {"a file", Folder("plain"), -1, "Installation failed (system error 4)"},
      {"damaged payload", Folder("d7"), 1, "Installation failed (system error 7)"},
      {"no marker", Folder("d210"), 2, "Installation failed (system error 210)"},
  };
  StartWindow();
  Click(Form1->Button3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.breakBlock == 1) testPayload_.blocks[1][1] ^= 0xFF;
    if (c.breakBlock == 2) testPayload_.Put(2, BlockFiles(2, false));
    ASSERT_EQ(State(), FolderScreen);
    Type(c.folder);
    Click(Form1->Button3);
    ASSERT_EQ(State(), ConfirmInstall);
    Click(Form1->Button3);
    EXPECT_EQ(State(), InstallFailed);
    EXPECT_EQ(LabelText(), c.label);
    EXPECT_EQ(Buttons(), "Help|Back|-|Exit|-|-");
    EXPECT_EQ(EditText(), c.folder);
    EXPECT_TRUE(EditLooksReadOnly());
    Click(Form1->Button2);   // Back
    EXPECT_EQ(State(), FolderScreen);
    EXPECT_EQ(Buttons(), "Help|Back|Next|Exit|Browse|-");
    EXPECT_EQ(EditText(), installerState.chosenFolder);
    if (c.breakBlock == 1) testPayload_.blocks[1][1] ^= 0xFF;
    if (c.breakBlock == 2) testPayload_.Put(2, BlockFiles(2));
  }
  // A failed creation leaves chosenFolder at the level that failed.
  EXPECT_EQ(fs::exists(Folder("afile/sub")), false);

  // After all that, an attempt into a good folder counts only its own files.
  Type(Folder("good"));
  Click(Form1->Button3);
  Click(Form1->Button3);
  EXPECT_EQ(State(), Completed) << LabelText();
  EXPECT_EQ(installerState.filesWritten, kPayloadFiles);
}

TEST_F(WalkTest, MissingTempFolderIsReportedBeforeAnythingIsTouched) {
  const std::string nowhere = root_ + "/nowhere";
  setenv("TEMP", nowhere.c_str(), 1);
  setenv("TMP", nowhere.c_str(), 1);
  StartWindow();
  ToConfirm(Folder("t3"));
  Click(Form1->Button3);
  EXPECT_EQ(State(), InstallFailed);
  EXPECT_EQ(LabelText(), "Environment variable TEMP (TMP) is not correct set!");
  EXPECT_FALSE(fs::exists(Folder("t3")));
  Click(Form1->Button2);
  EXPECT_EQ(State(), FolderScreen);
}

TEST_F(WalkTest, OverwriteReplacesTheEarlierInstallation) {
  const std::string folder = Folder("over");
  StartWindow();
  InstallAndRestart(folder);

  Click(Form1->Button3);
  EXPECT_EQ(EditText(), AsCreated(folder));   // the earlier folder is suggested
  Click(Form1->Button3);
  EXPECT_EQ(State(), AskOverwrite);
  EXPECT_EQ(LabelText(), "The folder contains an installation, do you want to overwrite it?");
  EXPECT_EQ(Buttons(), "Help|Back|Yes|Exit|-|-");
  EXPECT_TRUE(EditLooksReadOnly());
  EXPECT_EQ(installerState.removalRecord, 0);

  Click(Form1->Button2);   // Back, then again Next
  EXPECT_EQ(State(), FolderScreen);
  Click(Form1->Button3);
  EXPECT_EQ(State(), AskOverwrite);
  Click(Form1->Button3);   // Yes: no modified files, straight to confirm
  EXPECT_EQ(State(), ConfirmInstall);
  EXPECT_EQ(Buttons(), "Help|Back|Finish|Exit|-|-");
  Click(Form1->Button3);
  ASSERT_EQ(State(), Completed) << LabelText();
  Click(Form1->Button3);

  // The list holds one record, for the folder, as the new line replaced the old.
  Restart();
  EXPECT_EQ(installerState.recordCount, 1u);
  Click(Form1->Button2);
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  EXPECT_EQ(Buttons(), "Details(off)|Back|Uninstall|Exit|<<(off)|>>(off)");
}

TEST_F(WalkTest, OverwriteAsksAboutModifiedFilesAndRemovesThem) {
  const std::string folder = Folder("mod");
  StartWindow();
  InstallAndRestart(folder);
  WriteFile(folder + "/EXAMPLE.C", "changed by the user");

  Click(Form1->Button3);
  Click(Form1->Button3);
  ASSERT_EQ(State(), AskOverwrite);
  Click(Form1->Button3);
  EXPECT_EQ(State(), AskRemoveModified);
  EXPECT_EQ(LabelText(), "The folder contains modified files, do you want to remove these?");
  EXPECT_EQ(Buttons(), "Help|Back|Yes|Exit|-|-");
  Click(Form1->Button3);
  EXPECT_EQ(State(), ConfirmInstall);
  Click(Form1->Button3);
  ASSERT_EQ(State(), Completed) << LabelText();
  EXPECT_EQ(ReadFile(folder + "/EXAMPLE.C"), std::string(200, 'c'));
}

TEST_F(WalkTest, InspectStepsBetweenTheFirstMiddleAndLastRecord) {
  StartWindow();
  for (const char* name : {"r0", "r1", "r2"}) InstallAndRestart(Folder(name));

  Click(Form1->Button2);   // Inspect: the last same-version record is current
  struct Step {
    TButton* TForm1::*click;
    const char* folder;
    const char* buttons;
  } steps[] = {
      {nullptr, "r2", "Details(off)|Back|Uninstall|Exit|<<|>>(off)"},
      {&TForm1::Button5, "r1", "Details(off)|Back|Uninstall|Exit|<<|>>"},
      {&TForm1::Button5, "r0", "Details(off)|Back|Uninstall|Exit|<<(off)|>>"},
      {&TForm1::Button6, "r1", "Details(off)|Back|Uninstall|Exit|<<|>>"},
      {&TForm1::Button6, "r2", "Details(off)|Back|Uninstall|Exit|<<|>>(off)"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.folder);
    if (step.click) Click(Form1->*step.click);
    EXPECT_EQ(State(), InspectScreen);
    EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"" + AsCreated(Folder(step.folder)) + "\"");
    EXPECT_EQ(Buttons(), step.buttons);
    EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  }
  ClickRefused(Form1->Button6);
}

TEST_F(WalkTest, DetailsNameTheModifiedAndMissingFiles) {
  const std::string folder = Folder("det");
  StartWindow();
  InstallAndRestart(folder);
  WriteFile(folder + "/README.TXT", "shorter");
  fs::remove(folder + "/STDIO.H");
  fs::remove(folder + "/VQ3K.EXE");
  Restart();

  Click(Form1->Button2);
  EXPECT_EQ(LabelText(), "Installation inspected, 1 file(s) found modified and 2 missing");
  EXPECT_EQ(Buttons(), "Details|Back|Uninstall|Exit|<<(off)|>>(off)");
  Click(Form1->Button1);
  EXPECT_EQ(State(), DetailsScreen);
  EXPECT_EQ(EditText(), "File 'README.TXT' is modified");
  EXPECT_EQ(Buttons(), "-|Back|-|Exit|<<(off)|>>");
  Click(Form1->Button6);
  EXPECT_EQ(EditText(), "File 'STDIO.H' is missing");
  EXPECT_EQ(Buttons(), "-|Back|-|Exit|<<|>>");
  Click(Form1->Button6);
  EXPECT_EQ(EditText(), "File 'VQ3K.EXE' is missing");
  EXPECT_EQ(Buttons(), "-|Back|-|Exit|<<|>>(off)");
  Click(Form1->Button2);
  EXPECT_EQ(State(), InspectScreen);
  EXPECT_EQ(Buttons(), "Details|Back|Uninstall|Exit|<<(off)|>>(off)");
}

TEST_F(WalkTest, UninstallKeepingOrRemovingModifiedFiles) {
  struct Case {
    const char* name;
    bool removeModified;
    bool userFile;
    const char* label;
    bool modifiedKept, folderKept;
    bool backFirst = false;   // first No, then Back from the confirm screen
  } cases[] = {
      {"No", false, false, "Installation has been removed", true, true},
      {"Yes", true, false, "Installation has been removed", false, false},
      {"Yes with a file of the user's", true, true, "Error, some file(s)/folder was not removed",
       false, true},
      {"No, Back, then Yes", true, false, "Installation has been removed", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(std::string("un-") + (c.removeModified ? "y" : "n") +
                                      (c.userFile ? "u" : ""));
    Restart();
    InstallAndRestart(folder);
    WriteFile(folder + "/EXAMPLE.C", "changed");
    if (c.userFile) WriteFile(folder + "/NOTES.TXT", "mine");
    Restart();

    Click(Form1->Button2);
    const std::string description = EditText();
    if (c.backFirst) {
      Click(Form1->Button3);   // Uninstall
      Click(Form1->Button2);   // No
      EXPECT_EQ(State(), ConfirmUninstall);
      EXPECT_EQ(installerState.uninstallModified, 0);
      Click(Form1->Button2);   // Back: nothing removed, the inspect screen as it was
      EXPECT_EQ(State(), InspectScreen);
      EXPECT_EQ(LabelText(), "Installation inspected, 1 file(s) found modified and 0 missing");
      EXPECT_EQ(Buttons(), "Details|Back|Uninstall|Exit|<<(off)|>>(off)");
      EXPECT_EQ(EditText(), description);
      EXPECT_TRUE(fs::exists(folder + "/README.TXT"));
    }
    Click(Form1->Button3);   // Uninstall
    EXPECT_EQ(State(), AskUninstallModified);
    EXPECT_EQ(EditText(), description);
    EXPECT_EQ(LabelText(), "The folder contains modified files, do you want to remove these?");
    EXPECT_EQ(Buttons(), "-|No|Yes|Exit|-|-");
    Click(c.removeModified ? Form1->Button3 : Form1->Button2);
    EXPECT_EQ(State(), ConfirmUninstall);
    EXPECT_EQ(LabelText(), "Select 'Finish' to perform the uninstallation");
    EXPECT_EQ(Buttons(), "-|Back|Finish|Exit|-|-");
    EXPECT_EQ(installerState.uninstallModified, c.removeModified ? 1 : 0);
    Click(Form1->Button3);   // Finish

    EXPECT_EQ(State(), InspectScreen);
    EXPECT_EQ(LabelText(), c.label);
    EXPECT_EQ(Buttons(), "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)");
    EXPECT_FALSE(fs::exists(folder + "/README.TXT"));
    EXPECT_EQ(fs::exists(folder + "/EXAMPLE.C"), c.modifiedKept);
    EXPECT_EQ(fs::exists(folder), c.folderKept);

    Click(Form1->Button2);
    EXPECT_EQ(EditText(), "Select 'Install' to enter installation preferences");
    Click(Form1->Button4);
    EXPECT_FALSE(fs::exists(ListPath()));   // the last live installation went
  }
}

TEST_F(WalkTest, UninstallWithoutModifiedFilesGoesStraightToConfirm) {
  const std::string folder = Folder("plainun");
  StartWindow();
  InstallAndRestart(folder);
  Click(Form1->Button2);
  Click(Form1->Button3);
  // Details and the record arrows are hidden on this screen; Back brings them back.
  EXPECT_EQ(State(), ConfirmUninstall);
  EXPECT_EQ(Buttons(), "-|Back|Finish|Exit|-|-");
  ClickRefused(Form1->Button1);
  Click(Form1->Button2);
  EXPECT_EQ(State(), InspectScreen);
  EXPECT_EQ(Buttons(), "Details(off)|Back|Uninstall|Exit|<<(off)|>>(off)");
  EXPECT_TRUE(fs::exists(folder + "/README.TXT"));

  Click(Form1->Button3);
  Click(Form1->Button3);
  EXPECT_EQ(LabelText(), "Installation has been removed");
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(WalkTest, RecordsOfOtherLettersAndVersions) {
  const std::string folder = Folder("listed");
  fs::create_directories(folder);
  struct Case {
    const char* line;
    const char* remark;
    const char* label;
    const char* buttons;
    bool overwrite = false;   // README.TXT in the folder, then install over the record
  } cases[] = {
      {"B VQ3K LITE 1.6B \"%\" README.TXT 13007 10 *\r\n",
       "Same version is installed ('Install' will overwrite or create new)", "New installation",
       "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)"},
      {"A VQ3K LITE 1.5A \"%\" README.TXT 13007 10 *\r\n",
       "Another version is installed ('Install' will overwrite or create new)",
       "Installation inspected, 0 file(s) found modified and 1 missing",
       "Details|Back|Uninstall|Exit|<<(off)|>>(off)"},
      // A letter B record is matched and asked about, but its files are never removed.
      {"B VQ3K LITE 1.6B \"%\" README.TXT 13007 10 *\r\n",
       "Same version is installed ('Install' will overwrite or create new)", "New installation",
       "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    line.replace(line.find('%'), 1, folder);
    WriteList(line);
    if (c.overwrite) WriteFile(folder + "/README.TXT", "0123456789");
    Restart();
    EXPECT_EQ(EditText(), c.remark);
    Click(Form1->Button2);
    EXPECT_EQ(LabelText(), c.label);
    EXPECT_EQ(Buttons(), c.buttons);
    if (!c.overwrite) continue;

    Click(Form1->Button2);   // Back
    Click(Form1->Button3);   // Install: a record without its proof is not suggested
    Type(folder);
    Click(Form1->Button3);   // Next
    EXPECT_EQ(State(), AskOverwrite);
    EXPECT_EQ(LabelText(), "The folder contains an installation, do you want to overwrite it?");
    Click(Form1->Button3);   // Yes
    EXPECT_EQ(State(), ConfirmInstall);
    Click(Form1->Button3);   // Finish
    EXPECT_EQ(LabelText(), "Installation failed (folder is not empty)");
    EXPECT_EQ(ReadFile(folder + "/README.TXT"), "0123456789");
    const std::string list = ReadFile(ListPath());
    Click(Form1->Button4);   // Exit: the record stays as it was
    EXPECT_EQ(ReadFile(ListPath()), list);
  }
}

// The installation folder deleted by hand while its record is shown, then Uninstall:
// nothing can be tried, the screen reports the failure and offers no Uninstall again,
// and the record stays in the list (the folder may only be out of reach).
TEST_F(WalkTest, UninstallAfterTheFolderWasDeletedByHandReportsTheFailure) {
  const std::string folder = Folder("gone");
  StartWindow();
  InstallAndRestart(folder);
  const std::string list = ReadFile(ListPath());
  Click(Form1->Button2);   // Inspect
  ASSERT_EQ(LabelText(), "Installation inspected, status OK");
  fs::remove_all(folder);
  Click(Form1->Button3);   // Uninstall
  ASSERT_EQ(State(), ConfirmUninstall);
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(State(), InspectScreen);
  EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
  EXPECT_EQ(Buttons(), "Details(off)|Back|Uninstall(off)|Exit|<<(off)|>>(off)");
  EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"" + AsCreated(folder) + "\"");
  Click(Form1->Button4);
  EXPECT_EQ(ReadFile(ListPath()), list);
}

// A file of the earlier installation cannot be deleted (STDIO.H; a read-only file on
// Windows), so the first attempt keeps its record: an overwrite ("folder is not empty")
// or an uninstall on the inspect screen (the removal error). A second overwrite in the
// same run looks at the files again: while the file stays, the record stays in the list;
// once it can go, the new installation replaces the old one.
TEST_F(WalkTest, ASecondAttemptKeepsTheRecordWhileAFileStays) {
  struct Case {
    const char* what;
    bool firstOnInspectScreen;
    bool deletableAtSecond;
  } cases[] = {
      {"overwrite twice", false, false},
      {"inspect-screen uninstall, then overwrite", true, false},
      {"overwrite, then overwrite once the file can go", false, true},
  };
  const RtlFault failing{RtlOperation::DeleteFile, 0, "STDIO.H", nullptr, RtlFaultEffect::Fail, 0,
                         false};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = Folder("kept" + std::to_string(n++));
    fs::remove(ListPath());
    Restart();
    InstallAndRestart(folder);
    const std::string list = ReadFile(ListPath());
    ASSERT_TRUE(RtlArmFault(failing));

    if (c.firstOnInspectScreen) {
      Click(Form1->Button2);   // Inspect
      Click(Form1->Button3);   // Uninstall
      Click(Form1->Button3);   // Finish
      EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
      Click(Form1->Button2);   // Back to the main screen
      Click(Form1->Button3);   // Install
    } else {
      Click(Form1->Button3);   // Install
      Click(Form1->Button3);   // Next
      ASSERT_EQ(State(), AskOverwrite);
      Click(Form1->Button3);   // Yes
      Click(Form1->Button3);   // Finish
      EXPECT_EQ(LabelText(), "Installation failed (folder is not empty)");
      Click(Form1->Button2);   // Back to the folder screen
    }
    ASSERT_TRUE(fs::exists(folder + "/STDIO.H"));

    if (c.deletableAtSecond) RtlClearFaults();
    ASSERT_EQ(State(), FolderScreen);
    EXPECT_EQ(EditText(), AsCreated(folder));
    Click(Form1->Button3);   // Next: the record still matches
    ASSERT_EQ(State(), AskOverwrite);
    Click(Form1->Button3);   // Yes
    Click(Form1->Button3);   // Finish
    if (!c.deletableAtSecond) {
      EXPECT_EQ(LabelText(), "Installation failed (folder is not empty)");
      EXPECT_TRUE(fs::exists(folder + "/STDIO.H"));
      Click(Form1->Button4);   // Exit
      EXPECT_EQ(ReadFile(ListPath()), list);
      RtlClearFaults();
      continue;
    }
    ASSERT_EQ(State(), Completed) << LabelText();
    Click(Form1->Button3);   // OK
    Restart();
    EXPECT_EQ(installerState.recordCount, 1u);
    Click(Form1->Button2);
    EXPECT_EQ(LabelText(), "Installation inspected, status OK");
    EXPECT_EQ(EditText(), "VQ3K LITE 1.6B \"" + AsCreated(folder) + "\"");
  }
}

}  // namespace
