// The installation list file: the scrambler's key stream, load (read limit, short and
// damaged files), append capacity, and the save (kept text only, empty list deleted,
// cut to the largest stored text, no write without a change or a temporary folder, the
// old list kept when the new one cannot be written in full).

#include "format/list_container.h"
#include "installlist/list_fixture.h"
#include "support/file_size_limit.h"

namespace {

// The key stream in its 16-bit form: s = ((s ^ mask) + 1) rotated left by one bit
// within 16 bits, the low byte of s as key.
std::vector<uint8_t> KeyStream16(uint32_t seed, size_t length) {
  std::vector<uint8_t> key;
  uint16_t s = static_cast<uint16_t>(seed);
  for (size_t i = 0; i < length; ++i) {
    s = static_cast<uint16_t>((s ^ kListScramblerMask) + 1);
    s = static_cast<uint16_t>((s << 1) | (s >> 15));
    key.push_back(static_cast<uint8_t>(s));
  }
  return key;
}

TEST(ListScramblerTest, KeyStreamMatchesTheSixteenBitFormAndRestoresTheBytes) {
  for (uint32_t seed : {kListScramblerSeed, 0u, 0xFFFFFFFFu, 0x00017FFFu, 0x12348000u}) {
    SCOPED_TRACE(seed);
    // Scrambling zeros yields the key stream itself; 70000 bytes run through every state.
    std::vector<uint8_t> bytes(70000, 0);
    ListScrambler(bytes.data(), static_cast<uint32_t>(bytes.size()), seed);
    EXPECT_EQ(bytes, KeyStream16(seed, bytes.size()));
    ListScrambler(bytes.data(), static_cast<uint32_t>(bytes.size()), seed);
    EXPECT_EQ(bytes, std::vector<uint8_t>(70000, 0));
  }
}

class ListFileTest : public ListFixture {};

TEST_F(ListFileTest, SavedListLoadsBackAsExactlyTheKeptText) {
  // Three lines: the first and last are kept, the middle one was dropped, and text
  // after the last line belongs to no record.
  const std::string a = Line("C:\\A", Entry("X.TXT", kDate, 5));
  const std::string b = Line("C:\\B", Entry("Y.TXT", kDate, 6));
  const std::string c = Line("C:\\C", Entry("Z.TXT", kDate, 7));
  SetListText(a + b + c + "stray");
  InstallerState& s = installerState;
  const uint32_t ends[] = {static_cast<uint32_t>(a.size()), static_cast<uint32_t>(a.size() + b.size()),
                           static_cast<uint32_t>(a.size() + b.size() + c.size())};
  const uint32_t starts[] = {0, static_cast<uint32_t>(a.size()),
                             static_cast<uint32_t>(a.size() + b.size())};
  for (int k = 0; k < 3; ++k) s.records[k] = {nullptr, nullptr, starts[k], ends[k], 0};
  DropRecordLine(installerState, &s.records[1]);
  s.recordCount = 3;
  s.listChanged = 1;
  SaveInstallationList(installerState);

  const std::string stored = ReadFile(ListPath());
  EXPECT_EQ(stored, ListFileOf(a + c));
  EXPECT_NE(stored.substr(0, 10), a.substr(0, 10));   // the text is scrambled
  for (const fs::directory_entry& e : fs::directory_iterator(temp_))   // no scratch left
    EXPECT_NE(e.path().extension(), ".NEW") << e.path();

  SetListText("");
  LoadInstallationList(installerState);
  EXPECT_EQ(ListText(), a + c);
}

TEST_F(ListFileTest, UnreadableListsGiveAnEmptyListAndStayOnDisk) {
  const std::string good = ListFileOf(Line("C:\\A", Entry("X", kDate, 1)));
  std::string wrongSum = good;
  wrongSum.back() ^= 1;
  struct Case {
    const char* what;
    bool exists;
    std::string bytes;
  } cases[] = {
      {"no file", false, ""},
      {"three bytes", true, "abc"},
      {"wrong checksum", true, wrongSum},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(ListPath());
    if (c.exists) WriteFile(ListPath(), c.bytes);
    SetListText("");
    LoadInstallationList(installerState);
    EXPECT_EQ(installerState.listLength, 0u);
    EXPECT_EQ(fs::exists(ListPath()), c.exists);
    if (c.exists) {
      EXPECT_EQ(ReadFile(ListPath()), c.bytes);
    }
  }
}

TEST_F(ListFileTest, OneChangedScrambledByteChangesExactlyOneTextByte) {
  const std::string text = Line("C:\\Some\\Folder", Entry("README.TXT", kDate, 1234));
  std::string stored = ListFileOf(text);
  stored[17] ^= 0x5A;
  WriteFile(ListPath(), stored);
  SetListText("");
  LoadInstallationList(installerState);
  EXPECT_EQ(installerState.listLength, 0u);   // the checksum no longer matches
  std::string descrambled(reinterpret_cast<const char*>(list_.data()), text.size());
  for (size_t i = 0; i < text.size(); ++i)
    EXPECT_EQ(descrambled[i] != text[i], i == 17) << "byte " << i;
}

TEST_F(ListFileTest, LoadReadsAtMostTheLargestStoredTextAndChecksum) {
  // Largest file that loads, the largest the save writes: 1638396 text bytes and the
  // checksum, filling the buffer.
  std::string text(kListTextBytes - 4, 'x');
  WriteFile(ListPath(), ListFileOf(text));
  SetListText("");
  LoadInstallationList(installerState);
  EXPECT_EQ(installerState.listLength, kListTextBytes - 4);

  // A file longer than that is not a list of ours.
  text.append(1, 'y');
  WriteFile(ListPath(), ListFileOf(text));
  SetListText("");
  LoadInstallationList(installerState);
  EXPECT_EQ(installerState.listLength, 0u);
}

TEST_F(ListFileTest, AppendKeepsRoomForTheTerminatingZero) {
  struct Case {
    uint32_t length;
    const char* text;
    bool appended;
  } cases[] = {
      {0, "abc", true},
      {kListTextBytes - 5, "abc", true},   // 1638395 + 3 + 1 = 1638399
      {kListTextBytes - 4, "abc", false},  // would reach 1638400
      {kListTextBytes - 2, "", true},      // an empty text always fits below the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::fill(list_.begin(), list_.end(), 'z');
    installerState.listLength = c.length;
    AppendListText(installerState, c.text);
    const size_t n = std::strlen(c.text);
    EXPECT_EQ(installerState.listLength, c.appended ? c.length + n : c.length);
    if (c.appended) {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(&list_[c.length]), n), c.text);
      EXPECT_EQ(list_[c.length + n], 0);
    } else {
      EXPECT_EQ(list_[c.length], 'z');
    }
  }
}

