// Bad input through the wizard: folder texts of every awkward length and shape, a
// folder with bytes above 127, list files at and beyond the buffer's size, more records
// than the table holds, a record of more entries than are loaded, and entry names that
// try to leave their folder. For each: what the user sees, and what happens to the
// files and the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "format/record_line.h"
#include "format/block_archive.h"
#include "format/folder_marker.h"
#include "hardening/hardening_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr char kNotAcceptable[] = "Folder name is not acceptable, please change it!";
constexpr char kCompletedHead[] = "Installation is completed ** 6 files";

class BadInputTest : public HardeningTest {
 protected:
  // root_, then levels of at most 50 characters made of fill, to exactly length
  // characters.
  std::string FolderOfLength(size_t length, char fill) const {
    std::string folder = "C:";
    while (folder.size() < length) {
      const size_t room = length - folder.size() - 1;   // after the separator
      folder += "\\" + std::string(room > 50 ? 50 : room, fill);
      if (room == 0) folder.pop_back();
    }
    return folder;
  }
  static std::string Host(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }
};

// Each refusal says its reason on a second line, under the system's own text.
TEST_F(BadInputTest, FolderTextsOfEveryLengthAndShape) {
  const char* const kTypeAFolder = "Type the folder to install into";
  const char* const kWholeFolder = "Type the whole folder with its drive letter, such as C:\\Tools\\VQ3K";
  const char* const kDriveRoot = "A drive's root cannot be the installation folder: add a folder name";
  const char* const kLevelForm =
      "A level of the folder is empty, \".\" or \"..\", ends in a dot or a space, or is a device "
      "name such as NUL";
  const char* const kSystem = "This is one of the system's own folders or holds one: choose another";
  const auto Refused = [](const std::string& reason) { return std::string(kNotAcceptable) + "\n" + reason; };
  struct Case {
    std::string what;
    std::string typed;
    std::string label;   // what the user sees after Next (and Finish when accepted)
  } cases[] = {
      {"empty", "", Refused(kTypeAFolder)},
      {"a separator alone", "\\", Refused(kTypeAFolder)},
      {"a drive alone", "C:", Refused(kWholeFolder)},
      {"a drive root", "C:\\", Refused(kDriveRoot)},
      {"a drive without a separator", "C:x", Refused(kWholeFolder)},
      // Relative: it would name another folder from another current folder.
      {"one character", "x", Refused(kWholeFolder)},
      {"relative", "VQ3K-rel", Refused(kWholeFolder)},
      {"drive-relative", "C:VQ3K", Refused(kWholeFolder)},
      {"a network share", "\\\\host\\share\\VQ3K", Refused(kWholeFolder)},
      {"a device path", "\\\\.\\C:\\VQ3K", Refused(kWholeFolder)},
      {"a character Windows forbids", "C:\\Tools\\Tiny?Notes", Refused("A folder name cannot hold the character ?")},
      {"a level ending in a space", "C:\\Tools \\VQ3K", Refused(kLevelForm)},
      {"a level of two dots", "C:\\Tools\\..\\VQ3K", Refused(kLevelForm)},
      {"the Windows folder", "C:\\Windows\\VQ3K", Refused(kSystem)},
      {"Program Files itself", programFiles_, Refused(kSystem)},
      {"a parent of Program Files", "C:\\", Refused(kDriveRoot)},
      // Windows creates folders of at most 247 characters: longer ones are refused at
      // Next (the payload's longest name, 11, leaves room up to 247).
      {"247 characters", FolderOfLength(247, 'a'), kCompletedHead},
      {"247 characters and a trailing separator", FolderOfLength(247, 'g') + "\\", kCompletedHead},
      {"248 characters", FolderOfLength(248, 'a'), Refused("The folder is too long for Windows by 1 character(s)")},
      {"249 characters", FolderOfLength(249, 'b'), Refused("The folder is too long for Windows by 2 character(s)")},
      // The edit box takes at most 249 characters, the folder buffer's capacity: a
      // longer text is cut there as it is typed, and the cut text is what is checked.
      {"249 characters and a trailing separator", FolderOfLength(249, 'c') + "\\", Refused("The folder is too long for Windows by 2 character(s)")},
      {"250 characters", FolderOfLength(250, 'e'), Refused("The folder is too long for Windows by 2 character(s)")},
      {"1000 characters", FolderOfLength(1000, 'f'), Refused("The folder is too long for Windows by 2 character(s)")},
      {"248 characters and a trailing separator", FolderOfLength(248, 'g') + "\\", Refused("The folder is too long for Windows by 1 character(s)")},
      // A doubled separator makes an empty level: not the folder's full form.
      {"doubled separators", std::string("C:") + "\\a\\\\b", Refused(kLevelForm)},
      {"a colon after the drive's", "x:\\a:b", Refused("A folder name cannot hold the character :")},
      {"a first colon not followed by a separator", std::string("C:") + "\\a:b", Refused("A folder name cannot hold the character :")},
  };
  // One run after another on the same disk, each into a folder of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    EnterFolder(c.typed);
    if (State() == ConfirmInstall) Click(Form1->Button3);   // Finish
    EXPECT_EQ(LabelText().substr(0, c.label.size()), c.label) << LabelText();
    if (c.label.rfind(kNotAcceptable, 0) == 0) {
      EXPECT_EQ(State(), FolderScreen);
      EXPECT_EQ(EditText(), c.typed.substr(0, kMaxFolderLength));   // kept for correction
    }
    if (c.label == kCompletedHead) {
      // The stamped folder fits the compiler executable's marker area with its zero.
      std::string folder = c.typed.substr(0, kMaxFolderLength);
      EXPECT_EQ(EditText(), folder);
      if (folder.back() == '\\') folder.pop_back();
      const std::string exe = ReadFile(Host(folder) + "/VQ3K.EXE");
      ASSERT_EQ(exe.size(), 2u + VQ3K_MARKER_AREA_BYTES + 4u);
      EXPECT_EQ(exe.substr(2, folder.size() + 1), folder + '\0');
      EXPECT_EQ(exe.substr(2 + VQ3K_MARKER_AREA_BYTES), "tail");
    }
  }
}

