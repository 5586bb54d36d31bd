// Inspect and uninstall: file statuses by date word and length, the reload rule, records
// that load no entries, uninstalling with and without modified files, the failed-removal
// mark, a second attempt on a record that a failed deletion kept, names that could reach
// outside the folder, and a file changed between the inspection and the uninstall.
#include "installlist/inspect_uninstall.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"
#include "platform/rtl/rtl_faults.h"

namespace {

class InspectTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    inst_ = Dir("inst");
    fs::create_directory(inst_);
  }

  // Parses a list of the given lines (their folders must exist to be live).
  void ParseLines(const std::string& text) {
    SetListText(text);
    ParseInstallationList(installerState);
  }

  // The installation folder with the given files (name, body), each dated kDate, and
  // one record line for it listing them and the compiler executable that proves the
  // installation to be the installer's own (ProofEntry).
  std::string Installed(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string entries;
    for (const auto& f : files) {
      WriteDated(inst_ + "/" + f.first, f.second, kDate);
      entries += Entry(f.first, kDate, f.second.size());
    }
    return Line(inst_, entries + ProofEntry(inst_));
  }

  // The loaded entries and their statuses; the proof file is left out.
  std::string Status() const {
    std::string out;
    for (uint32_t i = 0; i < installerState.entryCount; ++i) {
      const FileEntry& e = installerState.entries[i];
      if (std::string(e.name) == "VQ3K.EXE") continue;
      out += std::string(e.name) + "=" + "UMX"[e.status] + " ";
    }
    return out;
  }

  std::string inst_;
};

TEST_F(InspectTest, StatusByDateWordAndLength) {
  fs::create_directory(inst_ + "/FOLDER.TXT");
  WriteDated(inst_ + "/SAME.TXT", "12345", kDate);
  WriteDated(inst_ + "/CONTENT.TXT", "abcde", kDate);           // other bytes, same length
  WriteDated(inst_ + "/LATER.TXT", "12345", kDate, MakeDosTime(22, 0, 0));  // same day, 22:00
  WriteDated(inst_ + "/DATE.TXT", "12345", kOtherDate);
  WriteDated(inst_ + "/SIZE.TXT", "123456", kDate);
  WriteDated(inst_ + "/HIGH.TXT", "12345", kDate);
  WriteDated(inst_ + "/EMPTY.TXT", "", kDate);
  const std::string entries = Entry("SAME.TXT", kDate, 5) + Entry("CONTENT.TXT", kDate, 5) +
                              Entry("LATER.TXT", kDate, 5) + Entry("DATE.TXT", kDate, 5) +
                              Entry("SIZE.TXT", kDate, 5) + Entry("GONE.TXT", kDate, 5) +
                              Entry("FOLDER.TXT", kDate, 5) +
                              Entry("HIGH.TXT", kDate + 65536, 5) + Entry("EMPTY.TXT", kDate, 0);
  ParseLines(Line(inst_, entries));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(Status(),
            "SAME.TXT=U CONTENT.TXT=U LATER.TXT=U DATE.TXT=M SIZE.TXT=M GONE.TXT=X "
            "FOLDER.TXT=X HIGH.TXT=M EMPTY.TXT=U ");
  EXPECT_EQ(installerState.modifiedCount, 3u);
  EXPECT_EQ(installerState.missingCount, 2u);
  EXPECT_EQ(installerState.entries[4].size, 5u);
  EXPECT_EQ(installerState.entries[4].date, kDate);
  EXPECT_EQ(std::string(installerState.currentFolder), inst_);
  EXPECT_EQ(std::string(installerState.currentDescription), "VQ3K LITE 1.6B \"" + inst_ + "\"");
  EXPECT_EQ(installerState.statusLetter, 'A');
}

TEST_F(InspectTest, SameRecordIsNotInspectedTwiceAnotherRecordInBetweenIs) {
  fs::create_directory(Dir("other"));
  ParseLines(Installed({{"A.TXT", "aaa"}}) + Line(Dir("other"), Entry("B.TXT", kDate, 1)));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(Status(), "A.TXT=U ");
  fs::remove(inst_ + "/A.TXT");
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(Status(), "A.TXT=U ");
  LoadRecordEntries(installerState, 1);
  EXPECT_EQ(Status(), "B.TXT=X ");
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(Status(), "A.TXT=X ");
  EXPECT_EQ(installerState.missingCount, 1u);
}

