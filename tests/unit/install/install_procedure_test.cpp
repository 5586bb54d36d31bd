// The install procedure: every PrepareInstallation result, the walk up to the nearest
// existing level and the creation of the missing ones (by RunInstallation, after the
// record is saved), the removal of an earlier installation recorded for the folder;
// RunInstallation with good and failing blocks, the elapsed time across the minute, the
// appended record, a second attempt.
#include "install/install_procedure.h"

#include "codec/codec.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"
#include "format/folder_marker.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl_faults.h"
#include "support/test_payload.h"

namespace {

std::vector<ArchiveEntry> BlockFiles(int block) {
  switch (block) {
    case 0: return {{"README.TXT", kDate, "read me"}, {"INSTALL.TXT", kDate, "install"}};
    case 1: return {{"STDIO.H", kDate, "#pragma once\n"}};
    default: return {{"VQ3K.EXE", kDate, CompilerExecutableBody(true)}};
  }
}

// The clock read by the install procedure: the times handed out in turn.
std::vector<int> clockTimes;
size_t clockNext = 0;
void ScriptedClock(int* seconds, int* hundredths) {
  const int t = clockNext < clockTimes.size() ? clockTimes[clockNext++] : 0;
  *seconds = t / 100;
  *hundredths = t % 100;
}

class InstallTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    for (int i = 0; i < kPayloadBlockCount; ++i) testPayload_.Put(i, BlockFiles(i));
    installerState.payload = testPayload_.table;
    installerState.removalRecord = -1;
  }
  void TearDown() override {
    RtlSetLocalClock(nullptr);
    ListFixture::TearDown();
  }
  // A new run on the same disk, installing this fixture's blocks.
  void ResetState() {
    ListFixture::ResetState();
    installerState.payload = testPayload_.table;
  }


  std::string Chosen() const { return folder_; }

  // One attempt as the wizard's Finish makes it.
  int32_t Attempt() {
    const int32_t result = PrepareInstallation(installerState);
    return result == InstallReady ? RunInstallation(installerState) : result;
  }

  TestPayload testPayload_;
};

TEST_F(InstallTest, TemporaryFolderIsTestedBeforeAnythingElse) {
  testPayload_.blocks[1][0] = 1;   // a damaged block is not even looked at
  for (const char* temp : {"", "/nowhere/at/all"}) {
    SCOPED_TRACE(temp);
    installerState.tempFolder = temp;
    SetChosenFolder(Dir("new/level"));
    installerState.filesWritten = 9;
    EXPECT_EQ(PrepareInstallation(installerState), TempFolderMissing);
    EXPECT_EQ(installerState.filesWritten, 0u);
    EXPECT_FALSE(fs::exists(Dir("new")));
  }
}

TEST_F(InstallTest, DamagedBlockIsReportedBeforeTheDiskIsTouched) {
  // An earlier installation recorded for the folder stays too.
  fs::create_directory(Dir("inst"));
  WriteDated(Dir("inst/OLD.TXT"), "old", kDate);
  SetListText(Line(Dir("inst"), Entry("OLD.TXT", kDate, 3)));
  ParseInstallationList(installerState);
  for (int block = 0; block < kPayloadBlockCount; ++block) {
    SCOPED_TRACE(block);
    SetChosenFolder(Dir("inst/new"));
    installerState.removalRecord = 0;
    testPayload_.blocks[block][2] ^= 0x10;
    EXPECT_EQ(PrepareInstallation(installerState), PayloadDamaged);
    testPayload_.blocks[block][2] ^= 0x10;
    EXPECT_FALSE(fs::exists(Dir("inst/new")));
    EXPECT_TRUE(fs::exists(Dir("inst/OLD.TXT")));
    EXPECT_EQ(installerState.listChanged, 0);
  }
}

