// The disk refusing the installer at the worst moments, driven through the wizard: a
// file that cannot be created (or written to the end) in the middle of a block, a
// folder level that cannot be created, a deletion that fails during uninstall, a list
// file that cannot be written at close, a time stamp that cannot be set. For each: the
// text the user sees, what is on disk, and that the list file either describes what is
// on disk or is left as it was; no earlier installation's record is lost while files
// of it remain. Real conditions are used where root's rights do not void them (a
// folder level below a file); the rest goes through the runtime layer's fault hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "format/list_container.h"
#include "hardening/hardening_fixture.h"

namespace fs = std::filesystem;

namespace {

using NameList = std::vector<std::string>;

class FaultScenarioTest : public HardeningTest {
 protected:
  // An earlier installation of the payload in folder "old", recorded in the list file
  // of an earlier run.
  // The run that follows has started: its window shows the main screen.
  void EarlierInstallation() {
    StartWindow();
    InstallAndRestart(OldFolder());
    oldList_ = ReadFile(ListPath());
    ASSERT_EQ(ListFileText(), RecordLine(OldFolder()));
  }
  std::string OldFolder() const { return std::string("C:") + "\\old"; }
  std::string NewFolder() const { return std::string("C:") + "\\new"; }
  static std::string HostPath(std::string path) {
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }

