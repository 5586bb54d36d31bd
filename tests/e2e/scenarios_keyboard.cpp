// The installer driven by the keyboard alone, on the real exe: tables of key sequences
// (Tab, Shift+Tab, Enter, Escape), each followed by the control that must have the
// focus (read through GetGUIThreadInfo, shown and enabled) and the screen it must show.
// The walks: every help page forwards and back (Escape leaves help), two installations
// with Enter and Tab only (Enter in the folder field presses Next), then Inspect with
// << and >> at both ends, Details forwards and back, and both uninstalls. Screenshots
// show the default button: Install with the focus, Next while the field has it.
#include <string>
#include <vector>

#include "steps.h"

namespace {

// One step: keys ('T' Tab, 'S' Shift+Tab, 'E' Enter, 'X' Escape; a Shift+Tab stands
// alone in its step), then the control with the focus, the six buttons as ExpectButtons
// pictures them (or null: not checked), and the start of Label1 (or null).
struct KeyStep {
  const char* keys;
  ControlId focus;
  const char* buttons;
  const char* label;
};

// The focused control as the installer's thread has it, and whether it can be used.
std::string FocusPicture(const InstallerRun& run) {
  const ControlId focus = FocusedControl(run);
  if (focus == kControlCount) return "no control";
  return std::string(ControlName(focus)) + (IsShown(run, focus) ? " shown" : " hidden") +
         (IsEnabled(run, focus) ? " enabled" : " disabled");
}

// Posts the keys to the focused control as real key presses would arrive; Shift (for a
// Shift+Tab) is held in the installer thread's key state until the step's focus shows.
bool RunStep(Suite& suite, InstallerRun& run, const KeyStep& step) {
  const std::string keys = step.keys;
  const bool shift = keys == "S";
  const DWORD self = GetCurrentThreadId();
  BYTE state[256];
  if (shift) {
    AttachThreadInput(self, run.process.dwThreadId, TRUE);
    GetKeyboardState(state);
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
  }
  for (char key : keys) {
    const WORD vk = key == 'E' ? VK_RETURN : key == 'X' ? VK_ESCAPE : VK_TAB;
    const ControlId focus = FocusedControl(run);
    HWND target = focus < kControlCount ? run.controls[focus] : run.form;
    PostMessageA(target, WM_KEYDOWN, vk, 1);
    PostMessageA(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
  }
  const std::string what = std::string("after keys ") + step.keys + ": the focus";
  const std::string expected = std::string(ControlName(step.focus)) + " shown enabled";
  bool ok = ExpectWithin(suite, what, [&](std::string* seen) {
    const std::string focus = FocusPicture(run);
    *seen = focus + " (Label1 \"" + ControlText(run, kLabel1).substr(0, 40) + "\")";
    return focus == expected;
  });
  if (shift) {
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
    AttachThreadInput(self, run.process.dwThreadId, FALSE);
  }
  if (step.buttons) ok = ExpectButtons(suite, run, step.buttons) && ok;
  if (step.label)
    ok = ExpectWithin(suite, std::string("after keys ") + step.keys + ": Label1 begins \"" + step.label + "\"",
                      [&](std::string* seen) {
                        *seen = ControlText(run, kLabel1);
                        return seen->compare(0, std::string(step.label).size(), step.label) == 0;
                      }) && ok;
  return ok;
}

// Enter on the focused button that closes the window; its exit status 0 awaited.
bool EnterCloses(Suite& suite, InstallerRun& run, ControlId focus, const std::string& what) {
  ExpectFocus(suite, run, focus, what + ": the focus before Enter");
  PostMessageA(run.controls[focus], WM_KEYDOWN, VK_RETURN, 1);
  PostMessageA(run.controls[focus], WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
  return Expect(suite, WaitForExit(run, kExitTimeoutMs) == 0, what + " closes the window with status 0");
}

bool Walk(Suite& suite, InstallerRun& run, const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps)
    if (!RunStep(suite, run, step)) return false;
  return true;
}

constexpr char kHelpFirst[] = "Exit Help+|<<-|>>+|Exit+|.|.";
constexpr char kHelpLast[] = "Exit Help+|<<+|>>-|Exit+|.|.";

// Help from the main screen: >> to page 10 (where >> is disabled and the focus goes on
// to Exit), << back to page 1 (the focus goes on to >>), Escape leaves help.
const std::vector<KeyStep> kHelpWalk = {
    {"T", kButton4, kMainButtons, kProduct},
    {"T", kButton1, nullptr, nullptr},
    {"T", kButton3, nullptr, nullptr},
    {"S", kButton1, nullptr, nullptr},
    {"E", kButton1, kHelpFirst, "[1]"},
    {"T", kButton3, nullptr, nullptr},
    {"EEEEEEEE", kButton3, nullptr, "[9]"},
    {"E", kButton4, kHelpLast, "[10]"},
    {"S", kButton2, nullptr, nullptr},
    {"EEEEEEEE", kButton2, nullptr, "[2]"},
    {"E", kButton3, kHelpFirst, "[1]"},
    {"X", kButton3, kMainButtons, kProduct},
};

// An installation with Enter and Tab: Install; Tab twice to the field; Enter there
// presses Next; Finish; the focus comes back on OK.
const std::vector<KeyStep> kToFolderField = {
    {"E", kButton3, kFolderButtons, kFolderLabel},
    {"TT", kEdit1, nullptr, nullptr},
};
const std::vector<KeyStep> kFromFolderField = {
    {"E", kEdit1, kConfirmButtons, kConfirmLabel},
    {"E", kButton3, ".|.|OK+|.|.|.", "Installation is completed"},
};

// The second run: Inspect shows the last record; << to the first and >> back to the
// last (the focus goes on from the disabled arrow); Details forwards and back; Back;
// Uninstall and Finish (the focus goes on to Exit); the first record likewise.
const std::vector<KeyStep> kInspectWalk = {
    {"S", kButton2, kMainButtonsWithRecord, kProduct},
    {"E", kButton2, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", "Installation inspected"},
    {"S", kButton1, nullptr, nullptr},
    {"S", kButton5, nullptr, nullptr},
    {"E", kButton6, "Details+|Back+|Uninstall+|Exit+|<<-|>>+", nullptr},
    {"E", kButton1, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", nullptr},
    {"E", kButton2, ".|Back+|.|Exit+|<<-|>>+", nullptr},
    {"S", kButton6, nullptr, nullptr},
    {"E", kButton2, ".|Back+|.|Exit+|<<+|>>-", nullptr},
    {"S", kButton5, nullptr, nullptr},
    {"E", kButton6, ".|Back+|.|Exit+|<<-|>>+", nullptr},
    {"T", kButton2, nullptr, nullptr},
    {"E", kButton2, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", nullptr},
    {"T", kButton3, nullptr, nullptr},
    {"E", kButton3, ".|Back+|Finish+|Exit+|.|.", kConfirmUninstall},
    {"E", kButton4, "Details-|Back+|Uninstall-|Exit+|<<+|>>-", kRemoved},
    {"S", kButton2, nullptr, nullptr},
    {"S", kButton5, nullptr, nullptr},
    {"E", kButton6, "Details+|Back+|Uninstall+|Exit+|<<-|>>+", "Installation inspected"},
    {"T", kButton1, nullptr, nullptr},
    {"T", kButton2, nullptr, nullptr},
    {"T", kButton3, nullptr, nullptr},
    {"E", kButton3, ".|Back+|Finish+|Exit+|.|.", kConfirmUninstall},
    {"E", kButton4, "Details-|Back+|Uninstall-|Exit+|<<-|>>+", kRemoved},
};

// An installation into folder by keys alone; the window closes with Enter on OK.
bool InstallByKeys(Suite& suite, const Place& place, const std::string& folder, bool shoot) {
  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return false;
  ExpectFocus(suite, run, kButton3, "Install has the focus first");
  if (shoot) Shoot(suite, run, "default-button-focused");
  if (!Walk(suite, run, kToFolderField)) {
    Abandon(run);
    return false;
  }
  TypeText(run, kEdit1, folder);
  ExpectControlText(suite, run, kEdit1, folder, "the folder typed");
  if (shoot) Shoot(suite, run, "default-button-field");
  if (!Walk(suite, run, kFromFolderField)) {
    Abandon(run);
    return false;
  }
  return EnterCloses(suite, run, kButton3, "Enter on OK");
}

void KeyboardOnly(Suite& suite) {
  const Place place = MakePlace(suite, "keyboard");
  {
    InstallerRun run;
    if (!Start(suite, run, place, EnvironmentOf(place))) return;
    ExpectFocus(suite, run, kButton3, "Install has the focus first");
    if (!Walk(suite, run, kHelpWalk)) return Abandon(run);
    if (!CloseWith(suite, run, kButton4)) return;
  }

  // Two installations, each then missing its first and last text file, so that both
  // records have two files to show in Details.
  std::vector<std::string> folders = {Join(place.root, "keys1"), Join(place.root, "keys2")};
  for (size_t i = 0; i < folders.size(); ++i) {
    if (!InstallByKeys(suite, place, folders[i], i == 0)) return;
    ExpectInstalledFiles(suite, folders[i]);
    DeleteFileA(Join(folders[i], FirstTextFile(suite).name).c_str());
    DeleteFileA(Join(folders[i], LastTextFile(suite).name).c_str());
  }

  InstallerRun run;
  if (!Start(suite, run, place, EnvironmentOf(place))) return;
  if (!Walk(suite, run, kInspectWalk)) return Abandon(run);
  for (const std::string& folder : folders) ExpectPath(suite, folder, false, "the uninstalled folder is gone");
  EnterCloses(suite, run, kButton4, "Enter on Exit");
}

}  // namespace

const std::vector<Scenario> kKeyboardScenarios = {
    {"keyboard", KeyboardOnly},
};
