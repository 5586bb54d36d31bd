// Two installers at once: the save at close keeps what another run saved to the list
// file since this run loaded it. Each case is one run: it loads a list, uninstalls and
// installs, and meanwhile another run leaves the file as the case says; then the save.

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
    const std::string stored = ReadFile(ListPath());
    if (stored.size() < 4) return "(short)";
    std::string text = stored.substr(0, stored.size() - 4);
    ListScrambler(reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                  kListScramblerSeed);
    return StoredList(text) == stored ? text : "(damaged)";
  }
  // This run: loads the file holding loaded, uninstalls the records at the given
  // indexes, and installs into folder install (none when empty).
  void Run(const std::string& loaded, std::vector<uint32_t> uninstall, const std::string& install) {
    if (!loaded.empty()) WriteFile(ListPath(), StoredList(loaded));
    LoadInstallationList();
    ParseInstallationList();
    for (uint32_t k : uninstall) {
      DropRecordLine(&installerState.records[k]);
      installerState.listChanged = 1;
    }
    if (!install.empty()) {
      SetChosenFolder(Dir(install));
      AppendInstallationRecord();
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
      case Other::Saved: WriteFile(ListPath(), StoredList(k.onDisk)); break;
      case Other::Deleted: fs::remove(ListPath()); break;
      case Other::Damaged: {
        std::string bytes = StoredList(k.onDisk);
        bytes.back() ^= 1;
        WriteFile(ListPath(), bytes);
        break;
      }
      case Other::Unreadable:
        WriteFile(ListPath(), StoredList(k.onDisk));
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
  WriteFile(ListPath(), StoredList(many + y + z));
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
  WriteFile(ListPath(), StoredList(big + hundred));
  SaveInstallationList();
  EXPECT_EQ(SavedText(), big + x);
}

}  // namespace