TEST_F(InspectTest, RecordsThatLoadNoEntries) {
  WriteDated(inst_ + "/A.TXT", "aaa", kDate);
  fs::create_directory(Dir("live"));
  const std::string a = Entry("A.TXT", kDate, 3);
  struct Case {
    const char* what;
    std::string text;     // record 0 is the one loaded
    int8_t letter;
    uint32_t modified, missing;
  } cases[] = {
      {"status letter B", Line(inst_, a, "B"), 'B', 0, 0},
      {"folder gone at start-up", Line(Dir("gone"), a) + Line(Dir("live"), a), 'A', 0, 0},
      {"an entry without two numbers ends the loading",
       Line(inst_, Entry("GONE.TXT", kDate, 1) + "A.TXT 13007 x "), 'A', 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    ParseLines(c.text);
    LoadRecordEntries(installerState, 0);
    EXPECT_EQ(installerState.entryCount, 0u);
    EXPECT_EQ(installerState.statusLetter, c.letter);
    EXPECT_EQ(installerState.modifiedCount, c.modified);
    EXPECT_EQ(installerState.missingCount, c.missing);
    EXPECT_NE(installerState.currentDescription, nullptr);
  }
  // A letter B record is neither loaded nor uninstalled.
  ResetState();
  ParseLines(Line(inst_, a, "B"));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(UninstallRecord(installerState, 0, 1), 1);
  EXPECT_TRUE(fs::exists(inst_ + "/A.TXT"));
  EXPECT_EQ(installerState.listChanged, 0);
}

TEST_F(InspectTest, LetterIsComparedAsASignedByte) {
  WriteDated(inst_ + "/A.TXT", "aaa", kDate);
  for (const char* letter : {"\xC1", "@"}) {
    SCOPED_TRACE(static_cast<int>(letter[0]));
    ResetState();
    ParseLines(Line(inst_, Entry("A.TXT", kDate, 3), letter));
    LoadRecordEntries(installerState, 0);
    EXPECT_EQ(Status(), "A.TXT=U ");
  }
}

TEST_F(InspectTest, AtMostAThousandEntries) {
  std::string entries;
  for (int i = 0; i < 1001; ++i) entries += Entry("F" + std::to_string(i), kDate, 1);
  ParseLines(Line(inst_, entries));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(installerState.entryCount, 1000u);
  EXPECT_EQ(installerState.missingCount, 1000u);
  EXPECT_STREQ(installerState.entries[999].name, "F999");
}

TEST_F(InspectTest, UninstallWithAndWithoutModifiedFiles) {
  struct Case {
    const char* what;
    int32_t removeModified;
    bool userFile;
    bool modifiedKept, folderKept, failed;
  } cases[] = {
      {"modified files kept", 0, false, true, true, false},
      {"modified files removed", 1, false, false, false, false},
      {"a file of the user's keeps the folder", 1, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::create_directory(inst_);
    const std::string line = Installed({{"A.TXT", "aaa"}, {"B.TXT", "bbb"}, {"C.TXT", "ccc"}});
    WriteDated(inst_ + "/B.TXT", "changed", kDate);
    fs::remove(inst_ + "/C.TXT");
    if (c.userFile) WriteFile(inst_ + "/NOTES.TXT", "mine");
    WriteFile(ListPath(), ListFileOf(line));
    LoadInstallationList(installerState);
    ParseInstallationList(installerState);
    LoadRecordEntries(installerState, 0);
    EXPECT_EQ(Status(), "A.TXT=U B.TXT=M C.TXT=X ");

    RemoveInstallation(installerState, c.removeModified);
    EXPECT_FALSE(fs::exists(inst_ + "/A.TXT"));
    EXPECT_EQ(fs::exists(inst_ + "/B.TXT"), c.modifiedKept);
    EXPECT_EQ(fs::exists(inst_), c.folderKept);
    EXPECT_EQ(installerState.records[0].entriesStart == kRemovalFailedMark, c.failed);
    EXPECT_EQ(installerState.records[0].lineEnd, 0u);
    EXPECT_EQ(installerState.entryCount, 0u);
    EXPECT_EQ(installerState.loadedRecord, 0);
    EXPECT_EQ(installerState.versionNotice, NoNotice);
    EXPECT_EQ(installerState.listChanged, 1);

    // The last live installation is gone: the list file goes at close.
    SaveInstallationList(installerState);
    EXPECT_FALSE(fs::exists(ListPath()));
    fs::remove_all(inst_);
  }
}

TEST_F(InspectTest, RecordWhoseFolderWentDuringTheRunIsMarkedAndLoadsNoEntries) {
  fs::create_directory(Dir("other"));
  // A product text that reads as an entry when the line is read from its second byte.
  WriteDated(inst_ + "/A.TXT", "aaa", kDate);
  ParseLines(Line(inst_, Entry("A.TXT", kDate, 3), "A", "7 8 9") +
             Line(Dir("other"), Entry("B.TXT", kDate, 1)));
  installerState.currentRecord = 0;
  LoadRecordEntries(installerState, 0);
  fs::remove_all(inst_);
  RemoveInstallation(installerState, 1);
  EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
  EXPECT_NE(installerState.records[0].lineEnd, 0u);   // still written back at close
  // The inspection from before is gone, so that the screen reports the failure.
  EXPECT_EQ(installerState.entryCount, 0u);
  EXPECT_EQ(installerState.loadedRecord, 0);
  // Stepping to another record and back: the mark is no offset to read entries from.
  LoadRecordEntries(installerState, 1);
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(installerState.entryCount, 0u);
  EXPECT_EQ(installerState.missingCount, 0u);
}

// A record kept because a deletion failed (STDIO.H stays), by an overwrite or by an
// uninstall on the inspect screen (which marks it), then a second attempt in the same
// run, as an overwrite makes it: the files are looked at again, and the record goes
// only once no file of it is left.
TEST_F(InspectTest, ASecondAttemptLooksAtTheFilesAgain) {
  struct Case {
    const char* what;
    bool onInspectScreen;     // the first attempt was an uninstall on the inspect screen
    bool stillFailing;        // STDIO.H still cannot be deleted at the second attempt
    bool dropped;
  } cases[] = {
      {"kept by an overwrite, still failing", false, true, false},
      {"kept by an overwrite, deletable now", false, false, true},
      {"marked on the inspect screen, still failing", true, true, false},
      {"marked on the inspect screen, deletable now", true, false, true},
  };
  const RtlFault failing{RtlOperation::DeleteFile, 0, "STDIO.H", nullptr, RtlFaultEffect::Fail, 0,
                         false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::create_directory(inst_);
    ParseLines(Installed({{"README.TXT", "r"}, {"STDIO.H", "h"}}));
    LoadRecordEntries(installerState, 0);
    ASSERT_TRUE(RtlArmFault(failing));
    if (c.onInspectScreen)
      RemoveInstallation(installerState, 1);
    else
      EXPECT_EQ(UninstallRecord(installerState, 0, 1), 1);
    // Kept because a file of it is left, and marked so: the inspect screen shows the
    // failure, not "removed".
    ASSERT_NE(installerState.records[0].lineEnd, 0u);
    ASSERT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
    ASSERT_TRUE(fs::exists(inst_ + "/STDIO.H"));

    if (!c.stillFailing) RtlClearFaults();
    SetChosenFolder(inst_);
    ASSERT_EQ(MatchChosenFolder(installerState), 1);
    EXPECT_EQ(UninstallRecord(installerState, installerState.removalRecord, 1), c.stillFailing ? 1 : 0);
    RtlClearFaults();
    EXPECT_EQ(installerState.records[0].lineEnd == 0, c.dropped);
    EXPECT_EQ(fs::exists(inst_ + "/STDIO.H"), !c.dropped);
    EXPECT_FALSE(fs::exists(inst_ + "/README.TXT"));
    fs::remove_all(inst_);
  }
}

TEST_F(InspectTest, NamesReachingOutsideTheFolderAreNeverTouched) {
  // Files outside the installation folder whose date and size match their entries.
  fs::create_directories(Dir("inst/sub"));
  WriteDated(Dir("victim.txt"), "precious", kDate);
  WriteDated(inst_ + "/OWN.TXT", "own", kDate);
  const std::string names[] = {"..\\victim.txt", "../victim.txt", "sub\\..\\..\\victim.txt",
                               root_ + "/victim.txt", "\\" + root_.substr(1) + "\\victim.txt",
                               "C:victim.txt", "...\\victim.txt"};
  std::string entries = Entry("OWN.TXT", kDate, 3);
  for (const std::string& name : names) entries += Entry(name, kDate, 8);
  ParseLines(Line(inst_, entries + ProofEntry(inst_)));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(installerState.entryCount, 2u + std::size(names));
  EXPECT_EQ(installerState.entries[0].status, Unchanged);
  EXPECT_EQ(installerState.missingCount, std::size(names));

  RemoveInstallation(installerState, 1);
  EXPECT_EQ(ReadFile(Dir("victim.txt")), "precious");
  EXPECT_FALSE(fs::exists(inst_ + "/OWN.TXT"));
  EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
}

// Dots inside a name and the bytes of the ANSI code page are names like any other: such
// files are inspected and uninstalled, the folder with them.
TEST_F(InspectTest, NamesAListMayHoldAreInspectedAndDeleted) {
  ParseLines(Installed({{"READ..ME", "dots"}, {"\xC4RGER.TXT", "code page"}}));
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(Status(), "READ..ME=U \xC4RGER.TXT=U ");
  RemoveInstallation(installerState, 1);
  EXPECT_FALSE(fs::exists(inst_));
  EXPECT_EQ(installerState.records[0].lineEnd, 0u);
}

// A file the user edits after the inspection was never part of a question: whether or
// not the user agreed to remove the modified files the inspection found, it stays, now
// Modified, and the record stays with it (and with the proof) for a later attempt.
TEST_F(InspectTest, FileChangedAfterTheInspectionStays) {
  for (int32_t removeModified : {0, 1}) {
    SCOPED_TRACE(removeModified);
    ResetState();
    fs::create_directory(inst_);
    ParseLines(Installed({{"A.TXT", "aaa"}, {"B.TXT", "bbb"}}));
    LoadRecordEntries(installerState, 0);
    EXPECT_EQ(Status(), "A.TXT=U B.TXT=U ");
    WriteFile(inst_ + "/B.TXT", "the user's edit");   // after the inspection
    EXPECT_EQ(UninstallRecord(installerState, 0, removeModified), 0);
    EXPECT_FALSE(fs::exists(inst_ + "/A.TXT"));
    EXPECT_EQ(ReadFile(inst_ + "/B.TXT"), "the user's edit");
    EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
    fs::remove_all(inst_);
  }
}

}  // namespace
