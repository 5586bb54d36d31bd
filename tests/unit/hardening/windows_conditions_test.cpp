// What a real Windows does that Wine hides, driven through the wizard with the runtime
// layer's fault hook: a virus scanner that holds a file for a moment (a sharing
// violation for a few tries), a folder too long for Windows' paths, a standard user who
// may not create a folder under Program Files, and a payload block that is damaged
// behind a good checksum.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hardening/hardening_fixture.h"
#include "platform/rtl/rtl_retry.h"
#include "state/path_rules.h"

namespace fs = std::filesystem;

namespace {

uint32_t pausedMs = 0;
void CountPause(uint32_t milliseconds) { pausedMs += milliseconds; }

constexpr char kRemoved[] = "Installation has been removed";
constexpr char kNotRemoved[] = "Error, some file(s)/folder was not removed";
constexpr char kNotAcceptable[] = "Folder name is not acceptable, please change it!";
constexpr char kDenied[] = "Installation failed (access to the folder denied)";

class WindowsConditionsTest : public HardeningTest {
 protected:
  void SetUp() override {
    HardeningTest::SetUp();
    RtlSetPause(CountPause);
    pausedMs = 0;
  }
  void TearDown() override {
    RtlSetPause(nullptr);
    HardeningTest::TearDown();
  }

  static std::string HostPath(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }
  // Held: the next `times` matching calls fail as on a file another program holds.
  static void Hold(RtlOperation op, const char* pathPart, uint32_t times) {
    RtlFault f{op, 1, pathPart, nullptr, RtlFaultEffect::Held, 0, false};
    f.times = times;
    ASSERT_TRUE(RtlArmFault(f));
  }
  // From the main screen: Inspect the record of folder, Uninstall, Finish.
  std::string Uninstall(const std::string& folder) {
    InspectRecordOf(folder);
    Click(Form1->Button3);   // Uninstall
    EXPECT_EQ(State(), ConfirmUninstall);
    Click(Form1->Button3);   // Finish
    return LabelText();
  }
  std::string FolderOfLength(size_t length) const {
    const std::string drive = "C:";
    return drive + "/" + std::string(length - drive.size() - 1, 'f');
  }
};

// A scanner holds each file for a moment: the deletions of an uninstall, the folder's
// removal and the list file's replacement are tried again until the hold ends.
TEST_F(WindowsConditionsTest, AShortHoldDuringUninstallIsWaitedOut) {
  struct Case {
    const char* what;
    RtlOperation op;
    const char* pathPart;
  } cases[] = {
      {"a file held", RtlOperation::DeleteFile, "EXAMPLE.C"},
      {"the folder held", RtlOperation::RemoveFolder, "held"},
      {"the list file held", RtlOperation::DeleteFile, "_VQ3KFLI"},   // its last record goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    StartWindow();
    const std::string folder = std::string("C:") + "\\held";
    InstallAndRestart(folder);
    Hold(c.op, c.pathPart, 6);
    EXPECT_EQ(Uninstall(folder), kRemoved);
    EXPECT_EQ(RtlFaultsFired(), 6u);
    EXPECT_EQ(pausedMs, 6 * kRtlRetryStepMs);
    EXPECT_FALSE(fs::exists(HostPath(folder)));
    Click(Form1->Button4);   // Exit
    EXPECT_EQ(ListFileText(), "");
  }
}

// A hold that outlasts the bound is a failure, as a file held open for good is.
TEST_F(WindowsConditionsTest, AHoldLongerThanTheBoundFailsTheUninstall) {
  StartWindow();
  const std::string folder = std::string("C:") + "\\held";
  InstallAndRestart(folder);
  Hold(RtlOperation::DeleteFile, "EXAMPLE.C", kRtlRetrySteps + 1);
  EXPECT_EQ(Uninstall(folder), kNotRemoved);
  EXPECT_EQ(pausedMs, kRtlRetrySteps * kRtlRetryStepMs);
  EXPECT_EQ(Names(HostPath(folder)), (std::vector<std::string>{"EXAMPLE.C", "VQ3K.EXE"}));
  Click(Form1->Button4);   // Exit
  EXPECT_NE(ListFileText(), "");   // the record stays while its file does
}

// Overwriting: the earlier files are deleted through the scanner's hold, and the
// installation completes.
TEST_F(WindowsConditionsTest, AShortHoldDuringOverwriteIsWaitedOut) {
  StartWindow();
  const std::string folder = std::string("C:") + "\\held";
  InstallAndRestart(folder);
  Hold(RtlOperation::DeleteFile, "STDIO.H", 4);
  Hold(RtlOperation::ReplaceFile, "_VQ3KFLI", 3);
  EXPECT_EQ(Install(folder).rfind("Installation is completed", 0), 0u) << LabelText();
  EXPECT_EQ(RtlFaultsFired(), 7u);
  EXPECT_EQ(Names(HostPath(folder)).size(), PayloadFileCount());
  Click(Form1->Button3);   // OK
  EXPECT_EQ(ListFileText(), RecordLine(folder));
}

// Windows creates a folder of at most 247 characters and a path of at most 259: at
// Next, the folder and the payload's longest name are checked against both, before
// anything is written. The test payload's longest name is stated as 30 here, so the
// second limit bites first: 228 + 1 + 30 = 259.
TEST_F(WindowsConditionsTest, AFolderTooLongForWindowsIsRefusedAtNext) {
  struct Case {
    size_t folderLength;
    uint32_t longestName;
    bool accepted;
  } cases[] = {
      {240, 11, true},  {247, 11, true},  {248, 11, false},
      {228, 30, true},  {229, 30, false}, {247, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.folderLength) + " characters, name of " +
                 std::to_string(c.longestName));
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    payloadLongestName_ = c.longestName;
    StartWindow();
    installerState.payloadLongestName = c.longestName;
    const std::string folder = FolderOfLength(c.folderLength);
    ASSERT_EQ(folder.size(), c.folderLength);
    EnterFolder(folder);
    if (!c.accepted) {
      EXPECT_EQ(State(), FolderScreen);
      EXPECT_EQ(LabelText(), std::string(kNotAcceptable) +
                                 "\nThe folder is too long for Windows by 1 character(s)");
      EXPECT_EQ(EditText(), folder);
      Click(Form1->Button4);   // Exit
      EXPECT_FALSE(fs::exists(folder));
      EXPECT_FALSE(fs::exists(ListPath()));
      continue;
    }
    ASSERT_EQ(State(), ConfirmInstall) << LabelText();
    Click(Form1->Button3);   // Finish
    EXPECT_EQ(State(), Completed) << LabelText();
    EXPECT_EQ(Names(folder).size(), PayloadFileCount());
  }
}

