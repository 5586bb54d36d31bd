// A fixture that runs the real window (TForm1 through the application object, the
// start-up included) on the headless toolkit, in a private temporary tree: TEMP, TMP
// and ProgramFiles point into it and the current folder is inside it. Helpers click,
// type and describe the buttons in one line for tables of expected screens.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/vcl_headless.h"
#include "ui/installer_state.h"
#include "ui/basis.h"

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates Form1 as the program entry does; its FormCreate runs the start-up.
  void StartWindow();

  // A new run of the program on the same disk (the window of the last run is gone).
  void Restart();

  // Clicks that must be accepted (visible, enabled) or refused.
  void Click(TButton* button);
  void ClickRefused(TButton* button);
  void Type(const std::string& text);

  // The six buttons as "Caption|Caption(off)|-|..." ("-" hidden, "(off)" disabled).
  std::string Buttons() const;
  std::string LabelText() const { return Form1->Label1->Caption().c_str(); }
  std::string EditText() const { return Form1->Edit1->Text().c_str(); }
  bool EditVisible() const { return Form1->Edit1->Visible(); }
  // Read-only, and a tab stop only where the box is to be reached by keys (reachable).
  bool EditLooksReadOnly(bool reachable = false) const;
  bool EditLooksEditable() const;
  int32_t State() const { return installerState.wizardState; }

  // The blocks the runs install instead of the embedded ones, when set (kPayloadBlockCount
  // of them): StartWindow puts them in place after the start-up.
  const PayloadBlockRef* payload_ = nullptr;
  // With payload_: the length of its longest file name (0: the embedded payload's figure).
  uint32_t payloadLongestName_ = 0;

  // An installation folder of the test's tree, in the drive form the installer takes
  // (MakeTestDrive, support/scratch_folder.h).
  static std::string Folder(const std::string& name) { return "C:/" + name; }

  // Paths inside the private tree.
  std::string root_;        // the tree
  std::string tempFolder_;  // TEMP and TMP
  std::string programFiles_;
  std::string workFolder_;  // the current folder

 private:
  std::string savedCwd_;
  struct SavedVariable {
    const char* name;
    bool set;
    std::string value;
  };
  SavedVariable saved_[4] = {{"TEMP", false, {}},
                             {"TMP", false, {}},
                             {"ProgramFiles", false, {}},
                             {"LOCALAPPDATA", false, {}}};
};