TEST_F(InstallTest, FolderResults) {
  fs::create_directories(Dir("empty"));
  fs::create_directories(Dir("onefile"));
  WriteFile(Dir("onefile/x"), "x");
  fs::create_directories(Dir("onefolder/sub"));
  WriteFile(Dir("afile"), "x");
  struct Case {
    const char* what;
    std::string folder;
    int32_t result;
    std::string after;             // chosenFolder afterwards
    std::vector<std::string> made; // folders that exist afterwards
  } cases[] = {
      {"an existing empty folder", Dir("empty"), InstallReady, Dir("empty"), {}},
      {"a folder with one file", Dir("onefile"), FolderNotEmpty, Dir("onefile"), {}},
      {"a folder with one sub-folder", Dir("onefolder"), FolderNotEmpty, Dir("onefolder"), {}},
      {"a file instead of a folder", Dir("afile"), FolderListFailed, Dir("afile"), {}},
      {"two missing levels", "C:\\A\\B", InstallReady, "C:\\A\\B",
       {"A", "A/B"}},
      {"slashes come back as backslashes", Dir("C/D/E"), InstallReady, "C:\\C\\D\\E",
       {"C", "C/D", "C/D/E"}},
      {"a level that cannot be created", Dir("afile/sub/deeper"), FolderNameError,
       Dir("afile\\sub\\deeper"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetChosenFolder(c.folder);
    EXPECT_EQ(Attempt(), c.result);
    EXPECT_EQ(Chosen(), c.after);
    for (const std::string& made : c.made) EXPECT_TRUE(fs::is_directory(Dir(made))) << made;
  }
  EXPECT_FALSE(fs::exists(Dir("empty/x")));
  EXPECT_FALSE(fs::exists(Dir("afile/sub")));
}

// The first step only checks: a missing folder is created by the second step, once the
// installation is recorded. The text already reads as the creation will leave it.
TEST_F(InstallTest, PreparingCreatesNothing) {
  SetChosenFolder(Dir("C/D"));
  EXPECT_EQ(PrepareInstallation(installerState), InstallReady);
  EXPECT_EQ(Chosen(), "C:\\C\\D");
  EXPECT_FALSE(fs::exists(Dir("C")));
}

TEST_F(InstallTest, RelativeFolderWithoutSeparatorIsCreatedInTheCurrentFolder) {
  SetChosenFolder("VQ3K");
  EXPECT_EQ(Attempt(), InstallReady);
  EXPECT_TRUE(fs::is_directory(root_ + "/work/VQ3K"));
  EXPECT_EQ(Chosen(), "VQ3K");
}

// The earlier installation recorded for the folder goes first, but only when nothing
// else is in its folder: a file of the user's, or another installation in a folder
// inside it, refuses the overwrite before a single file is deleted, and the earlier
// installation and its record stay as they were.
TEST_F(InstallTest, EarlierInstallationInTheFolderIsRemovedFirst) {
  struct Case {
    const char* what;
    const char* other;   // what else is in the folder, if anything
    int32_t result;
  } cases[] = {
      {"nothing else in the folder", nullptr, InstallReady},
      {"a file of the user's", "NOTES.TXT", FolderNotEmpty},
      {"another installation inside it", "B", FolderNotEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    installerState.removalRecord = -1;
    fs::create_directory(Dir("inst"));
    WriteDated(Dir("inst/MOD.TXT"), "modified", kDate);
    const bool sameFileOtherCase = c.other && std::string(c.other) == "old.txt";
    WriteDated(Dir(sameFileOtherCase ? "inst/old.txt" : "inst/OLD.TXT"), "old", kDate);
    if (c.other && !sameFileOtherCase) {
      if (std::string(c.other) == "B") {
        fs::create_directory(Dir("inst/B"));
        WriteFile(Dir("inst/B/VQ3K.EXE"), "another installation");
      } else {
        WriteFile(Dir("inst/") + c.other, "mine");
      }
    }
    SetListText(Line(Dir("inst"), Entry("OLD.TXT", kDate, 3) + Entry("MOD.TXT", kDate, 3) +
                                      ProofEntry(Dir("inst"))));
    ParseInstallationList(installerState);
    ASSERT_EQ(MatchChosenFolder(installerState), 1);
    EXPECT_EQ(PrepareInstallation(installerState), c.result);
    const bool removed = c.result == InstallReady;
    EXPECT_EQ(fs::exists(Dir("inst/MOD.TXT")), !removed);   // modified files go too
    EXPECT_EQ(fs::exists(Dir("inst/VQ3K.EXE")), !removed);
    EXPECT_EQ(installerState.records[0].lineEnd == 0, removed);
    fs::remove_all(Dir("inst"));
  }
}

// The second step, which decodes the blocks.
class RunTest : public InstallTest {};

TEST_F(RunTest, WholeInstallationIsExtractedTimedAndRecorded) {
  clockTimes = {5990, 40};   // 59.90 s, then 0.40 s of the next minute
  clockNext = 0;
  RtlSetLocalClock(ScriptedClock);
  SetChosenFolder(Dir("new/VQ3K"));
  ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
  ASSERT_EQ(RunInstallation(installerState), InstallReady);
  EXPECT_EQ(installerState.extractStatus, 30);
  EXPECT_EQ(installerState.elapsedTime, 50);
  EXPECT_EQ(installerState.filesWritten, 4u);
  EXPECT_EQ(installerState.bytesWritten, 7u + 7u + 13u + 256u);
  EXPECT_EQ(ReadFile(Dir("new/VQ3K/STDIO.H")), "#pragma once\n");
  EXPECT_TRUE(fs::exists(root_ + "/work/dekom.tmp"));
  EXPECT_EQ(Chosen(), "C:\\new\\VQ3K");
  EXPECT_EQ(ListText(), std::string("A VQ3K LITE 1.6B \"C:\\new\\VQ3K") +
                            "\" README.TXT " + std::to_string(kDate) + " 7 INSTALL.TXT " +
                            std::to_string(kDate) + " 7 STDIO.H " + std::to_string(kDate) +
                            " 13 VQ3K.EXE " + std::to_string(kDate) + " 256 *\r\n");
  EXPECT_EQ(installerState.recordCount, 1u);
  EXPECT_EQ(installerState.listChanged, 1);
}

TEST_F(RunTest, ElapsedTimeWithinOneMinute) {
  const struct {
    int start, end, elapsed;
  } cases[] = {{5990, 40, 50}, {1000, 1250, 250}, {1234, 1234, 0}, {0, 5999, 5999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    ResetState();
    installerState.removalRecord = -1;
    clockTimes = {c.start, c.end};
    clockNext = 0;
    RtlSetLocalClock(ScriptedClock);
    SetChosenFolder(Dir("t" + std::to_string(c.start)));
    ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
    ASSERT_EQ(RunInstallation(installerState), InstallReady);
    EXPECT_EQ(installerState.elapsedTime, c.elapsed);
  }
}

TEST_F(RunTest, FailingBlockReturnsItsStatusAndRecordsNothing) {
  // Block 1 lists more bytes than it holds.
  std::vector<uint8_t> archive = BuildBlockArchive(BlockFiles(1));
  archive.pop_back();
  const std::vector<uint8_t> stream = LiteralStream(archive);
  testPayload_.PutStream(1, stream);

  SetChosenFolder(Dir("fail"));
  ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
  EXPECT_EQ(RunInstallation(installerState), 114);
  // Every block is checked before anything is written: not even the folder is made.
  EXPECT_FALSE(fs::exists(Dir("fail")));
  EXPECT_EQ(installerState.listLength, 0u);
  EXPECT_EQ(installerState.recordCount, 0u);
  EXPECT_EQ(installerState.listChanged, 0);

  // A second attempt into another folder counts only its own files.
  testPayload_.Put(1, BlockFiles(1));
  SetChosenFolder(Dir("second"));
  ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
  ASSERT_EQ(RunInstallation(installerState), InstallReady);
  EXPECT_EQ(installerState.filesWritten, 4u);
  EXPECT_EQ(installerState.bytesWritten, 7u + 7u + 13u + 256u);
  EXPECT_EQ(installerState.recordCount, 1u);
}

// A failed attempt takes back its files, its folder and its record. A file it cannot
// delete keeps the record, saved and marked as a failed removal, so that the inspect
// screen shows the failure and a later run can remove what is left.
TEST_F(RunTest, FailedAttemptKeepsItsRecordOnlyWhileAFileStays) {
  struct Case {
    const char* what;
    bool fileStays;
  } cases[] = {{"everything taken back", false}, {"README.TXT cannot be deleted", true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    installerState.removalRecord = -1;
    RtlClearFaults();
    ASSERT_TRUE(
        RtlArmFault({RtlOperation::OpenFile, 0, "STDIO.H", "w", RtlFaultEffect::Fail, 0, false}));
    if (c.fileStays) {
      ASSERT_TRUE(RtlArmFault(
          {RtlOperation::DeleteFile, 0, "README.TXT", nullptr, RtlFaultEffect::Fail, 0, false}));
    }
    const std::string folder = Dir("failed" + std::to_string(n++));
    SetChosenFolder(folder);
    ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
    EXPECT_EQ(RunInstallation(installerState), 116);
    RtlClearFaults();
    EXPECT_EQ(fs::exists(folder + "/README.TXT"), c.fileStays);
    if (!c.fileStays) {
      EXPECT_FALSE(fs::exists(folder));
      EXPECT_EQ(installerState.recordCount, 0u);
      EXPECT_EQ(ListText(), "");
      continue;
    }
    ASSERT_EQ(installerState.recordCount, 1u);
    EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
    EXPECT_NE(installerState.records[0].lineEnd, 0u);
    EXPECT_EQ(StoredListText(ReadFile(ListPath())), ListText());
    EXPECT_EQ(ListText().rfind("A VQ3K LITE 1.6B \"" + Chosen() + "\" README.TXT ", 0), 0u)
        << ListText();
  }
}

TEST_F(RunTest, EarlierInstallationIsReplacedInTheSavedList) {
  fs::create_directory(Dir("keep"));
  const std::string kept = Line(Dir("keep"), Entry("K.TXT", kDate, 1));
  SetChosenFolder(Dir("inst"));
  ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
  ASSERT_EQ(RunInstallation(installerState), InstallReady);
  const std::string first = ListText();
  WriteFile(ListPath(), ListFileOf(kept + first));

  // The next run: the same folder again.
  ResetState();
  installerState.removalRecord = -1;
  LoadInstallationList(installerState);
  ParseInstallationList(installerState);
  EXPECT_EQ(installerState.currentRecord, 1u);
  SetChosenFolder("C:\\inst");   // as the first installation left it
  ASSERT_EQ(MatchChosenFolder(installerState), 1);
  EXPECT_EQ(installerState.removalRecord, 1);
  ASSERT_EQ(PrepareInstallation(installerState), InstallReady);
  ASSERT_EQ(RunInstallation(installerState), InstallReady);
  SaveInstallationList(installerState);

  ResetState();
  LoadInstallationList(installerState);
  EXPECT_EQ(ListText(), kept + first);
}

}  // namespace
