// An uninstall refused before it touches a file, and the reason the inspect screen gives
// for it: the record's folder is reached through a link (a folder swapped for a link to
// another program's folder between two runs). Nothing behind the link is deleted, the
// record stays with its failure mark, and the reason is the link's.
#include <string>

#include "installlist/inspect_uninstall.h"
#include "installlist/list_fixture.h"
#include "installlist/records.h"
#include "ui/texts.h"

namespace {

class RemovalRefusalTest : public ListFixture {};

TEST_F(RemovalRefusalTest, AFolderReachedThroughALinkIsNotTouchedAndTheReasonIsShown) {
  const std::string inst = Dir("inst");
  const std::string other = Dir("other");
  fs::create_directory(other);
  WriteDated(other + "/GAME.DAT", "kept", kDate);
  fs::create_directory_symlink(fs::absolute(other), inst);
  // The proof as an installation into inst leaves it, found through the link.
  SetListText(Line(inst, Entry("GAME.DAT", kDate, 4) + ProofEntry(inst)));
  ParseInstallationList(installerState);
  ASSERT_EQ(installerState.recordCount, 1u);
  LoadRecordEntries(installerState, 0);

  RemoveInstallation(installerState, 1);

  EXPECT_EQ(ReadFile(other + "/GAME.DAT"), "kept");
  EXPECT_TRUE(fs::exists(other + "/VQ3K.EXE"));
  EXPECT_TRUE(fs::is_symlink(inst));
  EXPECT_EQ(installerState.records[0].entriesStart, kRemovalFailedMark);
  EXPECT_EQ(installerState.removalRefusal, RefusalFolderLink);
  const char* text = RemovalRefusalText(installerState.removalRefusal);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "The folder is reached through a link: nothing was removed");
}

}  // namespace
