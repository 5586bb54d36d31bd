// Two installers at once: the save at close keeps what another run saved to the list
// file since this run loaded it. Each case is one run: it loads a list, uninstalls and
// installs, and meanwhile another run leaves the file as the case says; then the save.
// Every line keeps its place and the run's new record comes last; over the file's
// limits the other lines give way, oldest first, and the run's own records stay.

#include <sys/wait.h>

#include <memory>

#include "format/list_container.h"
#include "installlist/list_fixture.h"
#include "installlist/list_merge.h"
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
    return Line(Dir(name), "");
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
    LoadInstallationList(installerState);
    ParseInstallationList(installerState);
    for (uint32_t k : uninstall) {
      DropRecordLine(installerState, &installerState.records[k]);
      installerState.listChanged = 1;
    }
    if (!install.empty()) {
      SetChosenFolder(Dir(install));
      AppendInstallationRecord(installerState, {});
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
      {"the other run appended", a + b, {}, Other::Saved, a + b + y + z, a + b + y + z + x},
      {"the other run dropped", a + b + c, {}, Other::Saved, a + c, a + c + x},
      // A vanished file proves nothing: a temp cleaner may have deleted it.
      {"the file vanished meanwhile", a + b, {1}, Other::Deleted, "", a + x},
      {"both dropped and appended, one each", a + b + c, {0}, Other::Saved, a + c + y, c + y + x},
      {"this run's uninstall stays dropped", a + b, {0}, Other::Saved, a + b + y, b + y + x},
      {"the same installation appended by both", a, {}, Other::Saved, a + x, a + x},
      {"this run loaded nothing", "", {}, Other::Saved, y, y + x},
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
        ASSERT_TRUE(RtlArmFault({RtlOperation::OpenFile, 0, kListFileName, "r",
                                 RtlFaultEffect::Fail, 0, false}));
        break;
    }
    SaveInstallationList(installerState);
    RtlClearFaults();
    EXPECT_EQ(SavedText(), k.expected);
  }
}

// The same installation uninstalled and installed again in one run: its line, the same
// text as before, moves to the end, after the lines that came after it.
TEST_F(ListMergeTest, AnInstallationAddedAgainGoesLast) {
  const std::string a = Rec("a"), y = Rec("y");
  const std::string x = Appended("installed-again");
  Run(x + a, {0}, "installed-again");
  ASSERT_EQ(installerState.recordCount, 3u);
  ASSERT_EQ(installerState.records[2].lineEnd - installerState.records[2].lineStart, x.size());
  WriteFile(ListPath(), ListFileOf(x + a + y));   // another run appended y meanwhile
  SaveInstallationList(installerState);
  EXPECT_EQ(SavedText(), a + y + x);
}

// Over the file's limits this run's own records always have room: the other lines give
// way, oldest (first in the file) first, the lines that are no records before the
// records of other runs; what stays keeps its place and the new record comes last.
// The limits are small here, so that each case shows which line goes.
TEST_F(ListMergeTest, OtherLinesGiveWayOldestFirst) {
  const std::string a = Rec("a"), y = Rec("y"), z = Rec("z");
  const std::string x = Appended("x");
  // Lines that are no records: another version's, without entries.
  const auto old = [](int n) { return "B VQ3K LITE 1.5 \"C:\\VQ3K-OLD-" + std::to_string(n) + "\"\r\n"; };
  const std::string f1 = old(1), f2 = old(2), f3 = old(3);
  // This run loaded the first three lines; another run appended y, f3 and z since.
  const std::string loaded = f1 + a + f2;
  const std::string file = loaded + y + f3 + z;
  const uint32_t all = static_cast<uint32_t>(file.size() + x.size());
  struct Case {
    const char* what;
    uint32_t capacity;
    uint32_t maxRecords;
    std::string expected;   // "" when this run's own records do not fit
  } cases[] = {
      {"everything fits", all, 4, file + x},
      {"one byte short: the oldest foreign line goes", all - 1, 4, a + f2 + y + f3 + z + x},
      {"short of more than one", all - static_cast<uint32_t>(f1.size()) - 1, 4, a + y + f3 + z + x},
      {"every foreign line gone, then the oldest record of another run",
       all - static_cast<uint32_t>(f1.size() + f2.size() + f3.size()) - 1, 4, a + z + x},
      {"one record too many: the oldest other run's record goes", all, 3, f1 + a + f2 + f3 + z + x},
      {"this run's own records alone", static_cast<uint32_t>(a.size() + x.size()), 2, a + x},
      {"too little room for this run's own records", static_cast<uint32_t>(a.size() + x.size()) - 1, 4, ""},
      {"too many of this run's own records", all, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    Run(loaded, {}, "x");
    ASSERT_EQ(installerState.recordCount, 2u);
    const ListBytes baseline{installerState.loadedList, installerState.loadedListLength};
    const ListBytes disk{reinterpret_cast<const uint8_t*>(file.data()), static_cast<uint32_t>(file.size())};
    auto dropped = std::make_unique<LineKeySet>();
    auto work = std::make_unique<LineKeySet>();
    ClearLineKeys(dropped.get());
    std::vector<uint8_t> out(all);
    bool ownLeftOut = false;
    const uint32_t n = BuildSavedText(installerState, baseline, &disk, dropped.get(), work.get(), out.data(), c.capacity,
                                      c.maxRecords, &ownLeftOut);
    EXPECT_EQ(ownLeftOut, c.expected.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), n), c.expected);
  }
}