// A folder with bytes above 127 is installed, recorded, parsed back at the next start
// (suggested, matched for the overwrite question) and removed.
TEST_F(BadInputTest, AFolderWithBytesAbove127RoundTrips) {
  const std::string folder = std::string("C:") + "\\inst\xE9\xFF\x80";
  StartWindow();
  InstallAndRestart(folder);
  EXPECT_EQ(ListFileText(), RecordLine(folder));
  EXPECT_EQ(EditText(), "Same version is installed ('Install' will overwrite or create new)");
  EnterFolder(folder);
  EXPECT_EQ(LabelText(), "The folder contains an installation, do you want to overwrite it?");
  Click(Form1->Button2);   // Back
  Click(Form1->Button2);   // Back to the main screen
  InspectRecordOf(folder);
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Installation has been removed");
  EXPECT_FALSE(fs::exists(Host(folder)));
}

// The largest list file the installer writes (1638396 text bytes and the checksum,
// 1638400 bytes) is read back whole; a longer file is not a list of ours and gives an
// empty list without a word, and stays on disk until a save replaces it.
TEST_F(BadInputTest, ListFilesAtAndBeyondTheBufferSize) {
  struct Case {
    const char* what;
    size_t fileBytes;
    bool loads;
  } cases[] = {
      {"1638400 bytes, the largest the installer writes", 1638400, true},
      {"1638401 bytes", 1638401, false},
      {"two megabytes", 2u << 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    const std::string folder = std::string("C:") + "\\inst";
    fs::create_directories(Host(folder));
    const std::string line = RecordLine(folder);
    // A record line, then text that belongs to no record, up to the file size.
    const std::string text = line + std::string(c.fileBytes - 4 - line.size(), 'x');
    WriteList(text);
    const std::string stored = ReadFile(ListPath());
    ASSERT_EQ(stored.size(), c.fileBytes);
    StartWindow();
    EXPECT_EQ(EditText(), c.loads ? "Same version is installed ('Install' will overwrite or create new)"
                                  : "Select 'Install' to enter installation preferences");
    Click(Form1->Button4);   // Exit: nothing changed, nothing saved
    EXPECT_EQ(ReadFile(ListPath()), stored);
  }
}

// 300 record lines: 249 are taken (the table's capacity). The file's limit is 249
// records and a new record goes last, where the next run would not read it: the list
// is full, the installation is refused before anything is written, and says why. The
// save at close keeps the 249 records; the 51 lines beyond the capacity are dropped.
TEST_F(BadInputTest, ThreeHundredRecords) {
  std::string text;
  for (int i = 0; i < 300; ++i) {
    const std::string folder = std::string("C:") + "\\r" + std::to_string(i);
    fs::create_directories(Host(folder));
    text += RecordLine(folder);
  }
  WriteList(text);
  StartWindow();
  EXPECT_EQ(installerState.recordCount, 249u);
  EXPECT_EQ(installerState.currentRecord, 248u);   // the last one taken
  EXPECT_EQ(Install(std::string("C:") + "\\new"),
            "Installation failed (system error 8)\n"
            "The installation list is full: uninstall an installation you no longer need and try again");
  EXPECT_FALSE(fs::exists(Host(std::string("C:") + "\\new")));
  Click(Form1->Button4);   // Exit
  std::string expected;
  for (int i = 0; i < 249; ++i) expected += RecordLine(std::string("C:") + "\\r" + std::to_string(i));
  EXPECT_EQ(ListFileText(), expected);
}

// A record of 1000 and of 1001 entries: at most 1000 are loaded and inspected. An
// uninstall removes those 1000; a 1001st file stays, so the folder stays and the user
// sees that not everything was removed.
TEST_F(BadInputTest, RecordsOfAThousandAndOneEntries) {
  for (int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    const std::string folder = std::string("C:") + "\\many";
    fs::create_directories(Host(folder));
    // The first entry is VQ3K.EXE carrying the stamped folder, as an installation
    // leaves it: the proof that lets the uninstall delete anything.
    const std::string exe = StampedCompilerExecutable(folder);
    WriteFile(Host(folder) + "/VQ3K.EXE", exe);
    std::string entries = EntryTextOf("VQ3K.EXE", kPayloadDate, static_cast<uint32_t>(exe.size()));
    for (int i = 0; i + 1 < count; ++i) {
      const std::string name = "F" + std::to_string(i);
      WriteFile(Host(folder) + "/" + name, "x");
      entries += EntryTextOf(name, kPayloadDate, 1);   // dated today: modified
    }
    WriteList(RecordLineOf("VQ3K LITE 1.6B", folder, entries));
    StartWindow();
    InspectRecordOf(folder);
    EXPECT_EQ(LabelText(), "Installation inspected, 1000 file(s) found modified and 0 missing");
    Click(Form1->Button3);   // Uninstall
    EXPECT_EQ(LabelText(), "The folder contains modified files, do you want to remove these?");
    Click(Form1->Button3);   // Yes
    Click(Form1->Button3);   // Finish
    if (count == 1000) {
      EXPECT_EQ(LabelText(), "Installation has been removed");
      EXPECT_FALSE(fs::exists(Host(folder)));
    } else {
      EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
      EXPECT_EQ(Names(Host(folder)), std::vector<std::string>{"F999"});
    }
  }
}

// Entry names in the list that reach outside the record's folder ("..\", absolute, with
// a drive) are never opened or deleted: they count as missing, the files they point
// at stay, and the uninstall reports that not everything was removed.
TEST_F(BadInputTest, EntryNamesReachingOutsideTheFolder) {
  const std::string folder = std::string("C:") + "\\inst";
  fs::create_directories(Host(folder));
  WriteFile(std::string("C:") + "/victim.txt", "precious");
  const std::string names[] = {"..\\victim.txt", "../victim.txt", "sub\\..\\..\\victim.txt",
                               std::string("C:") + "\\victim.txt", "C:\\victim.txt", "C:victim.txt"};
  std::string entries;
  for (const std::string& name : names) entries += EntryTextOf(name, kPayloadDate, 8);
  WriteList(RecordLineOf("VQ3K LITE 1.6B", folder, entries));
  StartWindow();
  InspectRecordOf(folder);
  EXPECT_EQ(LabelText(), "Installation inspected, 0 file(s) found modified and 6 missing");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
  EXPECT_EQ(ReadFile(std::string("C:") + "/victim.txt"), "precious");
}

}  // namespace