TEST_F(ListFileTest, SaveWritesNothingWithoutAChangeOrATemporaryFolder) {
  const std::string stored = ListFileOf(Line("C:\\A", Entry("X", kDate, 1)));
  WriteFile(ListPath(), stored);
  SetListText(Line("C:\\B", Entry("Y", 1, 1)));
  installerState.records[0] = {nullptr, nullptr, 0, installerState.listLength, 0};
  installerState.recordCount = 1;

  // Unchanged: the file stays byte for byte.
  SaveInstallationList(installerState);
  EXPECT_EQ(ReadFile(ListPath()), stored);

  // Changed but no temporary folder: nothing is written, here or in the current folder.
  installerState.listChanged = 1;
  installerState.tempFolder = "";
  SaveInstallationList(installerState);
  EXPECT_EQ(ReadFile(ListPath()), stored);
  EXPECT_FALSE(fs::exists(kListFileName));
}

TEST_F(ListFileTest, EmptyTemporaryFolderReadsTheListInTheCurrentFolder) {
  const std::string text = Line("C:\\A", Entry("X", kDate, 1));
  WriteFile(kListFileName, ListFileOf(text));
  installerState.tempFolder = "";
  LoadInstallationList(installerState);
  EXPECT_EQ(ListText(), text);
}

TEST_F(ListFileTest, EmptyKeptTextDeletesTheFile) {
  WriteFile(ListPath(), ListFileOf(Line("C:\\A", Entry("X", kDate, 1))));
  SetListText(Line("C:\\A", Entry("X", kDate, 1)));
  installerState.records[0] = {nullptr, nullptr, 0, installerState.listLength, 0};
  DropRecordLine(installerState, &installerState.records[0]);
  installerState.recordCount = 1;
  installerState.listChanged = 1;
  SaveInstallationList(installerState);
  EXPECT_FALSE(fs::exists(ListPath()));
}

// A record longer than the file can hold is never stored cut short: the save fails, the
// list is full, and the file stays as it was.
TEST_F(ListFileTest, ARecordTheFileCannotHoldFailsTheSave) {
  const std::string old = ListFileOf(Line("C:\\A", Entry("X", kDate, 1)));
  WriteFile(ListPath(), old);
  // The list buffer full of appended text: one record of 1638398 bytes.
  std::fill(list_.begin(), list_.end(), 'q');
  installerState.listLength = kListTextBytes - 2;
  installerState.records[0] = {nullptr, nullptr, 0, kListTextBytes - 2, 0};
  installerState.recordCount = 1;
  installerState.listChanged = 1;
  EXPECT_EQ(SaveInstallationList(installerState), kListFull);
  EXPECT_EQ(installerState.listFault, kListFull);
  EXPECT_EQ(ReadFile(ListPath()), old);
}

