// Installation records: parsing the list text (line ends, live records, the current
// record and the suggested folder, the same-version rule, the early end, the record
// limit), matching the chosen folder, and the record line of a new installation.
#include <string_view>
#include <vector>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"

namespace {

class RecordsTest : public ListFixture {
 protected:
  void Parse(const std::string& text) {
    SetListText(text);
    ParseInstallationList(installerState);
  }
  std::string Chosen() const { return folder_; }
};

// A header text as the install procedure hands it in: the bytes of text, all of them.
HeaderText Header(std::string_view text) {
  return HeaderText{reinterpret_cast<const uint8_t*>(text.data()),
                    static_cast<uint32_t>(text.size())};
}

const std::string kEntries = "README.TXT 13007 10 ";

TEST_F(RecordsTest, EmptyListOrAllFoldersGoneSuggestsTheDefaultFolder) {
  const std::string gone = Line(Dir("gone1"), kEntries) + Line(Dir("gone2"), kEntries);
  for (const std::string& text : {std::string(), gone}) {
    SCOPED_TRACE(text);
    ResetState();
    Parse(text);
    EXPECT_EQ(installerState.recordCount, 0u);
    EXPECT_EQ(installerState.currentFolder, nullptr);
    EXPECT_EQ(installerState.listLength, 0u);
    EXPECT_EQ(installerState.versionNotice, AnotherVersion);
    EXPECT_EQ(Chosen(), "C:\\Program Files\\qolm\\VQ3K");
  }
}

// A record that does not prove its installation to be the installer's own (a record
// another program wrote; VQ3K.EXE lost, or not stamped for this folder) is current, but
// never the suggestion: the user types its folder to install over it.
TEST_F(RecordsTest, ARecordWithoutItsProofIsNotSuggested) {
  fs::create_directory(Dir("lost"));
  fs::create_directory(Dir("foreign"));
  WriteFile(Dir("foreign") + "/VQ3K.EXE", "MZ stamped for another folder");
  for (const std::string& text : {Line(Dir("lost"), kEntries + Entry("VQ3K.EXE", kDate, 9)),
                                  Line(Dir("foreign"), kEntries + Entry("VQ3K.EXE", kDate, 29))}) {
    SCOPED_TRACE(text);
    ResetState();
    Parse(text);
    EXPECT_EQ(installerState.recordCount, 1u);
    EXPECT_EQ(installerState.versionNotice, SameVersion);
    EXPECT_EQ(Chosen(), "C:\\Program Files\\qolm\\VQ3K");
  }
}

TEST_F(RecordsTest, CurrentRecordAndVersionNotice) {
  for (const char* name : {"one", "two", "other"}) fs::create_directory(Dir(name));
  // Each live installation proves to be the installer's own, as a real one does.
  const auto proven = [this](const char* name) { return kEntries + ProofEntry(Dir(name)); };
  struct Case {
    const char* what;
    std::string text;
    uint32_t current;
    int32_t notice;
    const char* folder;
  } cases[] = {
      {"two live records of this version: the later one",
       Line(Dir("one"), proven("one")) + Line(Dir("two"), proven("two")), 1, SameVersion, "two"},
      {"another version live, this version gone",
       Line(Dir("other"), proven("other"), "A", "VQ3K LITE 1.5A") + Line(Dir("gone"), kEntries), 0,
       AnotherVersion, "other"},
      {"this version live before another version: still this one",
       Line(Dir("one"), proven("one")) + Line(Dir("other"), proven("other"), "A", "VQ3K PRO 2.0"), 0,
       SameVersion, "one"},
      {"product text followed by another character does not count",
       Line(Dir("one"), proven("one"), "A", "VQ3K LITE 1.6BX") + Line(Dir("gone"), kEntries), 0,
       AnotherVersion, "one"},
      {"status letter B can be current",
       Line(Dir("one"), proven("one"), "B") + Line(Dir("gone"), kEntries), 0, SameVersion, "one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    Parse(c.text);
    EXPECT_EQ(installerState.recordCount, 2u);
    EXPECT_EQ(installerState.currentRecord, c.current);
    EXPECT_EQ(installerState.versionNotice, c.notice);
    ASSERT_NE(installerState.currentFolder, nullptr);
    EXPECT_EQ(std::string(installerState.currentFolder), Dir(c.folder));
    EXPECT_EQ(Chosen(), Dir(c.folder));
    EXPECT_EQ(installerState.listLength, c.text.size());   // kept for the save
  }
}

TEST_F(RecordsTest, RecordFieldsComeFromTheLine) {
  fs::create_directory(Dir("live"));
  const std::string first = Line(Dir("gone"), kEntries);
  const std::string second = Line(Dir("live"), kEntries, "A", "VQ3K LITE 1.5A");
  Parse(first + second);
  const InstallationRecord& gone = installerState.records[0];
  const InstallationRecord& live = installerState.records[1];
  EXPECT_EQ(std::string(gone.folder), Dir("gone"));
  EXPECT_EQ(std::string(gone.description), "VQ3K LITE 1.6B \"" + Dir("gone") + "\"");
  EXPECT_EQ(gone.lineStart, 0u);
  EXPECT_EQ(gone.lineEnd, 0u);   // not live
  EXPECT_EQ(std::string(live.description), "VQ3K LITE 1.5A \"" + Dir("live") + "\"");
  EXPECT_EQ(live.lineStart, first.size());
  EXPECT_EQ(live.lineEnd, first.size() + second.size());
  EXPECT_EQ(live.entriesStart, first.size() + second.find("README"));
}

TEST_F(RecordsTest, OnlyALineFeedMoreThanThirtyCharactersOnEndsALine) {
  fs::create_directory(Dir("f"));
  const std::string line = Line(Dir("f"), kEntries);
  struct Case {
    const char* what;
    std::string prefix;   // text before the record line
    uint32_t records;
    char letter;          // first character of the record's line
  } cases[] = {
      {"a short line is joined to the next", "Z short\n", 1, 'Z'},
      {"30 characters before the line feed: joined", std::string(30, 'Y') + "\n", 1, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parse(c.prefix + line);
    ASSERT_EQ(installerState.recordCount, c.records);
    EXPECT_EQ(installerState.records[0].lineStart, 0u);
    EXPECT_EQ(installerState.listText[installerState.records[0].lineStart], c.letter);
    EXPECT_EQ(std::string(installerState.records[0].folder), Dir("f"));
    EXPECT_EQ(installerState.records[0].lineEnd, c.prefix.size() + line.size());
  }

  // 31 characters before the line feed make a line of their own; without quotes it ends
  // the parse (next test), so give it a folder that does not exist.
  const std::string own = "X \"C:/nowh\" " + std::string(19, 'w') + "\n";
  ASSERT_EQ(own.size(), 32u);
  Parse(own + line);
  ASSERT_EQ(installerState.recordCount, 2u);
  EXPECT_EQ(installerState.records[1].lineStart, own.size());
}

// A line that is no record of ours (broken, another version's without entries, or one
// whose folder the installer may not act on) is skipped: the records before and after
// it load, the foreign folder is never looked up on disk, and every save keeps the line
// word for word.
TEST_F(RecordsTest, ForeignLinesAreSkippedAndKeptWordForWord) {
  fs::create_directory(Dir("f"));
  fs::create_directory(Dir("g"));
  fs::create_directories(root_ + "/work/VQ3K-rel");
  const std::string before = Line(Dir("f"), kEntries + ProofEntry(Dir("f")));
  const std::string after = Line(Dir("g"), kEntries + ProofEntry(Dir("g")));
  const std::string spaces(150, ' ');
  const std::string cases[] = {
      "A VQ3K LITE 1.6B \"no closing quote at all here\r\n",
      "A VQ3K LITE 1.6B no quotes at all in this line here\r\n",
      "A VQ3K LITE 1.6B \"C:\\two characters after the quote\" *\n",
      "B VQ3K LITE 1.5 \"C:\\VQ3K-OLD-VERSION\"\r\n",
      Line("VQ3K-rel", kEntries),                                   // relative, exists here
      Line("\\\\host\\share\\VQ3K", kEntries),                       // UNC
      Line("C:VQ3K", kEntries),                                     // drive-relative
      Line("C:\\Program Files\\qolm\\VQ3K" + spaces + "\\..\\..\\..\\victim", kEntries),
      Line("C:\\Windows", kEntries),
      Line("C:\\Windows\\System32", kEntries),
      Line("C:\\", kEntries),                                       // a drive root
      Line(Dir("f") + "\\.", kEntries),
      Line(Dir("f") + "\\NUL", kEntries),
      Line(Dir("f") + "\\a?b", kEntries),
      Line(Dir("f") + std::string(1, '\0') + "x", kEntries),        // a zero inside the quotes
      Line("C:\\" + std::string(250, 'L'), kEntries),               // over 249 characters
  };
  for (const std::string& foreign : cases) {
    SCOPED_TRACE(foreign.substr(0, 60));
    ResetState();
    fs::remove(ListPath());
    RtlClearFaults();
    ASSERT_TRUE(RtlArmFault({RtlOperation::PathExists, 0, "host", nullptr, RtlFaultEffect::Fail, 0, false}));
    ASSERT_TRUE(RtlArmFault({RtlOperation::PathExists, 0, "rel", nullptr, RtlFaultEffect::Fail, 0, false}));
    ASSERT_TRUE(RtlArmFault({RtlOperation::PathExists, 0, "Windows", nullptr, RtlFaultEffect::Fail, 0, false}));
    WriteFile(ListPath(), ListFileOf(before + foreign + after));
    LoadInstallationList(installerState);
    Parse(ListText());
    EXPECT_EQ(RtlFaultsFired(), 0u) << "a foreign folder was looked up on disk";
    RtlClearFaults();
    ASSERT_EQ(installerState.recordCount, 2u);
    EXPECT_EQ(std::string(installerState.records[0].folder), Dir("f"));
    EXPECT_EQ(std::string(installerState.records[1].folder), Dir("g"));
    EXPECT_EQ(Chosen(), Dir("g"));

    // A save after this run dropped one of its records keeps the foreign line in its
    // place.
    DropRecordLine(installerState, &installerState.records[0]);
    installerState.listChanged = 1;
    ASSERT_EQ(SaveInstallationList(installerState), 0);
    EXPECT_EQ(StoredListText(ReadFile(ListPath())), foreign + after);
  }
}

// A list that holds only foreign lines offers no record, and keeps them at a save.
TEST_F(RecordsTest, OnlyForeignLinesLeaveNoRecordAndStay) {
  const std::string foreign = Line("\\\\host\\share\\VQ3K", kEntries);
  WriteFile(ListPath(), ListFileOf(foreign));
  LoadInstallationList(installerState);
  Parse(ListText());
  EXPECT_EQ(installerState.recordCount, 0u);
  EXPECT_EQ(Chosen(), "C:\\Program Files\\qolm\\VQ3K");
  fs::create_directory(Dir("new"));
  SetChosenFolder(Dir("new"));
  ASSERT_EQ(AppendInstallationRecord(installerState, {}), 0);
  ASSERT_EQ(SaveInstallationList(installerState), 0);
  EXPECT_EQ(StoredListText(ReadFile(ListPath())), foreign + "A VQ3K LITE 1.6B \"" + Dir("new") + "\" *\r\n");
}

// 300 record lines give 249 records. The file's limit is 249 records, and a new record
// goes last: with 249 live records of this run's own it could only be stored where the
// next run would not read it, so the list is full and the file stays as it was. With a
// record fewer, the save keeps those and the new one, and the lines beyond go.
TEST_F(RecordsTest, ThreeHundredLinesGive249RecordsAndTheSaveKeepsThoseAndTheNewOne) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const std::string dir = Dir("d" + std::to_string(i));
    fs::create_directory(dir);
    text += Line(dir, kEntries);
  }
  WriteFile(ListPath(), ListFileOf(text));   // the file this run loaded
  Parse(text);
  EXPECT_EQ(installerState.recordCount, 249u);
  EXPECT_EQ(std::string(installerState.currentFolder), Dir("d248"));

  SetChosenFolder(Dir("new"));
  const std::string header = "NEW.TXT 13007 3 ";
  const HeaderText headers[] = {Header(header)};
  ASSERT_EQ(AppendInstallationRecord(installerState, headers), 0);
  EXPECT_EQ(SaveInstallationList(installerState), kListFull);
  EXPECT_EQ(StoredListText(ReadFile(ListPath())), text);

  DropRecordLine(installerState, &installerState.records[0]);   // uninstalled
  ASSERT_EQ(SaveInstallationList(installerState), 0);
  SetListText("");
  LoadInstallationList(installerState);
  std::string expected;
  for (int i = 1; i < 249; ++i) expected += Line(Dir("d" + std::to_string(i)), kEntries);
  EXPECT_EQ(ListText(), expected + Line(Dir("new"), header));
}

// A folder longer than the folder buffer is no folder the installer writes: the record
// is foreign, never cut short into another folder's name, and the default is suggested.
TEST_F(RecordsTest, LongRecordedFolderIsNotCopiedIntoTheFolderBuffer) {
  // A live folder of 260 characters.
  std::string dir = Dir("L");
  while (dir.size() < 260) dir += "/" + std::string(std::min<size_t>(50, 259 - dir.size()), 'L');
  ASSERT_EQ(dir.size(), 260u);
  fs::create_directories(dir);
  Parse(Line(dir, kEntries));
  EXPECT_EQ(installerState.recordCount, 0u);
  EXPECT_EQ(Chosen(), "C:\\Program Files\\qolm\\VQ3K");
}

TEST_F(RecordsTest, MatchChosenFolder) {
  for (const char* name : {"Qolm", "qOLM", "sub", "sub/x", "dropped", "Caf\xC9", "caf\xE9", "A[",
                           "a{"})
    fs::create_directory(Dir(name));
  Parse(Line(Dir("Qolm"), kEntries) + Line(Dir("sub/x"), kEntries) +
        Line(Dir("dropped"), kEntries) + Line(Dir("Caf\xC9"), kEntries) +
        Line(Dir("A["), kEntries));
  installerState.records[2].lineEnd = 0;   // uninstalled during the run
  struct Case {
    std::string chosen;
    int32_t match;   // -1 none
  } cases[] = {
      {Dir("qOLM"), 0},          // a to z fold
      {Dir("Qolm"), 0},
      {Dir("sub\\x"), -1},       // a backslash is not a slash
      {Dir("dropped"), -1},      // not live
      {Dir("caf\xE9"), -1},      // only a to z fold
      {Dir("a{"), -1},           // '[' and '{' differ only in bit 5
      {Dir("Qolm/"), -1},
      {Dir("QOLMX"), -1},        // does not exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    installerState.removalRecord = -1;
    installerState.loadedRecord = -1;
    SetChosenFolder(c.chosen);
    EXPECT_EQ(MatchChosenFolder(installerState), c.match >= 0 ? 1 : 0);
    EXPECT_EQ(installerState.removalRecord, c.match);
    EXPECT_EQ(installerState.loadedRecord, c.match);   // entries loaded on a match
  }

  // Never when the chosen folder does not exist, even if a record names it.
  fs::remove(Dir("Qolm"));
  fs::remove(Dir("qOLM"));
  installerState.removalRecord = -1;
  SetChosenFolder(Dir("Qolm"));
  EXPECT_EQ(MatchChosenFolder(installerState), 0);
}

TEST_F(RecordsTest, NewRecordLineAndItsParseInTheNextRun) {
  fs::create_directory(Dir("old"));
  fs::create_directory(Dir("new"));
  const std::string old = Line(Dir("old"), kEntries);
  WriteFile(ListPath(), ListFileOf(old));   // the file this run loaded
  Parse(old);
  SetChosenFolder(Dir("new"));
  const std::string texts[3] = {"A.TXT 13007 1 B.TXT 13007 2 ", "", "VQ3K.EXE 13008 300 "};
  const HeaderText headers[] = {Header(texts[0]), Header(texts[1]), Header(texts[2])};
  AppendInstallationRecord(installerState, headers);

  const std::string line = "A VQ3K LITE 1.6B \"" + Dir("new") +
                           "\" A.TXT 13007 1 B.TXT 13007 2 VQ3K.EXE 13008 300 *\r\n";
  EXPECT_EQ(ListText(), old + line);
  EXPECT_EQ(installerState.recordCount, 2u);
  EXPECT_EQ(installerState.records[1].lineStart, old.size());
  EXPECT_EQ(installerState.records[1].lineEnd, old.size() + line.size());
  EXPECT_EQ(installerState.listChanged, 1);

  SaveInstallationList(installerState);
  ResetState();
  LoadInstallationList(installerState);
  ParseInstallationList(installerState);
  EXPECT_EQ(installerState.recordCount, 2u);
  EXPECT_EQ(installerState.currentRecord, 1u);
  EXPECT_EQ(std::string(installerState.records[1].folder), Dir("new"));
  EXPECT_EQ(std::string(installerState.records[1].description),
            "VQ3K LITE 1.6B \"" + Dir("new") + "\"");
}

// The record takes each header text to the length handed in, not to a zero byte or an
// end mark after it; a text that the line cannot hold whole refuses the record.
TEST_F(RecordsTest, HeaderTextsAreTakenToTheirLength) {
  const std::string prefix = "A VQ3K LITE 1.6B \"C:\\new\" ";
  // A decoded block: the header, its end mark, a body; and one whose header holds a zero.
  const std::string block = "A.TXT 13007 1 <x";
  const std::string zero = std::string("B.TXT 1 2 ") + '\0' + "C.TXT 3 4 ";
  struct Case {
    const char* what;
    std::vector<HeaderText> headers;
    const char* entries;   // nullptr: not appended
  } cases[] = {
      {"a header text stops at its length, before the end mark",
       {HeaderText{reinterpret_cast<const uint8_t*>(block.data()), 14}}, "A.TXT 13007 1 "},
      {"texts one after the other, empty ones add nothing",
       {Header("A 1 2 "), Header(""), HeaderText{nullptr, 0}, Header("B 3 4 ")}, "A 1 2 B 3 4 "},
      {"no header texts: no entries", {}, ""},
      {"a zero byte inside a text: the line would lose entries", {Header(zero)}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    SetChosenFolder("C:\\new");
    const int32_t result = AppendInstallationRecord(installerState, c.headers);
    if (!c.entries) {
      EXPECT_EQ(result, kRecordNotAppended);
      EXPECT_EQ(ListText(), "");
      EXPECT_EQ(installerState.recordCount, 0u);
      continue;
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ListText(), prefix + c.entries + "*\r\n");
    EXPECT_EQ(installerState.recordCount, 1u);
  }
}

// A line that does not fit the list whole would not name every file of the
// installation: it is not appended at all, and the installation is refused.
// The list text full: text of no record gives way for the new line (only in memory; the
// records keep their lines and their offsets follow), and without such text the line is
// not appended and the list is full.
TEST_F(RecordsTest, ALineThatDoesNotFitWholeIsNotAppended) {
  fs::create_directory(Dir("g"));
  fs::create_directory(Dir("live"));
  const std::string gone = Line(Dir("gone"), kEntries);   // its folder is missing
  const std::string live = Line(Dir("live"), kEntries);
  const std::string note = "Z a note of another program, a line of its own\r\n";
  std::string text = note + gone + note + live;
  text += std::string(kListTextBytes - 4 - 2 - text.size(), 'z') + "\r\n";
  WriteFile(ListPath(), ListFileOf(text));
  LoadInstallationList(installerState);
  ParseInstallationList(installerState);
  ASSERT_EQ(installerState.recordCount, 2u);
  SetChosenFolder(Dir("g"));
  const std::string header = "X 1 2 ";
  const HeaderText headers[] = {Header(header), Header(""), Header("")};
  ASSERT_EQ(AppendInstallationRecord(installerState, headers), 0);
  const std::string line = Line(Dir("g"), header);
  EXPECT_EQ(ListText(), gone + live + line);
  const InstallationRecord* r = installerState.records;
  EXPECT_EQ(r[0].lineStart, 0u);
  EXPECT_EQ(r[0].lineEnd, 0u) << "still dropped";
  EXPECT_EQ(r[1].lineStart, gone.size());
  EXPECT_EQ(r[1].lineEnd, gone.size() + live.size());
  EXPECT_EQ(r[1].entriesStart, gone.size() + live.find("\" ") + 2);
  EXPECT_EQ(std::string(r[2].folder), Dir("g"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&list_[r[2].entriesStart]), 7), "X 1 2 *");
  // The moved records still read as they did: the dropped one's letter, the live one's
  // entries.
  LoadRecordEntries(installerState, 0);
  EXPECT_EQ(installerState.statusLetter, 'A');
  LoadRecordEntries(installerState, 1);
  ASSERT_EQ(installerState.entryCount, 1u);
  EXPECT_EQ(std::string(installerState.entries[0].name), "README.TXT");

  // The list text full of records: nothing gives way.
  ResetState();
  std::fill(list_.begin(), list_.end(), 'z');
  const uint32_t start = kListTextBytes - 1 - 25;
  installerState.listLength = start;
  installerState.records[0] = {nullptr, nullptr, 0, start, 3};
  installerState.recordCount = 1;
  EXPECT_EQ(AppendInstallationRecord(installerState, headers), kRecordNotAppended);
  EXPECT_EQ(installerState.listFault, kListFull);
  EXPECT_EQ(installerState.listLength, start);
  EXPECT_EQ(installerState.recordCount, 1u);
}

}  // namespace