  std::string oldList_;
};

// The fourth of six files cannot be created (EXAMPLE.C, the second of block 1), or the
// disk fills up while it is written. The block stops there (10 for block 0 + 106) and
// the user sees the system error. The attempt takes back what it wrote: the files
// before it, the failing file and the folder it created are gone, and its record with
// them, so the list file is as it was.
TEST_F(FaultScenarioTest, AFileCannotBeCreatedInTheMiddleOfABlock) {
  struct Case {
    const char* what;
    void (*arm)();
  } cases[] = {
      {"the file cannot be created", [] { FailEvery(RtlOperation::OpenFile, "EXAMPLE.C", "w"); }},
      {"the disk fills up inside the file", [] { FillDisk("EXAMPLE.C", 120); }},
      {"the disk fills up at the file's first byte", [] { FillDisk("EXAMPLE.C", 0); }},
      {"the file cannot be closed", [] { FillDisk("EXAMPLE.C", 1000, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    EarlierInstallation();
    c.arm();
    EXPECT_EQ(Install(NewFolder()), "Installation failed (system error 116)");
    EXPECT_EQ(State(), InstallFailed);
    EXPECT_EQ(Buttons(), "Help|Back|-|Exit|-|-");
    EXPECT_FALSE(fs::exists(HostPath(NewFolder())));
    Click(Form1->Button4);   // Exit
    EXPECT_EQ(ReadFile(ListPath()), oldList_);
    EXPECT_EQ(Names(HostPath(OldFolder())).size(), PayloadFileCount());
  }
}

// The same failure while overwriting the earlier installation in its own folder: the
// earlier files are removed first (nothing of them remains), the new installation
// fails half-way and takes its files back, and the list no longer holds the earlier
// record (its files are gone) and holds none for the failed installation.
TEST_F(FaultScenarioTest, AFileCannotBeCreatedWhileOverwriting) {
  EarlierInstallation();
  FailEvery(RtlOperation::OpenFile, "MATH.H", "w");
  EnterFolder(OldFolder());
  EXPECT_EQ(LabelText(), "The folder contains an installation, do you want to overwrite it?");
  Click(Form1->Button3);   // Yes
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Installation failed (system error 116)");
  EXPECT_EQ(Names(HostPath(OldFolder())), NameList{});
  EXPECT_FALSE(fs::exists(ListPath()));   // no live record left: the file is deleted
  Click(Form1->Button4);   // Exit
  EXPECT_FALSE(fs::exists(ListPath()));   // no live record left: the file is deleted
}

// A folder level that cannot be created: below a file (a real condition, even for
// root), and by the fault hook for the second of three levels and for a drive that
// does not exist. The user sees the folder name error; Back shows the folder as he
// typed it; the levels created before it are taken back; the list file is as it was.
TEST_F(FaultScenarioTest, AFolderLevelCannotBeCreated) {
  struct Case {
    const char* what;
    std::string folder;          // typed, below root_
    void (*arm)();
    std::string shownAfterBack;  // the folder as typed, as Back shows it
    std::string takenBack;       // a level created and removed again ("" for none)
  } cases[] = {
      {"a level below a file", "blocker\\a\\b", nullptr, "blocker\\a\\b", ""},
      {"the second of three levels", "x\\y\\z",
       [] { FailNth(RtlOperation::CreateFolder, 2); }, "x\\y\\z", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    EarlierInstallation();
    WriteFile(std::string("C:") + "/blocker", "a file, not a folder");
    if (c.arm) c.arm();
    EXPECT_EQ(Install(std::string("C:") + "\\" + c.folder), "Installation failed (folder name error)");
    EXPECT_EQ(State(), InstallFailed);
    Click(Form1->Button2);   // Back
    EXPECT_EQ(EditText(), std::string("C:") + "\\" + c.shownAfterBack);
    if (!c.takenBack.empty()) {
      EXPECT_FALSE(fs::exists(std::string("C:") + "/" + c.takenBack));
    }
    Click(Form1->Button4);   // Exit
    EXPECT_EQ(ReadFile(ListPath()), oldList_);
  }
}

// A drive that does not exist is refused at Next, saying so; the typed folder stays.
TEST_F(FaultScenarioTest, AFolderOnADriveThatDoesNotExist) {
  StartWindow();
  EnterFolder("Q:\\VQ3K");
  EXPECT_EQ(State(), FolderScreen);
  EXPECT_EQ(LabelText(), "Folder name is not acceptable, please change it!\nDrive Q: does not exist");
  EXPECT_EQ(EditText(), "Q:\\VQ3K");
  EXPECT_FALSE(fs::exists(workFolder_ + "/Q:"));
  Click(Form1->Button4);
  EXPECT_FALSE(fs::exists(ListPath()));
}

// A deletion fails while an installation is uninstalled (STDIO.H stays). The user sees
// the removal error; the other files are gone but for VQ3K.EXE, which proves the folder
// to be the installer's own and goes last. Since a file of the installation is still on
// disk, its record stays in the list saved at close, so that a later run can inspect
// what is left (the deleted files as missing) and finish the removal.
TEST_F(FaultScenarioTest, ADeletionFailsDuringUninstall) {
  EarlierInstallation();
  FailEvery(RtlOperation::DeleteFile, "STDIO.H");
  InspectRecordOf(OldFolder());
  EXPECT_EQ(LabelText(), "Installation inspected, status OK");
  Click(Form1->Button3);   // Uninstall
  EXPECT_EQ(State(), ConfirmUninstall);
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
  EXPECT_EQ(Names(HostPath(OldFolder())), (NameList{"STDIO.H", "VQ3K.EXE"}));
  Click(Form1->Button4);   // Exit
  EXPECT_EQ(ListFileText(), RecordLine(OldFolder()));

  RtlClearFaults();
  Restart();
  InspectRecordOf(OldFolder());
  EXPECT_EQ(LabelText(), "Installation inspected, 0 file(s) found modified and 4 missing");
  Click(Form1->Button3);   // Uninstall
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Installation has been removed");
  EXPECT_FALSE(fs::exists(HostPath(OldFolder())));
  Click(Form1->Button4);
  EXPECT_FALSE(fs::exists(ListPath()));
}

// The same failure while an install overwrites the earlier installation: the folder is
// then not empty, the user sees so, and the earlier record stays (STDIO.H remains).
TEST_F(FaultScenarioTest, ADeletionFailsWhileOverwriting) {
  EarlierInstallation();
  FailEvery(RtlOperation::DeleteFile, "STDIO.H");
  EXPECT_EQ(Install(OldFolder()), "Installation failed (folder is not empty)");
  EXPECT_EQ(Names(HostPath(OldFolder())), (NameList{"STDIO.H", "VQ3K.EXE"}));
  Click(Form1->Button4);
  EXPECT_EQ(ListFileText(), RecordLine(OldFolder()));
}

// A file that another program holds open without sharing (STDIO.H) can be neither
// opened, so the inspection counts it missing, nor deleted. Uninstalling from the
// inspect screen shows the removal error; installing over the installation finds the
// folder not empty. Either way the record stays while that file is on disk, and once
// the file is free a later run finishes the removal.
class HeldFileTest : public FaultScenarioTest {
 protected:
  void RemoveWhileHeld(bool overwrite) {
    EarlierInstallation();
    FailEvery(RtlOperation::OpenFile, "STDIO.H", "r");
    FailEvery(RtlOperation::DeleteFile, "STDIO.H");
    if (overwrite) {
      EXPECT_EQ(Install(OldFolder()), "Installation failed (folder is not empty)");
      // The record was kept because a file of it is left: the inspect screen says so.
      Click(Form1->Button2);   // Back to the folder screen
      Click(Form1->Button2);   // Back to the main screen
      InspectRecordOf(OldFolder());
      EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
    } else {
      InspectRecordOf(OldFolder());
      EXPECT_EQ(LabelText(), "Installation inspected, 0 file(s) found modified and 1 missing");
      Click(Form1->Button3);   // Uninstall
      Click(Form1->Button3);   // Finish
      EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
    }
    EXPECT_EQ(Names(HostPath(OldFolder())), (NameList{"STDIO.H", "VQ3K.EXE"}));
    Click(Form1->Button4);
    EXPECT_EQ(ListFileText(), RecordLine(OldFolder()));

    RtlClearFaults();
    Restart();
    InspectRecordOf(OldFolder());
    Click(Form1->Button3);   // Uninstall
    Click(Form1->Button3);   // Finish
    EXPECT_EQ(LabelText(), "Installation has been removed");
    Click(Form1->Button4);
    EXPECT_FALSE(fs::exists(ListPath()));
  }
};

TEST_F(HeldFileTest, UninstallKeepsTheRecord) { RemoveWhileHeld(false); }
TEST_F(HeldFileTest, InstallOverKeepsTheRecord) { RemoveWhileHeld(true); }

// The file is taken by another program only after the inspection, and the user keeps
// the modified files: the check just before the deletion cannot open STDIO.H, which
// still stands. That is a failed deletion: the user sees the removal error, and the
// record stays for the file that is left.
TEST_F(HeldFileTest, HeldAfterTheInspectionIsAFailedDeletion) {
  EarlierInstallation();
  WriteFile(HostPath(OldFolder()) + "/README.TXT", "changed by the user");
  InspectRecordOf(OldFolder());
  EXPECT_EQ(LabelText(), "Installation inspected, 1 file(s) found modified and 0 missing");
  FailEvery(RtlOperation::OpenFile, "STDIO.H", "r");
  Click(Form1->Button3);   // Uninstall
  EXPECT_EQ(State(), AskUninstallModified);
  Click(Form1->Button2);   // No: keep the modified files
  Click(Form1->Button3);   // Finish
  EXPECT_EQ(LabelText(), "Error, some file(s)/folder was not removed");
  EXPECT_EQ(Names(HostPath(OldFolder())), (NameList{"README.TXT", "STDIO.H", "VQ3K.EXE"}));
  Click(Form1->Button4);
  EXPECT_EQ(ListFileText(), RecordLine(OldFolder()));
}

// The list file cannot be written: the new file cannot be created, the disk fills up
// in it, its close fails, or it cannot replace the old one. Before the first file of
// an installation, that refuses the installation: nothing is written, the earlier list
// stays byte for byte and no partial file is left beside it. When the window closes
// after a successful installation, the list saved before its first file (with its
// record) stays as it is.
TEST_F(FaultScenarioTest, TheListCannotBeWritten) {
  struct Case {
    const char* what;
    void (*arm)();
  } cases[] = {
      {"the new list cannot be created",
       [] { FailEvery(RtlOperation::OpenFile, "_VQ3KFLI", "w"); }},
      {"the disk fills up in the new list", [] { FillDisk("_VQ3KFLI", 10); }},
      {"the new list cannot be closed", [] { FillDisk("_VQ3KFLI", 1u << 20, true); }},
      {"the new list cannot replace the old one",
       [] { FailEvery(RtlOperation::ReplaceFile, "_VQ3KFLI"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(ResetCase());
    EarlierInstallation();
    c.arm();
    EXPECT_EQ(Install(NewFolder()), "Installation failed (system error 8)");
    EXPECT_FALSE(fs::exists(HostPath(NewFolder())));
    EXPECT_EQ(ReadFile(ListPath()), oldList_);
    EXPECT_EQ(Names(tempFolder_), (NameList{kListLockFileName, kListFileName}));
    Click(Form1->Button4);   // Exit
    EXPECT_EQ(ReadFile(ListPath()), oldList_);
    RtlClearFaults();

    ASSERT_NO_FATAL_FAILURE(ResetCase());
    EarlierInstallation();
    const std::string label = Install(NewFolder());
    EXPECT_EQ(label.rfind("Installation is completed ** 6 files", 0), 0u) << label;
    const std::string saved = ReadFile(ListPath());
    EXPECT_EQ(ListFileText(), RecordLine(OldFolder()) + RecordLine(NewFolder()));
    c.arm();
    Click(Form1->Button3);   // OK: the window closes and saves
    EXPECT_TRUE(Form1->Closed());
    EXPECT_EQ(ReadFile(ListPath()), saved);
    EXPECT_EQ(Names(tempFolder_), (NameList{kListLockFileName, kListFileName}));
    EXPECT_EQ(Names(HostPath(NewFolder())).size(), PayloadFileCount());
  }
}

// A time stamp that cannot be set (README.TXT) is passed over: the file is installed
// with its bytes and counted, the installation completes and is recorded with the
// stored date. The file then carries the date of the day it was written, so a later
// inspection reports it as modified, by name.
TEST_F(FaultScenarioTest, ATimeStampCannotBeSet) {
  StartWindow();
  FailEvery(RtlOperation::SetFileDosTime, "README.TXT");
  const std::string label = Install(NewFolder());
  EXPECT_EQ(label.rfind("Installation is completed ** 6 files", 0), 0u) << label;
  EXPECT_EQ(ReadFile(HostPath(NewFolder()) + "/README.TXT"), std::string(2500, 'r'));
  Click(Form1->Button3);   // OK
  EXPECT_EQ(ListFileText(), RecordLine(NewFolder()));

  RtlClearFaults();
  Restart();
  InspectRecordOf(NewFolder());
  EXPECT_EQ(LabelText(), "Installation inspected, 1 file(s) found modified and 0 missing");
  Click(Form1->Button1);   // Details
  EXPECT_EQ(EditText(), "File 'README.TXT' is modified");
}

}  // namespace
