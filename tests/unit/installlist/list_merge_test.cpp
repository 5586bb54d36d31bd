// Two installers at once: the save at close keeps what another run saved to the list
// file since this run loaded it. Each case is one run: it loads a list, uninstalls and
// installs, and meanwhile another run leaves the file as the case says; then the save.

#include <sys/wait.h>

#include "format/list_container.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"

namespace {

class ListMergeTest : public ListFixture {
 protected:
  // The record line of an installation in folder name (created, so the record is live).
  std::string Rec(const std::string& name) {
    fs::create_directories(Dir(name));
    return Line(Dir(name), Entry(name + ".TXT", kDate, 1));
  }
  // The line AppendInstallationRecord writes for folder name (no blocks decoded).
  std::string Appended(const std::string& name) {
    fs::create_directories(Dir(name));
    return "A VQ3K LITE 1.6B \"" + Dir(name) + "\" *\r\n";
  }
  // The plain text of the list file, or "(none)".
  std::string SavedText() {
    if (!fs::exists(ListPath())) return "(none)";
    std::string text;
    return ListTextOf(ReadFile(ListPath()), &text) ? text : "(damaged)";
  }
  // This run: loads the file holding loaded, uninstalls the records at the given
  // indexes, and installs into folder install (none when empty).
  void Run(const std::string& loaded, std::vector<uint32_t> uninstall, const std::string& install) {
    if (!loaded.empty()) WriteFile(ListPath(), ListFileOf(loaded));
    LoadInstallationList();
    ParseInstallationList();
    for (uint32_t k : uninstall) {
      DropRecordLine(&installerState.records[k]);
      installerState.listChanged = 1;
    }
    if (!install.empty()) {
      SetChosenFolder(Dir(install));
      AppendInstallationRecord({});
    }
  }
};

enum class Other { Saved, Deleted, Damaged, Unreadable };

TEST_F(ListMergeTest, WhatAnotherRunSavedMeanwhileIsKept) {
  const std::string a = Rec("a"), b = Rec("b"), c = Rec("c"), y = Rec("y"), z = Rec("z");
  const std::string x = Appended("x");
  struct Case {
    const char* what;
    std::string loaded;
    std::vector<uint32_t> uninstall;   // by this run
    Other other;
    std::string onDisk;                // what the other run saved
    std::string expected;
  } cases[] = {
      {"nobody else saved", a + b, {1}, Other::Saved, a + b, a + x},
      {"the other run appended", a + b, {}, Other::Saved, a + b + y + z, a + b + x + y + z},
      {"the other run dropped", a + b + c, {}, Other::Saved, a + c, a + c + x},
      // A vanished file proves nothing: a temp cleaner may have deleted it.
      {"the file vanished meanwhile", a + b, {1}, Other::Deleted, "", a + x},
      {"both dropped and appended, one each", a + b + c, {0}, Other::Saved, a + c + y, c + x + y},
      {"this run's uninstall stays dropped", a + b, {0}, Other::Saved, a + b + y, b + x + y},
      {"the same installation appended by both", a, {}, Other::Saved, a + x, a + x},
      {"this run loaded nothing", "", {}, Other::Saved, y, x + y},
      {"damaged at close", a + b, {1}, Other::Damaged, a + y, a + x},
      {"unreadable at close", a + b, {1}, Other::Unreadable, a + y, a + x},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ResetState();
    fs::remove(ListPath());
    Run(k.loaded, k.uninstall, "x");

    switch (k.other) {
      case Other::Saved: WriteFile(ListPath(), ListFileOf(k.onDisk)); break;
      case Other::Deleted: fs::remove(ListPath()); break;
      case Other::Damaged: {
        std::string bytes = ListFileOf(k.onDisk);
        bytes.back() ^= 1;
        WriteFile(ListPath(), bytes);
        break;
      }
      case Other::Unreadable:
        WriteFile(ListPath(), ListFileOf(k.onDisk));
        ASSERT_TRUE(RtlArmFault({RtlOperation::OpenFile, 0, "_VQ3KFLI.TMP", "r",
                                 RtlFaultEffect::Fail, 0, false}));
        break;
    }
    SaveInstallationList();
    RtlClearFaults();
    EXPECT_EQ(SavedText(), k.expected);
  }
}

// Over capacity, this run's own records win and the other run's later lines go: at most
// 249 records, and no more text than the file can hold.
TEST_F(ListMergeTest, OwnRecordsWinOverCapacity) {
  const std::string y = Rec("y"), z = Rec("z");
  // 247 loaded records (all in one folder, told apart by their entries) and this run's
  // new one make 248: room for one more record.
  fs::create_directories(Dir("many"));
  std::string many;
  for (int i = 0; i < 247; ++i) many += Line(Dir("many"), Entry("F" + std::to_string(i), kDate, 1));
  Run(many, {}, "x");
  const std::string x = Appended("x");
  WriteFile(ListPath(), ListFileOf(many + y + z));
  SaveInstallationList();
  EXPECT_EQ(SavedText(), many + x + y);

  // One loaded record that nearly fills the file: the other run's line of 100 bytes fits
  // beside it on disk, but not once this run's new record is there too.
  ResetState();
  const std::string bigEntries(kListTextBytes - 4 - 100 - 10 - Line(Dir("many"), "").size(), 'e');
  const std::string big = Line(Dir("many"), bigEntries);
  std::string hundred = Line(Dir("y"), "");
  hundred.insert(hundred.size() - 3, std::string(100 - hundred.size(), 'e'));
  ASSERT_EQ(hundred.size(), 100u);
  Run(big, {}, "x");
  ASSERT_GT(x.size(), 10u);
  WriteFile(ListPath(), ListFileOf(big + hundred));
  SaveInstallationList();
  EXPECT_EQ(SavedText(), big + x);
}

}  // namespace

