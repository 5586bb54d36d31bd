// The installer driven by the keyboard alone (the group Keyboard), on the real exe:
// tables of key sequences (Tab, Shift+Tab, Enter, Escape), each followed by the control
// that must have the focus (read through GetGUIThreadInfo, shown and enabled) and the
// screen it must show. Each new screen puts the focus on its main button; a button that
// goes away hands it to its partner arrow or the main button, never to Exit.
// The walks: every help page forwards and back (Escape leaves help), two installations
// with Enter and Tab only (Enter in the folder field presses Next; Tab into the field
// selects its text), then Inspect with << and >> at both ends, Details forwards and
// back, and both uninstalls. Enter held down in help; the focus after a failed
// installation and on the question about modified files; a 247-character folder: its
// completion text inside the window, the inspect box reached by Tab and scrolled by
// End. Screenshots show the default button: Install with the focus, Next while the
// field has it.
#include <string>
#include <vector>

#include "steps.h"

namespace {

using Keyboard = InstallerTest;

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

// Help from the main screen (the focus goes to >>): >> to page 10 (where >> is
// disabled and the focus goes to <<), << back to page 1 (the focus goes to >>), Escape
// leaves help (the focus on Install).
const std::vector<KeyStep> kHelpWalk = {
    {"T", kButton4, kMainButtons, kProduct},
    {"T", kButton1, nullptr, nullptr},
    {"T", kButton3, nullptr, nullptr},
    {"S", kButton1, nullptr, nullptr},
    {"E", kButton3, kHelpFirst, "[1]"},
    {"EEEEEEEE", kButton3, nullptr, "[9]"},
    {"E", kButton2, kHelpLast, "[10]"},
    {"EEEEEEEE", kButton2, nullptr, "[2]"},
    {"E", kButton3, kHelpFirst, "[1]"},
    {"X", kButton3, kMainButtons, kProduct},
};

// An installation with Enter and Tab: Install; Tab twice to the field; Enter there
// presses Next; Finish has the focus, then OK.
const std::vector<KeyStep> kToFolderField = {
    {"E", kButton3, kFolderButtons, kFolderLabel},
    {"TT", kEdit1, nullptr, nullptr},
};
const std::vector<KeyStep> kFromFolderField = {
    {"E", kButton3, kConfirmButtons, kConfirmLabel},
    {"E", kButton3, ".|.|OK+|.|.|.", "Installation is completed"},
};

// The second run: Inspect shows the last record with the focus on Uninstall; << to the
// first and >> back to the last (the focus goes to the other arrow); Details forwards
// and back (likewise); Back; Uninstall and Finish (the focus goes to Back, never
// Exit); the first record likewise; Back: no record is left, Inspect is disabled.
const std::vector<KeyStep> kInspectWalk = {
    {"S", kButton2, kMainButtonsWithRecord, kProduct},
    {"E", kButton3, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", "Installation inspected"},
    {"S", kButton2, nullptr, nullptr},
    {"S", kButton1, nullptr, nullptr},
    {"S", kButton5, nullptr, nullptr},
    {"E", kButton6, "Details+|Back+|Uninstall+|Exit+|<<-|>>+", nullptr},
    {"E", kButton5, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", nullptr},
    {"T", kButton1, nullptr, nullptr},
    {"E", kButton6, ".|Back+|.|Exit+|<<-|>>+", nullptr},
    {"E", kButton5, ".|Back+|.|Exit+|<<+|>>-", nullptr},
    {"E", kButton6, ".|Back+|.|Exit+|<<-|>>+", nullptr},
    {"T", kButton2, nullptr, nullptr},
    {"E", kButton3, "Details+|Back+|Uninstall+|Exit+|<<+|>>-", nullptr},
    {"E", kButton3, ".|Back+|Finish+|Exit+|.|.", kConfirmUninstall},
    {"E", kButton2, "Details-|Back+|Uninstall-|Exit+|<<+|>>-", kRemoved},
    {"S", kButton5, nullptr, nullptr},
    {"E", kButton6, "Details+|Back+|Uninstall+|Exit+|<<-|>>+", "Installation inspected"},
    {"T", kButton1, nullptr, nullptr},
    {"T", kButton2, nullptr, nullptr},
    {"T", kButton3, nullptr, nullptr},
    {"E", kButton3, ".|Back+|Finish+|Exit+|.|.", kConfirmUninstall},
    {"E", kButton2, "Details-|Back+|Uninstall-|Exit+|<<-|>>+", kRemoved},
    {"E", kButton3, kMainButtons, kProduct},
    {"T", kButton4, nullptr, nullptr},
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
  // Tab into the field selected the suggested folder, so typing replaces it.
  const std::string suggested = ControlText(run, kEdit1);
  ExpectWithin(suite, "Tab into the field selects its text", [&](std::string* seen) {
    int start = 0, end = 0;
    EditSelection(run, kEdit1, &start, &end);
    *seen = std::to_string(start) + " to " + std::to_string(end) + " of " + std::to_string(suggested.size());
    return start == 0 && end == static_cast<int>(suggested.size());
  });
  TypeText(run, kEdit1, folder);
  ExpectControlText(suite, run, kEdit1, folder, "the folder typed");
  if (shoot) Shoot(suite, run, "default-button-field");
  if (!Walk(suite, run, kFromFolderField)) {
    Abandon(run);
    return false;
  }
  return EnterCloses(suite, run, kButton3, "Enter on OK");
}

TEST_F(Keyboard, KeyboardOnly) {
  {
    if (!Launch()) return;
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

  if (!Launch()) return;
  if (!Walk(suite, run, kInspectWalk)) return Abandon(run);
  Shoot(suite, run, "after-uninstalls");
  for (const std::string& folder : folders) ExpectPath(suite, folder, false, "the uninstalled folder is gone");
  EnterCloses(suite, run, kButton4, "Enter on Exit");
}

// Posts Enter to the focused button as a held key does; waits until the installer has
// taken every key and shows help page label (or the main screen, when label is null).
bool EnterHeld(Suite& suite, InstallerRun& run, int presses, const std::string& what) {
  HoldKey(run, VK_RETURN, presses);
  if (!Expect(suite, Settle(run), what + ": the installer answers")) return false;
  return Expect(suite, WaitForSingleObject(run.process.hProcess, 0) == WAIT_TIMEOUT, what + ": the installer runs") &&
         ExpectWithin(suite, what + ": still in help, the focus on an arrow", [&](std::string* seen) {
           *seen = FocusPicture(run) + ", Button1 \"" + ControlText(run, kButton1) + "\", Label1 \"" +
                   ControlText(run, kLabel1).substr(0, 20) + "\"";
           const ControlId focus = FocusedControl(run);
           return ControlText(run, kButton1) == "Exit Help" && (focus == kButton2 || focus == kButton3) &&
                  ControlText(run, kLabel1).rfind("[", 0) == 0;
         });
}

// Enter held down from the first help page walks the pages forwards and back and never
// ends the installer; Escape then leaves help.
TEST_F(Keyboard, EnterHeldInHelp) {
  if (!Launch()) return;
  if (!Walk(suite, run, {{"S", kButton1, nullptr, nullptr}, {"E", kButton3, kHelpFirst, "[1]"}})) return Abandon(run);
  for (int presses : {9, 40}) {
    if (!EnterHeld(suite, run, presses, std::to_string(presses) + " presses")) return Abandon(run);
  }
  if (!Walk(suite, run, {{"X", kButton3, kMainButtons, kProduct}})) return Abandon(run);
  CloseWith(suite, run, kButton4);
}

// The focus where Enter is safe: after a failed installation on Back (Finish is gone),
// and on the question whether the modified files may go on No; Enter, Enter there keeps
// the user's edited file, and after the uninstall the focus is on Back.
TEST_F(Keyboard, SafeFocus) {
  // A file where the folder would be: Next takes it, Finish fails.
  const std::string taken = Join(place.root, "taken");
  WriteWhole(taken, "the user's");
  {
    if (!Launch()) return;
    if (!Walk(suite, run, kToFolderField)) return Abandon(run);
    TypeText(run, kEdit1, taken);
    if (!Walk(suite, run, {{"E", kButton3, kConfirmButtons, kConfirmLabel},
                           {"E", kButton2, kFailedButtons, "Installation failed (system error 4)"}}))
      return Abandon(run);
    Shoot(suite, run, "failed-focus-on-back");
    if (!Walk(suite, run, {{"E", kButton3, kFolderButtons, kFolderLabel}})) return Abandon(run);
    CloseWith(suite, run, kButton4);
  }

  const std::string folder = Join(place.root, "VQ3K");
  if (!InstallFresh(suite, place, folder)) return;
  const std::string edited = Join(folder, FirstTextFile(suite).name);
  WriteWhole(edited, "the user's own text");
  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  if (!Walk(suite, run, {{"E", kButton2, ".|No+|Yes+|Exit+|.|.", kModifiedQuestion}})) return Abandon(run);
  Shoot(suite, run, "modified-question-focus-on-no");
  if (!Walk(suite, run, {{"E", kButton3, ".|Back+|Finish+|Exit+|.|.", kConfirmUninstall},
                         {"E", kButton2, nullptr, nullptr}}))
    return Abandon(run);
  std::string bytes;
  Expect(suite, ReadWhole(edited, &bytes) && bytes == "the user's own text", "the edited file is kept");
  CloseWith(suite, run, kButton4);
}

// A 247-character folder (the longest the default payload fits): the completion text
// breaks its lines at the window's margin and stays inside the window; the inspect box
// is reached by Tab and End scrolls it to the folder's end.
TEST_F(Keyboard, LongFolderByKeys) {
  const std::string parent = Join(place.root, "p");
  const std::string folder = parent + "\\" + std::string(247 - parent.size() - 1, 'v');
  {
    if (!Launch()) return;
    if (!InstallInto(suite, run, folder, false) || !Completed(suite, run)) return Abandon(run);
    ExpectCompletion(suite, run, folder);
    ExpectWithin(suite, "the completion text inside the window, within its margins", [&](std::string* seen) {
      const RECT label = ControlBox(run, kLabel1), client = ClientBox(run);
      *seen = "Label1 " + std::to_string(label.left) + "," + std::to_string(label.top) + " to " +
              std::to_string(label.right) + "," + std::to_string(label.bottom) + ", client " +
              std::to_string(client.right) + "x" + std::to_string(client.bottom);
      return label.right <= client.right - label.left && label.bottom <= client.bottom;
    });
    Shoot(suite, run, "completed-247");
    CloseWith(suite, run, kButton3);
  }
  if (!Launch()) return;
  if (!Press(suite, run, kButton2)) return Abandon(run);   // Inspect
  if (!Walk(suite, run, {{"T", kButton4, nullptr, nullptr}, {"T", kEdit1, nullptr, nullptr}})) return Abandon(run);
  HoldKey(run, VK_END, 1);
  ExpectWithin(suite, "End scrolls the inspect box", [&](std::string* seen) {
    const int first = FirstVisibleChar(run, kEdit1);
    *seen = "first visible character " + std::to_string(first);
    return first > 100;
  });
  Shoot(suite, run, "inspect-box-end");
  HoldKey(run, VK_HOME, 1);
  ExpectWithin(suite, "Home scrolls it back", [&](std::string* seen) {
    const int first = FirstVisibleChar(run, kEdit1);
    *seen = "first visible character " + std::to_string(first);
    return first == 0;
  });
  UninstallShown(suite, run);
  ExpectFocus(suite, run, kButton2, "after the uninstall the focus is on Back");
  CloseWith(suite, run, kButton4);
  ExpectPath(suite, folder, false, "the uninstalled folder is gone");
}

}  // namespace