// The embedded payload's figure: with its longest name a 240-character folder fits.
TEST_F(WindowsConditionsTest, TheEmbeddedPayloadLeavesRoomForA240CharacterFolder) {
  EXPECT_GT(PayloadLongestName, 0u);
  EXPECT_TRUE(FolderFitsWindowsLimits(std::string(240, 'f').c_str(), PayloadLongestName));
  EXPECT_FALSE(FolderFitsWindowsLimits(std::string(248, 'f').c_str(), PayloadLongestName));
}

// A standard user's run is not elevated: creating the suggested folder under Program
// Files is refused. The record written before is taken back, nothing is created, and
// Back offers the user's own programs folder, where the installation completes.
TEST_F(WindowsConditionsTest, AStandardUserIsOfferedHisOwnProgramsFolder) {
  StartWindow();
  const std::string suggested = programFiles_ + "\\qolm\\VQ3K";
  const std::string own = std::string("C:/local\\Programs\\qolm\\VQ3K");
  ASSERT_TRUE(RtlArmFault({RtlOperation::CreateFolder, 0, "/pf\\", nullptr,
                           RtlFaultEffect::Denied, 0, false}));
  Click(Form1->Button3);   // Install
  EXPECT_EQ(EditText(), suggested);
  Click(Form1->Button3);   // Next
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(State(), InstallFailed);
  EXPECT_EQ(LabelText(),
            std::string(kDenied) + "\nSelect 'Back' to install into your own programs folder");
  EXPECT_EQ(pausedMs, 0u);   // a refused creation is not a hold
  EXPECT_EQ(Names(programFiles_), std::vector<std::string>{});
  EXPECT_EQ(ListFileText(), "");
  Click(Form1->Button2);   // Back
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(EditText(), own);
  Click(Form1->Button3);   // Next
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(State(), Completed) << LabelText();
  EXPECT_EQ(Names(HostPath(own)).size(), PayloadFileCount());
  Click(Form1->Button3);   // OK
  // The levels made come back with a backslash where the text had a slash.
  EXPECT_EQ(ListFileText(), RecordLine(std::string("C:") + "\\local\\Programs\\qolm\\VQ3K"));
}

// A folder the user typed elsewhere: the message says the access was denied, and the
// folder is his to change.
TEST_F(WindowsConditionsTest, AccessDeniedOnATypedFolderSaysSo) {
  StartWindow();
  const std::string typed = std::string("C:") + "\\shared\\VQ3K";
  ASSERT_TRUE(RtlArmFault({RtlOperation::CreateFolder, 0, "shared", nullptr,
                           RtlFaultEffect::Denied, 0, false}));
  EXPECT_EQ(Install(typed), kDenied);
  EXPECT_EQ(State(), InstallFailed);
  EXPECT_FALSE(fs::exists(HostPath(std::string("C:") + "\\shared")));
  Click(Form1->Button2);   // Back
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(EditText(), typed);   // the folder as typed, for the user to change
}

// A block damaged behind a good checksum ends the installer in the decoder: the user is
// told in a message box before the process ends with status 1, and nothing of the
// installation is written.
TEST_F(WindowsConditionsTest, ADamagedBlockIsShownBeforeTheProcessEnds) {
  TestPayload damaged;
  for (int i = 0; i < kPayloadBlockCount; ++i) damaged.Put(i, BlockFiles(i));
  std::vector<uint8_t> stream = ArchiveStream(BlockFiles(1));
  stream.pop_back();   // the last bits are missing: the decoder stops
  damaged.PutStream(1, stream);
  payload_ = damaged.table;
  StartWindow();
  const std::string folder = std::string("C:/damaged");
  EXPECT_EXIT(Install(folder), ::testing::ExitedWithCode(1),
              "The installer's data is damaged, nothing was installed.");
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(ListPath()));
}

}  // namespace
