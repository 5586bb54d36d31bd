// The end-to-end suite's frame: what every scenario gets (the run's paths, the product
// listing), how a check reports, and the fixture every scenario is a GoogleTest test on.
//
// Writing a scenario (a TEST_F, or a TEST_P for a table of cases, on InstallerTest; the
// test suite's name is the group that --gtest_filter picks, e.g. Roads.*):
//   - The fixture gives each test a place of its own under the run's work folder
//     (`place`: its temporary folder, TEMP and TMP, where the list file lies, and its
//     current folder), emptied first, and an installer run (`run`). Launch() starts the
//     installer there with TEMP and TMP set to the place; Start (steps.h) takes any
//     environment (EnvChange list) or another place (OtherPlace). The window is found by
//     its caption and its eight controls by their places (installer_window.h).
//   - Act as a user: Press (a click, refused on a hidden or disabled button), TypeText,
//     PressKey, ClickAndGoOn plus WaitForDialog for the Browse dialog.
//   - Check with the Expect functions here: a failed check is a GoogleTest failure with
//     what was expected, and the scenario goes on. Those that look at the window, the
//     screen or the disk wait for their condition with a deadline (kSettleTimeoutMs of
//     wait.h) and, when it passes, report what they last saw; Expect and ExpectText
//     compare values the scenario already holds. WaitUntil (wait.h) builds a check of
//     its own.
//   - Never pause for a fixed time to let the installer catch up.
//   - A scenario makes everything it needs itself (an installation through the window,
//     files of its own), so that it can run alone and in any order.
//   - Close the window with CloseWith; a run that a failed step left open is ended by
//     the fixture (or by Abandon, for runs of the scenario's own).
//   - A scenario that needs Wine in another locale (its ANSI code page follows the
//     locale of the Wine process, which the installer inherits from the driver) goes in
//     the group of that locale; run-e2e.sh runs that group in a driver started under its
//     LANG.
#pragma once
#include <gtest/gtest.h>

#include <source_location>
#include <string>
#include <vector>

#include "disk.h"
#include "installer_window.h"
#include "product_listing.h"
#include "wait.h"

// The run: set up once by the driver's main from its arguments, shared by every test.
struct Suite {
  std::string driverExe;    // Windows path of this driver (for its helper processes)
  std::string setupExe;     // Windows path of vq3k-setup.exe
  std::string workRoot;     // a folder the suite may fill; each test takes a subfolder
  std::string shotFolder;   // where the screenshots go (BMP)
  std::string smallDisk;    // a folder on a small file system of its own (48 KB), or empty
  std::vector<ProductFile> product;
  std::string scenario;     // the running test's name, as a file name (Group.Test)
  int shots = 0;            // screenshots the running test has taken
};

// The run's one Suite.
Suite& TheSuite();

// Where a check stands in the scenario or step that calls it, for its report.
using Where = std::source_location;

// Reports a failed check with what was expected; the scenario goes on.
bool Expect(Suite& suite, bool ok, const std::string& what, Where where = Where::current());
bool ExpectText(Suite& suite, const std::string& actual, const std::string& expected, const std::string& what,
                Where where = Where::current());

// Waits until check holds; on a time-out reports what, with what the check last saw.
bool ExpectWithin(Suite& suite, const std::string& what, const Check& check, DWORD timeoutMs = kSettleTimeoutMs,
                  Where where = Where::current());

// Waits until a control shows the expected text.
bool ExpectControlText(Suite& suite, const InstallerRun& run, ControlId id, const std::string& expected,
                       const std::string& what, Where where = Where::current());

// Waits until the six buttons match a compact picture of the screen: six fields
// separated by '|', one per button from Button1 to Button6; a field is the caption and
// then '+' (enabled) or '-' (disabled), or '.' for a hidden button.
bool ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture, Where where = Where::current());

// Waits until Label1 and the text, look and visibility of Edit1 are as given: editText
// null means hidden; editable: writable and a tab stop, else read-only (a tab stop or
// not).
bool ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable, Where where = Where::current());

// Waits until the keyboard focus is on the control.
bool ExpectFocus(Suite& suite, const InstallerRun& run, ControlId id, const std::string& what,
                 Where where = Where::current());

// Waits until the screen shows the colour at a point of the client area.
bool ExpectPixel(Suite& suite, const InstallerRun& run, int x, int y, COLORREF colour, const std::string& what,
                 Where where = Where::current());

// Waits until something exists at path (present) or nothing does.
bool ExpectPath(Suite& suite, const std::string& path, bool present, const std::string& what,
                Where where = Where::current());

// Saves a screenshot named after the test and the screen, once the window has painted.
void Shoot(Suite& suite, HWND window, const std::string& screen);
inline void Shoot(Suite& suite, const InstallerRun& run, const std::string& screen) { Shoot(suite, run.form, screen); }

// The folders of one scenario: its own temporary folder (TEMP and TMP, where the list
// file lies) and current folder, under its root.
struct Place {
  std::string root, temp, current;
};

// Empties the folder root and makes the place's folders in it.
Place MakePlace(const std::string& root);

// The fixture of every scenario. SetUp names the test's place after the test
// (WORK_FOLDER\Group.Test) and empties it; TearDown ends the installer if a failed step
// left it running and removes the test's places when the test passed (a failed test's
// stay for a look; VQ3K_E2E_KEEP_WORK=1 keeps every test's).
class InstallerTest : public ::testing::Test {
 protected:
  InstallerTest();
  void SetUp() override;
  void TearDown() override;

  // Starts the installer in place with TEMP and TMP set to its temporary folder.
  bool Launch();
  // Another place of the test's own, beside its first (WORK_FOLDER\Group.Test-suffix),
  // emptied; removed with the test's.
  Place OtherPlace(const std::string& suffix);

  Suite& suite;
  Place place;
  InstallerRun run;

 private:
  std::vector<std::string> roots_;   // the places made, for TearDown
};

// The fixture of a table of cases: InstallerTest with the case as its parameter.
template <typename Case>
class InstallerCaseTest : public InstallerTest, public ::testing::WithParamInterface<Case> {};

// A table's case names for INSTANTIATE_TEST_SUITE_P: each case's `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};