namespace {

// Two installers save at once, as an outside audit caught them: the other run saves in
// the middle of this run's save, after this run read the file and before it replaced
// it. The list's lock makes the other run wait until this save is done; its own save
// then merges, and both runs' records end in the file.
class SaveRaceTest : public ListMergeTest {
 protected:
  static SaveRaceTest* current;
  pid_t other_ = -1;

  // The other run, in a child process: it loads the file as it stands, installs into
  // folder "other-run" and saves; the exit status is its save's result. (Folder names
  // long enough that a record line without entries is a line of its own.)
  void StartOtherRun() {
    std::fflush(nullptr);
    other_ = fork();
    if (other_ != 0) return;
    RtlSetPathObserver(nullptr);
    ResetState();
    LoadInstallationList();
    ParseInstallationList();
    SetChosenFolder(Dir("other-run"));
    AppendInstallationRecord({});
    _exit(SaveInstallationList());
  }
  // Whether the other run ended within the deadline, with its status.
  bool OtherRunEnded(int milliseconds, int* status) {
    for (int waited = 0; waited <= milliseconds; waited += 10) {
      if (waitpid(other_, status, WNOHANG) == other_) return true;
      usleep(10000);
    }
    return false;
  }
  // At this run's first opening of its scratch file: the file is read, the replace to
  // come. The other run starts then and is given a second to save.
  static bool AtScratchFile(RtlOperation op, const char* path, const char* mode) {
    if (op != RtlOperation::OpenFile || !mode || mode[0] != 'w' || !std::strstr(path, ".NEW") ||
        current->other_ != -1)
      return false;
    current->StartOtherRun();
    int status = 0;
    current->otherEndedInTheMiddle_ = current->OtherRunEnded(1000, &status);
    return false;
  }
  bool otherEndedInTheMiddle_ = false;
};
SaveRaceTest* SaveRaceTest::current = nullptr;

TEST_F(SaveRaceTest, AnotherRunSavingInTheMiddleWaitsAndBothRecordsStay) {
  const std::string a = Rec("a");
  fs::create_directories(Dir("other-run"));
  Run(a, {}, "this-run");
  current = this;
  RtlSetPathObserver(AtScratchFile);
  ASSERT_EQ(SaveInstallationList(), 0);
  RtlSetPathObserver(nullptr);
  ASSERT_NE(other_, -1);
  EXPECT_FALSE(otherEndedInTheMiddle_) << "the other run saved while this one was saving";
  int status = 0;
  ASSERT_TRUE(otherEndedInTheMiddle_ || OtherRunEnded(10000, &status)) << "the other run never ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other run's save failed";
  // The other run saved last: its own records first, then the lines it found.
  EXPECT_EQ(SavedText(), a + Appended("other-run") + Appended("this-run"));
}

// A run that cannot take the lock in time (another holds it) fails its save as a full
// disk would, and keeps its records: the next save writes them.
TEST_F(SaveRaceTest, ASaveThatCannotTakeTheLockKeepsItsRecordsForLater) {
  const std::string a = Rec("a");
  Run(a, {}, "this-run");
  int toChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  int fromChild[2];
  ASSERT_EQ(pipe(fromChild), 0);
  std::fflush(nullptr);
  const pid_t holder = fork();
  if (holder == 0) {
    RtlFileLock* lock = RtlLockFile((temp_ + "/_VQ3KFLI.LCK").c_str(), 0);
    char c = lock ? 'L' : '-';
    (void)!write(fromChild[1], &c, 1);
    (void)!read(toChild[0], &c, 1);   // until the test lets go
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(fromChild[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  static uint32_t paused = 0;
  RtlSetPause([](uint32_t ms) { paused += ms; });
  EXPECT_EQ(SaveInstallationList(), kListNotSaved);
  RtlSetPause(nullptr);
  EXPECT_GE(paused, 3000u);
  EXPECT_EQ(SavedText(), a);   // as this run found it
  EXPECT_EQ(installerState.listChanged, 1);
  (void)!write(toChild[1], "go", 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(SaveInstallationList(), 0);
  EXPECT_EQ(SavedText(), a + Appended("this-run"));
}

}  // namespace
