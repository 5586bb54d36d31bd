// The list file lies in TEMP, where any program of the user can write: crafted records
// through the wizard. A record for a folder of someone else's whose files match by date
// and size, one for the Windows folder, a folder disguised by spaces and "..", relative
// and network folders, and entry names long enough to eat memory at every step. For
// each: what the user sees, and that nothing outside the installer's own is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "format/block_archive.h"
#include "format/record_line.h"
#include "hardening/hardening_fixture.h"
#include "platform/rtl/rtl.h"
#include "support/allocation_seams.h"

namespace fs = std::filesystem;

namespace {

class CraftedListTest : public HardeningTest {
 protected:
  // A folder of the user's with files of its own, dated kPayloadDate, and a crafted
  // record that lists each of them with its true date and size.
  std::string VictimRecord(const std::string& folder) {
    fs::create_directories(folder + "/sub");
    std::string entries;
    for (const auto& [name, body] : kVictimFiles) {
      WriteDated(folder + "/" + name, body);
      std::string listed = name;
      for (char& c : listed)
        if (c == '/') c = '\\';
      entries += EntryTextOf(listed, kPayloadDate, static_cast<uint32_t>(body.size()));
    }
    return RecordLineOf("VQ3K LITE 1.6B", folder, entries);
  }
  void ExpectVictimIntact(const std::string& folder) {
    for (const auto& [name, body] : kVictimFiles) EXPECT_EQ(ReadFile(folder + "/" + name), body) << name;
  }
  // Writes a file dated kPayloadDate through the runtime layer.
  static void WriteDated(const std::string& path, const std::string& body) {
    WriteFile(path, body);
    FILE* f = RtlOpenFile(path.c_str(), "rb+");
    ASSERT_NE(f, nullptr) << path;
    EXPECT_EQ(RtlSetFileDosTime(f, static_cast<uint16_t>(kPayloadDate), 0), 0);
    std::fclose(f);
  }

  const std::vector<std::pair<std::string, std::string>> kVictimFiles = {
      {"app.dll", "MZ the user's program"}, {"data.cfg", "the user's settings"},
      {"sub/inner.txt", "the user's notes"}};
};

// A record for a folder of the user's whose files match by date and size: Inspect may
// call them unchanged, but nothing proves the folder to be an installation of ours, so
// neither Uninstall nor an overwrite deletes anything, and the record stays.
TEST_F(CraftedListTest, AFolderWhoseFilesMatchByDateAndSizeIsNeverDeleted) {
  const std::string victim = Folder("vq3k-victim");
  const std::string line = VictimRecord(victim);
  WriteList(line);
  StartWindow();
  InspectRecordOf(victim);
  EXPECT_EQ(LabelText(), "Installation inspected, 0 file(s) found modified and 1 missing");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(),
            "Error, some file(s)/folder was not removed\n"
            "VQ3K.EXE is missing: install again into this folder, then uninstall");
  ExpectVictimIntact(victim);
  Click(Form1->Button4);   // Exit
  EXPECT_EQ(ListFileText(), line);

  Restart();
  EXPECT_EQ(Install(victim), "Installation failed (folder is not empty)");
  ExpectVictimIntact(victim);
  Click(Form1->Button4);
  EXPECT_EQ(ListFileText(), line);
}