// The scratch file of this process's saves: try k of its name.
std::string ScratchName(uint32_t k) {
  char name[40];
  std::snprintf(name, sizeof name, kListScratchFormat, static_cast<unsigned>(getpid()), k);
  return name;
}
constexpr uint32_t kScratchTries = 8;

TEST_F(ListFileTest, FailedWriteLeavesTheOldListInPlace) {
  const std::string old = ListFileOf(Line("C:\\A", Entry("X", kDate, 1)));
  const std::string longLine = Line("C:\\B", std::string(5000, 'e') + " ");
  struct Case {
    const char* what;
    bool blockTempNames;  // something that is no file stands at every scratch name
    rlim_t sizeLimit;     // 0 for none
  } cases[] = {
      {"the new file cannot be created", true, 0},
      {"the disk fills up while writing", false, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(ListPath(), old);
    if (c.blockTempNames)
      for (uint32_t k = 0; k < kScratchTries; ++k) fs::create_directory(temp_ + "/" + ScratchName(k));
    SetListText(longLine);
    installerState.records[0] = {nullptr, nullptr, 0, installerState.listLength, 0};
    installerState.recordCount = 1;
    installerState.listChanged = 1;
    if (c.sizeLimit) {
      FileSizeLimit limit(c.sizeLimit);
      SaveInstallationList(installerState);
    } else {
      EXPECT_EQ(SaveInstallationList(installerState), kListScratchNamesTaken) << "something stands at every name";
    }
    EXPECT_EQ(ReadFile(ListPath()), old);
    for (uint32_t k = 0; k < kScratchTries; ++k) {
      EXPECT_FALSE(fs::is_regular_file(temp_ + "/" + ScratchName(k)));
      fs::remove_all(temp_ + "/" + ScratchName(k));
    }
  }
}

// A folder at the lock file's name: the lock cannot be taken, and that is no other
// installer holding it; the save fails without that reason and the file stays.
TEST_F(ListFileTest, AFolderAtTheLockNameIsNoHeldLock) {
  const std::string old = ListFileOf(Line("C:\\A", Entry("X", kDate, 1)));
  WriteFile(ListPath(), old);
  fs::create_directory(temp_ + "/" + kListLockFileName);
  fs::create_directory(temp_ + "/" + kListLockFileName + "/inside");
  SetListText(Line("C:\\B", Entry("Y", kDate, 1)));
  installerState.records[0] = {nullptr, nullptr, 0, installerState.listLength, 0};
  installerState.recordCount = 1;
  installerState.listChanged = 1;
  static uint32_t paused = 0;
  RtlSetPause([](uint32_t ms) { paused += ms; });
  EXPECT_EQ(SaveInstallationList(installerState), kListNotSaved);
  RtlSetPause(nullptr);
  EXPECT_EQ(installerState.listFault, kListNotSaved);
  EXPECT_EQ(ReadFile(ListPath()), old);
}

// Links that another program placed at the scratch names beforehand (to a file of the
// user's, or dangling) are never opened: the save takes the next name of its own, and
// the file the link points to keeps its bytes and its place.
TEST_F(ListFileTest, LinksAtTheScratchNamesAreNeverFollowed) {
  const std::string victim = root_ + "/victim.txt";
  WriteFile(victim, "precious");
  fs::create_symlink(victim, temp_ + "/" + ScratchName(0));
  fs::create_symlink(root_ + "/nothing-here", temp_ + "/" + ScratchName(1));
  fs::create_hard_link(victim, temp_ + "/" + ScratchName(2));
  const std::string line = Line("C:\\A", Entry("X", kDate, 1));
  SetListText(line);
  installerState.records[0] = {nullptr, nullptr, 0, installerState.listLength, 0};
  installerState.recordCount = 1;
  installerState.listChanged = 1;
  EXPECT_EQ(SaveInstallationList(installerState), 0);
  EXPECT_EQ(ReadFile(ListPath()), ListFileOf(line));
  EXPECT_EQ(ReadFile(victim), "precious");
  EXPECT_TRUE(fs::is_symlink(temp_ + "/" + ScratchName(0)));
  EXPECT_FALSE(fs::exists(root_ + "/nothing-here"));
}

}  // namespace