// A list stuffed with lines that are no records up to 100 bytes below its limit, and one
// record: an installation finds room for its record (the oldest foreign lines give way,
// in memory and in the file), its record is the last line and the earlier record stays.
TEST_F(ListMergeTest, AStuffedListMakesRoomForTheNewRecord) {
  const std::string a = Rec("a");
  // Notes of another program: lines without a quoted folder, no records.
  const std::string filler = "Z another program's note " + std::string(1000, 'f') + "\r\n";
  const uint32_t limit = kListTextBytes - 4;
  std::string text = filler + a;
  while (text.size() + filler.size() <= limit - 100) text += filler;
  const std::string lastNote = "Z the last note ";
  text += lastNote + std::string(limit - 100 - text.size() - lastNote.size() - 2, 'g') + "\r\n";
  ASSERT_EQ(text.size(), limit - 100);
  std::string entries;
  for (int i = 0; i < 10; ++i) entries += Entry("FILE" + std::to_string(i) + ".TXT", kDate, 100);
  fs::create_directories(Dir("x"));
  const std::string x = Line(Dir("x"), entries);
  ASSERT_GT(x.size(), 100u);

  Run(text, {}, "");
  SetChosenFolder(Dir("x"));
  const HeaderText headers[] = {
      HeaderText{reinterpret_cast<const uint8_t*>(entries.data()), static_cast<uint32_t>(entries.size())}};
  ASSERT_EQ(AppendInstallationRecord(installerState, headers), 0) << "fault " << installerState.listFault;
  // In memory only the records are left; the record already there moved to the front
  // and reads as before.
  EXPECT_EQ(ListText(), a + x);
  EXPECT_EQ(std::string(installerState.records[0].folder), Dir("a"));
  EXPECT_EQ(installerState.records[0].lineStart, 0u);
  EXPECT_EQ(installerState.records[0].entriesStart, a.find("\" ") + 2);
  ASSERT_EQ(SaveInstallationList(installerState), 0);
  const std::string saved = SavedText();
  EXPECT_LE(saved.size(), limit);
  EXPECT_EQ(saved.substr(saved.size() - x.size()), x) << "the new record is last";
  EXPECT_EQ(saved.find(a), 0u) << "the earlier record stays; the oldest note before it went";
  EXPECT_EQ(saved.size(), text.size() - filler.size() + x.size()) << "only one note went";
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
    LoadInstallationList(installerState);
    ParseInstallationList(installerState);
    SetChosenFolder(Dir("other-run"));
    AppendInstallationRecord(installerState, {});
    _exit(SaveInstallationList(installerState));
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
  ASSERT_EQ(SaveInstallationList(installerState), 0);
  RtlSetPathObserver(nullptr);
  ASSERT_NE(other_, -1);
  EXPECT_FALSE(otherEndedInTheMiddle_) << "the other run saved while this one was saving";
  int status = 0;
  ASSERT_TRUE(otherEndedInTheMiddle_ || OtherRunEnded(10000, &status)) << "the other run never ended";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other run's save failed";
  // The other run saved last: the lines it found, then its own new record.
  EXPECT_EQ(SavedText(), a + Appended("this-run") + Appended("other-run"));
}

// A run that cannot take the lock in time (another holds it) fails its save, says so,
// and keeps its records: the next save writes them.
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
    RtlFileLock* lock = RtlLockFile((temp_ + "/" + kListLockFileName).c_str(), 0);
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
  EXPECT_EQ(SaveInstallationList(installerState), kListLockHeld);
  EXPECT_EQ(installerState.listFault, kListLockHeld);
  RtlSetPause(nullptr);
  EXPECT_GE(paused, 3000u);
  EXPECT_EQ(SavedText(), a);   // as this run found it
  EXPECT_EQ(installerState.listChanged, 1);
  (void)!write(toChild[1], "go", 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(SaveInstallationList(installerState), 0);
  EXPECT_EQ(installerState.listFault, 0);
  EXPECT_EQ(SavedText(), a + Appended("this-run"));
}

}  // namespace
