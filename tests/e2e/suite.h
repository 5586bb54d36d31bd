// The end-to-end suite's frame: what every scenario gets (paths, the product listing),
// how a check reports, and the scenario tables.
//
// Writing a scenario (a function void(Suite&) in a table below):
//   - Start the installer with Start (steps.h): its own folders from MakePlace, an
//     environment of its choosing (EnvironmentOf, or any EnvChange list); the window is
//     found by its caption and its eight controls by their places (installer_window.h).
//   - Act as a user: Press (a click, refused on a hidden or disabled button), TypeText,
//     PressKey, ClickAndGoOn plus WaitForDialog for the Browse dialog.
//   - Check with the Expect functions here. Those that look at the window, the screen or
//     the disk wait for their condition with a deadline (kSettleTimeoutMs of wait.h) and,
//     when it passes, report what they last saw; Expect and ExpectText compare values
//     the scenario already holds. WaitUntil (wait.h) builds a check of its own.
//   - Never pause for a fixed time to let the installer catch up.
//   - A scenario makes everything it needs itself (an installation through the window,
//     files of its own), so that it can run alone and in any order.
//   - Close the window with CloseWith (or Abandon a run that a failed step left open).
//   - A scenario that needs Wine in another locale (its ANSI code page follows the
//     locale of the Wine process, which the installer inherits from the driver) names it
//     in its table entry; run-e2e.sh runs the driver once more under that LANG for it.
#pragma once
#include <string>
#include <vector>

#include "disk.h"
#include "installer_window.h"
#include "wait.h"

struct Suite {
  std::string driverExe;    // Windows path of this driver (for its helper processes)
  std::string setupExe;     // Windows path of vq3k-setup.exe
  std::string workRoot;     // a folder the suite may fill; each scenario takes a subfolder
  std::string shotFolder;   // where the screenshots go (BMP)
  std::string smallDisk;    // a folder on a small file system of its own (48 KB), or empty
  std::vector<ProductFile> product;
  std::string scenario;     // name of the scenario running
  int failures = 0;
  int shots = 0;
};

// Reports a failed check with what was expected; the scenario goes on.
bool Expect(Suite& suite, bool ok, const std::string& what);
bool ExpectText(Suite& suite, const std::string& actual, const std::string& expected, const std::string& what);

// Waits until check holds; on a time-out reports what, with what the check last saw.
bool ExpectWithin(Suite& suite, const std::string& what, const Check& check, DWORD timeoutMs = kSettleTimeoutMs);

// Waits until a control shows the expected text.
bool ExpectControlText(Suite& suite, const InstallerRun& run, ControlId id, const std::string& expected,
                       const std::string& what);

// Waits until the six buttons match a compact picture of the screen: six fields
// separated by '|', one per button from Button1 to Button6; a field is the caption and
// then '+' (enabled) or '-' (disabled), or '.' for a hidden button.
bool ExpectButtons(Suite& suite, const InstallerRun& run, const std::string& picture);

// Waits until Label1 and the text, look and visibility of Edit1 are as given: editText
// null means hidden; editable: writable and a tab stop, else read-only (a tab stop or
// not).
bool ExpectScreen(Suite& suite, const InstallerRun& run, const std::string& label, const char* editText,
                  bool editable);

// Waits until the keyboard focus is on the control.
bool ExpectFocus(Suite& suite, const InstallerRun& run, ControlId id, const std::string& what);

// Waits until the screen shows the colour at a point of the client area.
bool ExpectPixel(Suite& suite, const InstallerRun& run, int x, int y, COLORREF colour, const std::string& what);

// Waits until something exists at path (present) or nothing does.
bool ExpectPath(Suite& suite, const std::string& path, bool present, const std::string& what);

// Saves a screenshot named after the scenario and the screen, once the window has painted.
void Shoot(Suite& suite, HWND window, const std::string& screen);
inline void Shoot(Suite& suite, const InstallerRun& run, const std::string& screen) { Shoot(suite, run.form, screen); }

struct Scenario {
  const char* name;
  void (*run)(Suite& suite);
  const char* lang = nullptr;   // the LANG the driver must run under, or null: any
};
// The scenario tables, one per scenarios file; the driver runs them in this order.
extern const std::vector<Scenario> kScenarios;        // scenarios.cpp: the user's roads
extern const std::vector<Scenario> kFaultScenarios;   // fault_scenarios.cpp: files held or read-only
extern const std::vector<Scenario> kWindowsScenarios; // scenarios_windows.cpp: a scanner, long paths
extern const std::vector<Scenario> kRecordScenarios;  // scenarios_records.cpp: records kept
extern const std::vector<Scenario> kLocaleScenarios;  // scenarios_locales.cpp: other code pages
extern const std::vector<Scenario> kStoppedScenarios; // scenarios_stopped.cpp: killed, disk full
extern const std::vector<Scenario> kKeyboardScenarios; // scenarios_keyboard.cpp: keys alone
extern const std::vector<Scenario> kCraftedScenarios;  // scenarios_crafted.cpp: a list file of others