// Records whose folder the installer may not act on are foreign: never shown, never
// looked up on disk, and kept in the file word for word when the run saves.
TEST_F(CraftedListTest, RecordsOfForeignFoldersAreNeverShownAndKept) {
  const std::string spaces(150, ' ');
  const std::string appDll = EntryTextOf("app.dll", 23759, 21);
  const std::string foreign[] = {
      RecordLineOf("VQ3K LITE 1.6B", "C:\\Windows",
                   EntryTextOf("win.ini", 23759, 92) + EntryTextOf("system32\\notepad.exe", 23759, 100)),
      RecordLineOf("VQ3K LITE 1.6B", Folder("pf") + "\\qolm\\VQ3K" + spaces + "\\..\\..\\..\\vq3k-victim2",
                   appDll),
      RecordLineOf("VQ3K LITE 1.6B", "VQ3K-rel", appDll),
      RecordLineOf("VQ3K LITE 1.6B", "\\\\host\\share\\VQ3K", appDll),
      RecordLineOf("VQ3K LITE 1.6B", "C:VQ3K", appDll),
  };
  std::string text;
  for (const std::string& line : foreign) text += line;
  fs::create_directories(Folder("vq3k-victim2"));
  WriteFile(Folder("vq3k-victim2/app.dll"), "MZ the user's program");
  WriteList(text);
  FailEvery(RtlOperation::PathExists, "host");   // a network name is never looked up
  StartWindow();
  EXPECT_EQ(RtlFaultsFired(), 0u);
  RtlClearFaults();
  EXPECT_EQ(Buttons(), "Help|Inspect(off)|Install|Exit|-|-");
  // An installation of its own saves the list: the foreign lines stay as they stood,
  // and the new record comes after them.
  const std::string mine = Folder("mine");
  Install(mine);
  ASSERT_EQ(State(), Completed) << LabelText();
  EXPECT_EQ(ListFileText(), text + RecordLine("C:\\mine"));
  EXPECT_EQ(ReadFile(Folder("vq3k-victim2/app.dll")), "MZ the user's program");
}

// Entry names of about 815 KB in two records (the list file holds both), stepped through 200 times: no name that
// long is loaded, and stepping takes no memory after the first visit of each record.
TEST_F(CraftedListTest, SteppingThroughRecordsWithHugeNamesTakesNoMoreMemory) {
  std::string text;
  for (const char* name : {"huge-a", "huge-b"}) {
    fs::create_directories(Folder(name));
    text += RecordLineOf("VQ3K LITE 1.6B", Folder(name), EntryTextOf(std::string(815000, 'N'), 23759, 1));
  }
  WriteList(text);
  StartWindow();
  Click(Form1->Button2);   // Inspect: the second record
  Click(Form1->Button5);   // <<: the first, so that both were loaded once
  static uint32_t allocations = 0;
  allocations = 0;
  SetRawAllocator([](uint32_t n) -> void* {
    ++allocations;
    return malloc(n);
  });
  for (int step = 0; step < 100; ++step) {
    Click(Form1->Button6);   // >>
    Click(Form1->Button5);   // <<
  }
  SetRawAllocator(nullptr);
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(installerState.entryCount, 0u);
}

// The installation's VQ3K.EXE is lost (a scanner's quarantine, a user's delete): its
// record no longer proves the installation, so Uninstall refuses and says what to do,
// and the folder is not the suggestion. Installing again into it, typed, writes the
// payload over the recorded files without deleting anything on the record's word; then
// the proof holds again and Uninstall removes the whole installation.
TEST_F(CraftedListTest, ALostCompilerExecutableIsRepairedByInstallingAgain) {
  StartWindow();
  const std::string folder = std::string("C:") + "\\repaired";
  const std::string onDisk = "C:/repaired";   // the same folder as the host names it
  InstallAndRestart(folder);
  std::filesystem::remove(onDisk + "/VQ3K.EXE");
  Restart();
  InspectRecordOf(folder);
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(),
            "Error, some file(s)/folder was not removed\n"
            "VQ3K.EXE is missing: install again into this folder, then uninstall");
  EXPECT_EQ(Names(onDisk).size(), PayloadFileCount() - 1);
  Click(Form1->Button2);   // Back
  Click(Form1->Button3);   // Install
  EXPECT_NE(EditText(), folder) << "a record without its proof is suggested";
  Click(Form1->Button2);   // Back
  const std::string label = Install(folder);
  ASSERT_EQ(State(), Completed) << label;
  EXPECT_EQ(Names(onDisk).size(), PayloadFileCount());
  Click(Form1->Button3);   // OK
  Restart();
  InspectRecordOf(folder);
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Installation has been removed");
  EXPECT_FALSE(std::filesystem::exists(onDisk));
  Click(Form1->Button4);   // Exit
  EXPECT_EQ(ListFileText(), "");
}

}  // namespace
