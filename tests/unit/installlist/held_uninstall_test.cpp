// Uninstall through the held folder: links at entries are never followed, a folder
// swapped for a link after the proof leaves the other folder's files alone, and in an
// elevated run the record's word deletes only what the proof vouches for or what the
// user could delete himself (the owners and rights Windows would report are scripted).
#include <unistd.h>

#include "installlist/delete_rights.h"
#include "installlist/inspect_uninstall.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"
#include "platform/rtl/rtl_faults.h"

namespace {

class HeldUninstallTest : public ListFixture {
 protected:
  void SetUp() override {
    ListFixture::SetUp();
    inst_ = Dir("inst");
    other_ = Dir("other");
    fs::create_directory(inst_);
    fs::create_directory(other_);
  }
  void TearDown() override {
    RtlSetPathObserver(nullptr);
    RtlSetTrustReader(nullptr);
    ListFixture::TearDown();
  }

  void ParseLines(const std::string& text) {
    SetListText(text);
    ParseInstallationList(installerState);
  }

  std::string inst_;
  std::string other_;
};

// An entry whose name in the folder is a link to another file, or a second name of it:
// the inspection may read through it, but the deletion opens the name itself and
// refuses it. The other file keeps its bytes, and the record stays for what is left.
TEST_F(HeldUninstallTest, LinksAtEntriesAreNeverFollowed) {
  struct Case {
    const char* what;
    void (*make)(const std::string& target, const std::string& at);
  } cases[] = {
      {"a symbolic link", [](const std::string& t, const std::string& a) {
         ASSERT_EQ(symlink(t.c_str(), a.c_str()), 0);
       }},
      {"a hard link", [](const std::string& t, const std::string& a) {
         ASSERT_EQ(link(t.c_str(), a.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::remove_all(inst_);
    fs::create_directory(inst_);
    WriteDated(other_ + "/PRECIOUS.DAT", "precious", kDate);
    c.make(other_ + "/PRECIOUS.DAT", inst_ + "/LINKED.DAT");
    WriteDated(inst_ + "/OWN.TXT", "own", kDate);
    ParseLines(Line(inst_, Entry("OWN.TXT", kDate, 3) + Entry("LINKED.DAT", kDate, 8) +
                               ProofEntry(inst_)));
    LoadRecordEntries(installerState, 0);
    RemoveInstallation(installerState, 1);
    EXPECT_EQ(ReadFile(other_ + "/PRECIOUS.DAT"), "precious");
    EXPECT_FALSE(fs::exists(inst_ + "/OWN.TXT"));
    EXPECT_TRUE(fs::exists(inst_ + "/VQ3K.EXE"));   // the proof stays while a file does
    EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
  }
}

// Another program renames the folder away once the proof is being read and puts a link
// to another folder in its place. The held folder is where the deletions happen: the
// other folder's file of the same name stays, and the installation's own files go.
TEST_F(HeldUninstallTest, AFolderSwappedAfterTheProofIsNotFollowed) {
  static std::string folder, away, other;
  folder = inst_;
  away = Dir("away");
  other = other_;
  WriteDated(other_ + "/DECOY.TXT", "another program's", kDate);
  WriteDated(inst_ + "/DECOY.TXT", "ours", kDate);
  ParseLines(Line(inst_, Entry("DECOY.TXT", kDate, 4) + ProofEntry(inst_)));
  LoadRecordEntries(installerState, 0);
  RtlSetPathObserver([](RtlOperation operation, const char* path, const char*) {
    const std::string p = path;
    if (operation == RtlOperation::OpenFile && p.find("VQ3K.EXE") != std::string::npos &&
        !fs::exists(away)) {
      fs::rename(folder, away);
      fs::create_directory_symlink(other, folder);
    }
    return false;
  });
  RemoveInstallation(installerState, 1);
  RtlSetPathObserver(nullptr);
  ASSERT_TRUE(fs::is_symlink(inst_)) << "the swap did not happen";
  EXPECT_EQ(ReadFile(other_ + "/DECOY.TXT"), "another program's");
  EXPECT_FALSE(fs::exists(away + "/DECOY.TXT"));
}

// The decision over the facts the Windows backend reads: the proof vouches for the
// folder when the run is not elevated, or when an administrator owns it and the user
// cannot write it; otherwise a file goes only when the user could delete it himself.
TEST(DeleteRights, WhoseWordADeletionStandsOn) {
  struct Case {
    RtlFileTrust proof;
    RtlFileTrust file;
    bool vouches;
    bool deleted;
  } cases[] = {
      // elevated, owned, userMayWrite, userMayDelete
      {{false, false, true, true}, {false, false, true, false}, true, true},
      {{true, true, false, false}, {true, false, false, false}, true, true},
      {{true, true, true, true}, {true, false, false, false}, false, false},     // user could rewrite it
      {{true, false, false, true}, {true, false, false, false}, false, false},   // the user's own file
      {{true, false, true, true}, {true, false, true, true}, false, true},       // his to delete anyway
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProofVouches(c.proof), c.vouches);
    EXPECT_EQ(MayDeleteOnRecord(ProofVouches(c.proof), c.file), c.deleted);
  }
}

// An elevated run, the scripted rights as Windows would report them. A stamped
// VQ3K.EXE that the user himself added beside another program's files in a folder where
// users may create but not delete others' files proves nothing: those files stay. The
// same record whose proof an administrator wrote (owned by Administrators, not writable
// by the user) is uninstalled whole.
TEST_F(HeldUninstallTest, AnElevatedRunDeletesOnlyWhatTheProofOrTheUserCovers) {
  struct Case {
    const char* what;
    RtlTrustReader trust;
    bool othersDeleted;
  } cases[] = {
      {"the user added the proof",
       [](const char* path, RtlFileTrust* t) {
         const bool proof = std::string(path).find("VQ3K.EXE") != std::string::npos;
         *t = RtlFileTrust{true, false, proof, proof};
         return 0;
       },
       false},
      {"an administrator wrote the proof",
       [](const char* path, RtlFileTrust* t) {
         const bool proof = std::string(path).find("VQ3K.EXE") != std::string::npos;
         *t = RtlFileTrust{true, proof, false, false};
         return 0;
       },
       true},
      {"the rights cannot be read",
       [](const char*, RtlFileTrust* t) {
         t->elevated = true;
         return -1;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetState();
    fs::remove_all(inst_);
    fs::create_directory(inst_);
    WriteDated(inst_ + "/APP.DLL", "another program", kDate);
    WriteDated(inst_ + "/DATA.CFG", "its settings", kDate);
    ParseLines(Line(inst_, Entry("APP.DLL", kDate, 15) + Entry("DATA.CFG", kDate, 12) +
                               ProofEntry(inst_)));
    LoadRecordEntries(installerState, 0);
    RtlSetTrustReader(c.trust);
    RemoveInstallation(installerState, 1);
    RtlSetTrustReader(nullptr);
    EXPECT_EQ(fs::exists(inst_ + "/APP.DLL"), !c.othersDeleted);
    EXPECT_EQ(fs::exists(inst_ + "/DATA.CFG"), !c.othersDeleted);
    EXPECT_EQ(fs::exists(inst_), !c.othersDeleted);
  }
}

}  // namespace
