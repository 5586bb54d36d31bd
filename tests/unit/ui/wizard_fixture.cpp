// The wizard fixture's set-up, tear-down and helpers.
#include "codec/fatal_stop.h"
#include "support/reset_state.h"
#include "support/scratch_folder.h"
#include "ui/wizard_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "state/arena.h"
#include "ui/startup.h"

namespace fs = std::filesystem;

// Gives each wizard test surroundings of its own: SetUp builds a scratch tree, points the
// environment and current folder into it, then resets the installer state, arenas and headless
// toolkit. No window exists until StartWindow creates Form1, which the click, typing and
// description helpers then use. Restart drops the window and resets memory but leaves the disk
// alone, so the next window finds what the last run saved. TearDown restores the environment and
// folder and deletes the tree.
void WizardTest::SetUp() {
  root_ = NewScratchFolder("ui");
  ASSERT_FALSE(root_.empty());
  tempFolder_ = root_ + "/temp";
  workFolder_ = root_ + "/work";
  // Relative to the current folder, which holds the test's drive (MakeTestDrive).
  programFiles_ = std::string(kTestDrive) + "pf";
  fs::create_directories(tempFolder_);
  fs::create_directories(workFolder_);

  // Runs before the setenv calls below. The set flag tells an unset variable from an empty one, so
  // TearDown knows which to remove and which to restore.
  for (SavedVariable& v : saved_) {
    const char* value = getenv(v.name);
    v.set = value != nullptr;
    v.value = value ? value : "";
  }
  setenv("TEMP", tempFolder_.c_str(), 1);
  setenv("TMP", tempFolder_.c_str(), 1);
  setenv("ProgramFiles", programFiles_.c_str(), 1);
  setenv("LOCALAPPDATA", "C:/local", 1);   // on the test drive

  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  savedCwd_ = cwd;
  // Comes before the folders below, since programFiles_ is relative and would otherwise be created
  // outside the tree.
  ASSERT_EQ(chdir(workFolder_.c_str()), 0);
  MakeTestDrive();
  fs::create_directories(programFiles_);

  ResetInstallerState();
  ResetArenas();
  HeadlessReset();
}

void WizardTest::TearDown() {
  Application->DestroyForms();
  Form1 = nullptr;
  // The start-up registered the installer's message box with the codec's fatal stop;
  // the tests after this one expect its silent default.
  SetFatalStopHandler(nullptr);
  for (const SavedVariable& v : saved_) {
    if (v.set)
      setenv(v.name, v.value.c_str(), 1);
    else
      unsetenv(v.name);
  }
  // Empty if SetUp stopped before reading the current folder; googletest still runs TearDown then.
  if (!savedCwd_.empty()) {
    EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
  }
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void WizardTest::StartWindow() {
  Application->Initialize();
  Application->CreateForm(Form1);
  if (payload_) installerState.payload = payload_;
  if (payload_ && payloadLongestName_) installerState.payloadLongestName = payloadLongestName_;
}

void WizardTest::Restart() {
  Application->DestroyForms();
  Form1 = nullptr;
  ResetInstallerState();
  ResetArenas();
  HeadlessReset();
  StartWindow();
}

// A failed ASSERT returns from this helper only; the calling test goes on.
void WizardTest::Click(TButton* button) {
  ASSERT_TRUE(HeadlessClick(button)) << button->Name() << " '" << button->Caption()
                                     << "' cannot be clicked";
}

void WizardTest::ClickRefused(TButton* button) {
  EXPECT_FALSE(HeadlessClick(button)) << button->Name() << " '" << button->Caption()
                                      << "' should not react";
}

void WizardTest::Type(const std::string& text) {
  ASSERT_TRUE(HeadlessType(Form1->Edit1, text)) << "Edit1 refused typing";
}

std::string WizardTest::Buttons() const {
  const TButton* buttons[] = {Form1->Button1, Form1->Button2, Form1->Button3,
                              Form1->Button4, Form1->Button5, Form1->Button6};
  std::string line;
  for (const TButton* button : buttons) {
    if (!line.empty()) line += "|";
    // Hidden wins over disabled: a button that is both gives "-", never "(off)".
    if (!button->Visible()) {
      line += "-";
      continue;
    }
    line += button->Caption();
    if (!button->Enabled()) line += "(off)";
  }
  return line;
}

// With reachable false, a box that is still a tab stop fails the check.
bool WizardTest::EditLooksReadOnly(bool reachable) const {
  const TControlModel& m = Form1->Edit1->Model();
  return m.visible && m.readOnly && m.tabStop == reachable && m.color == clBtnFace;
}

bool WizardTest::EditLooksEditable() const {
  const TControlModel& m = Form1->Edit1->Model();
  return m.visible && !m.readOnly && m.tabStop && m.color == clWindow;
}
