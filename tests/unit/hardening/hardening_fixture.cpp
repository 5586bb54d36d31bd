// The fault and bad-input fixture's payload, wizard walks, list and disk helpers.
#include "format/block_archive.h"
#include "hardening/hardening_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "format/list_container.h"
#include "format/record_line.h"
#include "installlist/list_file.h"
#include "format/folder_marker.h"
#include "state/arena.h"
#include "ui/installer_state.h"
#include "support/stored_list.h"
#include "ui/startup.h"

namespace fs = std::filesystem;

// Runs the wizard tests on a small six-file payload and turns wizard walks, record lines and disk
// contents into values that tests compare. SetUp points payload_ at the table in testPayload_ and
// fills it from BlockFiles, which PayloadNames and RecordLine also read, so installed files and
// expected records agree. The walking helpers click Form1's buttons and check State() on the way.
// Armed faults outlast a single call, so SetUp and TearDown both clear them.
void HardeningTest::SetUp() {
  WizardTest::SetUp();
  RtlClearFaults();
  payload_ = testPayload_.table;
  for (int i = 0; i < kPayloadBlockCount; ++i) testPayload_.Put(i, BlockFiles(i));
}

// A failed ASSERT leaves only this function, so the caller has to check for it. HasFatalFailure
// covers the whole test so far, so a fatal failure in an earlier case also stops here, before
// SetUp.
void HardeningTest::ResetCase() {
  TearDown();
  ASSERT_FALSE(HasFatalFailure()) << "ending the case failed";
  SetUp();
  ASSERT_FALSE(HasFatalFailure()) << "setting up the next case failed";
}

void HardeningTest::TearDown() {
  // Cleared first, so that the base class's teardown does not run into a fault the test armed.
  RtlClearFaults();
  WizardTest::TearDown();
}

std::vector<ArchiveEntry> HardeningTest::BlockFiles(int block) {
  switch (block) {
    case 0:
      return {{"README.TXT", kPayloadDate, std::string(2500, 'r')},
              {"INSTALL.TXT", kPayloadDate, std::string(600, 'i')}};
    case 1:
      return {{"STDIO.H", kPayloadDate, std::string(100, 'h')},
              {"EXAMPLE.C", kPayloadDate, std::string(200, 'c')},
              {"MATH.H", kPayloadDate, std::string(50, 'm')}};
    default:
      return {{"VQ3K.EXE", kPayloadDate, CompilerExecutableBody()}};
  }
}

std::vector<std::string> HardeningTest::PayloadNames() {
  std::vector<std::string> names;
  for (int b = 0; b < kPayloadBlockCount; ++b)
    for (const ArchiveEntry& e : BlockFiles(b)) names.push_back(e.name);
  return names;
}

// Only the first character of letter is used; an empty string makes at(0) throw.
std::string HardeningTest::RecordLine(const std::string& folder, const std::string& letter) {
  std::string entries;
  for (int b = 0; b < kPayloadBlockCount; ++b)
    for (const ArchiveEntry& e : BlockFiles(b))
      entries += EntryTextOf(e.name, e.date, static_cast<uint32_t>(e.body.size()));
  return RecordLineOf("VQ3K LITE 1.6B", folder, entries, letter.at(0));
}

void HardeningTest::EnterFolder(const std::string& folder) {
  ASSERT_EQ(State(), MainScreen);
  Click(Form1->Button3);   // Install
  Type(folder);
  Click(Form1->Button3);   // Next
}

std::string HardeningTest::Install(const std::string& folder) {
  EnterFolder(folder);
  if (State() == AskOverwrite) Click(Form1->Button3);        // Yes
  if (State() == AskRemoveModified) Click(Form1->Button3);   // Yes
  EXPECT_EQ(State(), ConfirmInstall) << LabelText();
  // EXPECT does not stop the walk, so return here rather than click Button3 on a screen where it
  // means something else.
  if (State() != ConfirmInstall) return LabelText();
  Click(Form1->Button3);   // Finish
  return LabelText();
}

void HardeningTest::InstallAndRestart(const std::string& folder) {
  const std::string label = Install(folder);
  ASSERT_EQ(State(), Completed) << label;
  Click(Form1->Button3);   // OK
  ASSERT_TRUE(Form1->Closed());
  Restart();
}

void HardeningTest::InspectRecordOf(const std::string& folder) {
  ASSERT_EQ(State(), MainScreen);
  Click(Form1->Button2);   // Inspect
  for (int guard = 0; guard < 300; ++guard) {
    // The quotes make the match exact at both ends: a search for C:\old passes over a record of
    // C:\old2.
    if (EditText().find("\"" + folder + "\"") != std::string::npos) return;
    ASSERT_TRUE(Form1->Button6->Enabled()) << "no record of " << folder;
    Click(Form1->Button6);
  }
}

std::string HardeningTest::ListFileText() const { return StoredListText(ReadFile(ListPath())); }

void HardeningTest::WriteList(const std::string& text) const {
  WriteFile(ListPath(), ListFileOf(text));
}

std::vector<std::string> HardeningTest::Names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty list instead of an exception.
  // Subfolders are listed by name but not entered.
  for (const fs::directory_entry& e : fs::directory_iterator(folder, error))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string HardeningTest::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void HardeningTest::WriteFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the caller's next step.
  std::ofstream(path, std::ios::binary) << bytes;
}

void HardeningTest::FailEvery(RtlOperation op, const char* pathPart, const char* modePart) {
  ASSERT_TRUE(RtlArmFault({op, 0, pathPart, modePart, RtlFaultEffect::Fail, 0, false}));
}

void HardeningTest::FailNth(RtlOperation op, uint32_t nth, const char* pathPart) {
  ASSERT_TRUE(RtlArmFault({op, nth, pathPart, nullptr, RtlFaultEffect::Fail, 0, false}));
}

// Opening for writing succeeds and the stream fails later. With EXAMPLE.C's 200 bytes, a limit of
// 120 fails inside the file, while 1000 with failClose lets every byte through and fails only the
// close.
void HardeningTest::FillDisk(const char* pathPart, uint32_t writableBytes, bool failClose) {
  ASSERT_TRUE(RtlArmFault({RtlOperation::OpenFile, 0, pathPart, "w",
                           RtlFaultEffect::FailingStream, writableBytes, failClose}));
}
