// Driving the installer's window from another process. Texts are read with WM_GETTEXT
// (GetWindowText does not ask a window of another process), clicks are BM_CLICK sent to
// the real button, typing is WM_CHAR sent to the real edit box, so that the read-only
// state and the length limit act as they do for a user.
#include "installer_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>

#include "disk.h"
#include "process_start.h"

namespace {

// Compared without regard to case, as window class names are in Windows. The caption below must
// match exactly.
const char kFormClass[] = "VQ3KForm";
const char kCaption[] = "VQ3K Installation";
// Also limits how long AcceptDialog waits for a dialog to close.
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kMessageTimeoutMs = 120000;   // an installation runs inside one click

// Where each control sits in the client area, as designed; a size of 0 means sized to
// its text.
struct ControlPlace {
  // Used in the messages about a control that is missing, has the wrong size or cannot be clicked.
  const char* name;
  const char* className;
  // Client coordinates in pixels, compared exactly: a control one pixel off counts as not found.
  int left, top, width, height;
};

// Indexed by ControlId, so the rows must stand in the order of that enumeration. Only Label1 has
// size 0, which exempts it from the size check.
const ControlPlace kPlaces[kControlCount] = {
    {"Label1", "Static", 32, 208, 0, 0},     {"Edit1", "Edit", 32, 248, 469, 26},
    {"Button1", "Button", 36, 308, 105, 57}, {"Button2", "Button", 232, 308, 105, 57},
    {"Button3", "Button", 376, 308, 105, 57}, {"Button4", "Button", 556, 308, 105, 57},
    {"Button5", "Button", 516, 240, 89, 41},  {"Button6", "Button", 612, 240, 89, 41},
};

// Asks for the length first, then for the text into a buffer with room for the closing zero: "abc"
// gives length 3, a buffer of 4 and a result cut to 3. An empty result can also mean that the
// window did not answer in time.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &length))
    return std::string();
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL,
                      kMessageTimeoutMs, &got);
  // The text may change between the two messages, and the reported length may exceed what is
  // copied, so the smaller count decides.
  text.resize(std::min<size_t>(got, length));
  return text;
}

// A window that is gone leaves the zeroed buffer untouched and yields an empty text, which matches
// no class searched for here.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// Carries the criteria into the EnumWindows callback and the first match back out.
struct TopLevelSearch {
  DWORD processId;
  const char* className;   // or null: any class
  const char* title;       // or null: any title
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM lParam) {
  TopLevelSearch* search = reinterpret_cast<TopLevelSearch*>(lParam);
  // The process is tested before the title on purpose: reading a title sends a message, and a hung
  // window of some other program could hold up the search for the whole message timeout.
  if (ProcessOf(window) != search->processId || !IsWindowVisible(window)) return TRUE;
  if (search->className && _stricmp(ClassOf(window).c_str(), search->className) != 0) return TRUE;
  if (search->title && TextOf(window) != search->title) return TRUE;
  search->found = window;
  // FALSE ends the enumeration, so the first match is the one returned.
  return FALSE;
}

HWND FindTopLevel(DWORD processId, const char* className, const char* title) {
  TopLevelSearch search{processId, className, title, nullptr};
  EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct ChildList {
  HWND parent;
  std::vector<HWND> children;
};

// EnumChildWindows also walks the children of children. A null parent in the list accepts them
// all; otherwise only windows directly below that parent are kept.
BOOL CALLBACK CollectChild(HWND window, LPARAM lParam) {
  ChildList* list = reinterpret_cast<ChildList*>(lParam);
  if (!list->parent || GetParent(window) == list->parent) list->children.push_back(window);
  return TRUE;
}

std::vector<HWND> ChildrenOf(HWND parent, bool directOnly) {
  ChildList list{directOnly ? parent : nullptr, {}};
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&list));
  return list.children;
}

// Maps the two corners of the screen rectangle in one call (the 2 counts points), so the result
// can be compared with the designed client coordinates.
RECT ClientRectOf(HWND child, HWND parent) {
  RECT box;
  GetWindowRect(child, &box);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// Finds the eight controls by class and corner; checks the designed sizes.
bool FindControls(InstallerRun& run) {
  const std::vector<HWND> children = ChildrenOf(run.form, true);
  for (int id = 0; id < kControlCount; ++id) {
    const ControlPlace& place = kPlaces[id];
    // Cleared first, so that a control that has moved or vanished does not keep the handle of an
    // earlier check.
    run.controls[id] = nullptr;
    for (HWND child : children) {
      const RECT box = ClientRectOf(child, run.form);
      if (_stricmp(ClassOf(child).c_str(), place.className) == 0 && box.left == place.left &&
          box.top == place.top) {
        run.controls[id] = child;
        // The corner has identified the control; a wrong size is then reported as such and not as
        // a missing control. A Button1 of 100x57 at 36,308 gives "Button1 is 100x57, designed
        // 105x57".
        if (place.width && (box.right - box.left != place.width || box.bottom - box.top != place.height)) {
          char message[160];
          snprintf(message, sizeof message, "%s is %ldx%ld, designed %dx%d", place.name,
                   box.right - box.left, box.bottom - box.top, place.width, place.height);
          run.problem = message;
          return false;
        }
      }
    }
    if (!run.controls[id]) {
      run.problem = std::string("no ") + place.name + " at its place";
      return false;
    }
  }
  return true;
}

// The driver's environment with the changes applied, as a Unicode CreateProcess block:
// sorted, each entry NAME=value and a zero, the block ended by one more zero.
std::wstring EnvironmentBlock(const std::vector<EnvChange>& changes) {
  auto upper = [](std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(towupper(c));
    return text;
  };
  // The upper-case key makes names match without regard to case, so a change to "Temp" replaces an
  // inherited "TEMP". The map's order also supplies the sorting the block needs.
  std::map<std::wstring, std::wstring> entries;   // upper-case name -> "Name=value"
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
    // The search starts one character in, so "=C:=C:\" gets the key "=C:" and is handed on whole.
    const wchar_t* equals = wcschr(entry + 1, L'=');   // entries like "=C:=C:\" start with '='
    if (!equals) continue;
    entries[upper(std::wstring(entry, equals))] = entry;
  }
  FreeEnvironmentStringsW(block);
  for (const EnvChange& change : changes) {
    const std::wstring name = Widen(change.name);
    // A non-empty wide value takes precedence over the ANSI one. A change that is set with both
    // values empty leaves "NAME=" in the block; one that is not set removes the variable.
    if (change.set)
      entries[upper(name)] = name + L"=" + (change.wideValue.empty() ? Widen(change.value) : change.wideValue);
    else
      entries.erase(upper(name));
  }
  std::wstring result;
  // The zero must be appended as a character: it separates the entries, and the final one below
  // ends the list.
  for (const auto& entry : entries) result += entry.second + L'\0';
  result += L'\0';
  return result;
}

// Returns false so that a check can record the problem and fail in one statement.
bool Refuse(InstallerRun& run, ControlId id, const char* why) {
  run.problem = std::string(ControlName(id)) + " " + why;
  return false;
}

// A message reaches a hidden or disabled button as readily as a usable one, so what would stop a
// user's mouse is checked here before either kind of click.
bool CanClick(InstallerRun& run, ControlId id) {
  if (!run.controls[id] || !IsWindow(run.controls[id])) return Refuse(run, id, "is gone");
  if (!IsWindowVisible(run.controls[id])) return Refuse(run, id, "is hidden");
  if (!IsWindowEnabled(run.controls[id])) return Refuse(run, id, "is disabled");
  return true;
}

}  // namespace

// FocusedControl returns kControlCount when no control has the focus; that value is named "none"
// here.
const char* ControlName(ControlId id) { return id < kControlCount ? kPlaces[id].name : "none"; }

// Starts the program and waits for its captioned window, then locates the controls. When it fails
// after the process was started, the process stays recorded in run, and the caller must still end
// it with Abandon or WaitForExit.
bool StartInstaller(InstallerRun& run, const std::string& exePath, const std::string& currentFolder,
                    const std::vector<EnvChange>& changes) {
  run = InstallerRun{};
  ProcessStart start;
  start.exePath = Widen(exePath);
  start.commandLine = L"\"" + start.exePath + L"\"";
  start.currentFolder = Widen(currentFolder);
  start.environment = EnvironmentBlock(changes);
  if (!StartProcess(start, &run.process, &run.problem)) return false;
  std::string seen;
  const bool shown = WaitUntil(
      kStartTimeoutMs,
      [&](std::string* now) {
        // An installer that has ended will show no window, so the wait stops at once instead of
        // running out its minute. The missing form then turns this into a failure below.
        if (WaitForSingleObject(run.process.hProcess, 0) == WAIT_OBJECT_0) {
          *now = "the installer ended before its window showed";
          return true;
        }
        // Searched by class alone, so that a form whose caption is not yet right is named in the
        // failure message while the wait goes on.
        run.form = FindTopLevel(run.process.dwProcessId, kFormClass, nullptr);
        *now = run.form ? "a window captioned \"" + TextOf(run.form) + "\"" : "no window";
        return run.form && TextOf(run.form) == kCaption;
      },
      &seen);
  if (!shown || !run.form) {
    run.problem = "no installer window within the time; last saw " + seen;
    return false;
  }
  return FindControls(run);
}

bool ControlsInPlace(InstallerRun& run) { return FindControls(run); }

std::string WindowCaption(const InstallerRun& run) { return TextOf(run.form); }
std::string ControlText(const InstallerRun& run, ControlId id) { return TextOf(run.controls[id]); }
bool IsShown(const InstallerRun& run, ControlId id) { return IsWindowVisible(run.controls[id]) != FALSE; }
bool IsEnabled(const InstallerRun& run, ControlId id) { return IsWindowEnabled(run.controls[id]) != FALSE; }

// Style bits can be read from another process without a message, so this answers even while the
// installer is busy.
bool IsReadOnly(const InstallerRun& run, ControlId id) {
  return (GetWindowLongPtrA(run.controls[id], GWL_STYLE) & ES_READONLY) != 0;
}

bool HasTabStop(const InstallerRun& run, ControlId id) {
  return (GetWindowLongPtrA(run.controls[id], GWL_STYLE) & WS_TABSTOP) != 0;
}

// Asks about the installer's first thread. Gives kControlCount when the query fails or the focus
// is on something other than the eight controls.
ControlId FocusedControl(const InstallerRun& run) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(run.process.dwThreadId, &info)) return kControlCount;
  for (int id = 0; id < kControlCount; ++id)
    if (run.controls[id] == info.hwndFocus) return static_cast<ControlId>(id);
  return kControlCount;
}

SIZE LabelSize(const InstallerRun& run) {
  const RECT box = ClientRectOf(run.controls[kLabel1], run.form);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

RECT ControlBox(const InstallerRun& run, ControlId id) { return ClientRectOf(run.controls[id], run.form); }

RECT ClientBox(const InstallerRun& run) {
  RECT box{};
  GetClientRect(run.form, &box);
  return box;
}

// With no pointers passed, the edit box packs both positions into the result, start in the low 16
// bits and end in the high 16: 0x00050002 means 2 to 5. Both are 0 when the box does not answer.
void EditSelection(const InstallerRun& run, ControlId id, int* start, int* end) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(run.controls[id], EM_GETSEL, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &result);
  *start = LOWORD(result);
  *end = HIWORD(result);
}

// For a single-line edit box this message gives the index of the first visible character, not a
// line number.
int FirstVisibleChar(const InstallerRun& run, ControlId id) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(run.controls[id], EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &result);
  return static_cast<int>(result);
}

// Read from the screen, so a window lying over the installer would give its own colour.
COLORREF ClientPixel(const InstallerRun& run, int x, int y) {
  POINT point{x, y};
  ClientToScreen(run.form, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return color;
}

// Returns only after the installer has handled the click with all the work it starts. A click that
// opens a modal dialog would therefore block here; ClickAndGoOn is for those.
bool Click(InstallerRun& run, ControlId id) {
  if (!CanClick(run, id)) return false;
  DWORD_PTR result = 0;
  // A click may close the installer and destroy the button before the send returns. A failed send
  // is an error only while the button still exists.
  if (!SendMessageTimeoutA(run.controls[id], BM_CLICK, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &result) &&
      IsWindow(run.controls[id])) {
    run.problem = std::string(ControlName(id)) + " click not handled in time";
    return false;
  }
  return true;
}

// Posts the click and returns at once; true says only that the button could be clicked, not that
// the click was handled.
bool ClickAndGoOn(InstallerRun& run, ControlId id) {
  if (!CanClick(run, id)) return false;
  PostMessageA(run.controls[id], BM_CLICK, 0, 0);
  return true;
}

// Replaces the old content: everything is selected, and the first character typed overwrites the
// selection. With no character to do that, a backspace deletes it.
void TypeText(InstallerRun& run, ControlId id, const std::string& text) {
  DWORD_PTR result = 0;
  HWND box = run.controls[id];
  SendMessageTimeoutA(box, EM_SETSEL, 0, -1, SMTO_NORMAL, kMessageTimeoutMs, &result);
  if (text.empty()) SendMessageTimeoutA(box, WM_CHAR, VK_BACK, 1, SMTO_NORMAL, kMessageTimeoutMs, &result);
  // The cast below keeps bytes from 0x80 up positive: as a signed char, 0xE9 would be sent as a
  // sign-extended value and not as the character code.
  for (char c : text)
    SendMessageTimeoutA(box, WM_CHAR, static_cast<unsigned char>(c), 1, SMTO_NORMAL, kMessageTimeoutMs, &result);
}

// Sets the text in one message, past the read-only state and the typing limit that TypeText is
// subject to.
void SetTextWide(InstallerRun& run, ControlId id, const std::wstring& text) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(run.controls[id], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                      kMessageTimeoutMs, &result);
}

void PressKey(InstallerRun& run, WORD virtualKey, bool shift) {
  // The installer's message loop gives Tab its meaning; the key goes to its queue as a
  // real key press would, aimed at the focused control. The Shift state is the
  // installer thread's own: attach to it to set it.
  const ControlId focused = FocusedControl(run);
  HWND target = focused < kControlCount ? run.controls[focused] : run.form;
  const DWORD self = GetCurrentThreadId();
  AttachThreadInput(self, run.process.dwThreadId, TRUE);
  BYTE keys[256];
  GetKeyboardState(keys);
  // Only the Shift entry is changed and later put back; the other keys are written back as they
  // were read.
  const BYTE oldShift = keys[VK_SHIFT];
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageA(target, WM_KEYDOWN, virtualKey, 1);
  // In a key-up message bits 30 and 31 are set: the key was down and is now being released. The
  // low part is a repeat count of 1.
  PostMessageA(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  // Hold the Shift state until the installer has taken the key: the focus moves.
  std::string seen;
  WaitUntil(kSettleTimeoutMs, [&](std::string*) { return FocusedControl(run) != focused; }, &seen);
  // Reached also when the focus never moved: a key that leaves it alone costs the full settle
  // time, and nothing is reported.
  keys[VK_SHIFT] = oldShift;
  SetKeyboardState(keys);
  AttachThreadInput(self, run.process.dwThreadId, FALSE);
}

// Sends what a keyboard does for a key held down: count 3 gives one first press, two repeats and a
// single release. The target is chosen once, so the repeats stay with that control even if the
// focus moves. Nothing here waits for the keys to be handled.
void HoldKey(InstallerRun& run, WORD virtualKey, int count) {
  const ControlId focused = FocusedControl(run);
  HWND target = focused < kControlCount ? run.controls[focused] : run.form;
  // Bit 30 of a repeat says the key was down already.
  for (int i = 0; i < count; ++i)
    PostMessageA(target, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(i == 0 ? 1 : 0x40000001));
  PostMessageA(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

HWND WaitForDialog(InstallerRun& run, const std::string& title, DWORD timeoutMs) {
  HWND dialog = nullptr;
  std::string seen;
  // The dialog counts as up once it has filled its file name box.
  if (WaitUntil(
          timeoutMs,
          [&](std::string* now) {
            // Searched afresh at each look, by title and process only, so a dialog that closes
            // meanwhile is not returned.
            dialog = FindTopLevel(run.process.dwProcessId, nullptr, title.c_str());
            *now = dialog ? "the dialog with the name \"" + DialogFileName(dialog) + "\"" : "no dialog";
            return dialog && !DialogFileName(dialog).empty();
          },
          &seen))
    return dialog;
  run.problem = "no dialog \"" + title + "\" with a file name; last saw " + seen;
  return nullptr;
}

// The file name box of the open dialog: the edit box (perhaps inside a combo box) that
// the dialog's own identifier for it names, else the first edit box.
static HWND FileNameBox(HWND dialog) {
  const int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
  HWND box = nullptr;
  // All descendants are searched, not just direct children, because the edit box may sit inside
  // the combo box.
  for (HWND child : ChildrenOf(dialog, false)) {
    if (_stricmp(ClassOf(child).c_str(), "Edit") != 0) continue;
    const int id = GetDlgCtrlID(child);
    const int parentId = GetDlgCtrlID(GetParent(child));
    if (id == kFileNameEdit || parentId == kFileNameCombo) return child;
    if (!box) box = child;
  }
  return box;
}

std::string DialogFileName(HWND dialog) {
  HWND box = FileNameBox(dialog);
  return box ? TextOf(box) : std::string();
}

// Puts the name into the box, presses OK and waits for the dialog window to be destroyed. A dialog
// that rejects the name and stays open is reported as a failure.
bool AcceptDialog(InstallerRun& run, HWND dialog, const std::string& fileName) {
  HWND box = FileNameBox(dialog);
  if (!box) {
    run.problem = "the dialog has no file name box";
    return false;
  }
  DWORD_PTR result = 0;
  SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()), SMTO_NORMAL,
                      kMessageTimeoutMs, &result);
  // Posted and not sent, so that whatever OK sets off in the installer cannot block the driver;
  // the wait below sets the limit.
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  std::string seen;
  if (WaitUntil(kStartTimeoutMs, [&](std::string*) { return !IsWindow(dialog); }, &seen)) return true;
  run.problem = "the dialog did not close on OK";
  return false;
}

// Gives the exit status and closes the handles. A process that overruns the time is ended by
// Abandon, so after -1 no process is left in run to clean up.
int WaitForExit(InstallerRun& run, DWORD timeoutMs) {
  if (!run.process.hProcess) return -1;
  if (WaitForSingleObject(run.process.hProcess, timeoutMs) != WAIT_OBJECT_0) {
    Abandon(run);
    return -1;
  }
  DWORD status = 0;
  GetExitCodeProcess(run.process.hProcess, &status);
  CloseHandle(run.process.hProcess);
  CloseHandle(run.process.hThread);
  // Cleared so that a later WaitForExit or Abandon does not use the closed handles.
  run.process = PROCESS_INFORMATION{};
  return static_cast<int>(status);
}

void Abandon(InstallerRun& run) {
  if (!run.process.hProcess) return;
  TerminateProcess(run.process.hProcess, 99);
  // TerminateProcess returns before the process is really gone; the wait gives the system time to
  // release its files and windows.
  WaitForSingleObject(run.process.hProcess, 10000);
  CloseHandle(run.process.hProcess);
  CloseHandle(run.process.hThread);
  run.process = PROCESS_INFORMATION{};
}

bool IsMaximised(const InstallerRun& run) { return IsZoomed(run.form) != FALSE; }

// Returns once the window's thread has taken a message that does nothing, so work it was busy with
// is over. Sent messages go ahead of posted ones, so this does not prove that posted keys or
// clicks were handled.
bool Settle(InstallerRun& run) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(run.form, WM_NULL, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &result) != 0;
}

namespace {

// A window's picture as it is on screen: 24-bit rows, bottom-up, as a BMP file holds them.
struct WindowPicture {
  int width = 0, height = 0;
  std::string bits;
};

// Copies the window's rectangle from the screen, frame included, into a bitmap whose memory can be
// read directly.
bool CaptureWindow(HWND window, WindowPicture* picture) {
  RECT box;
  if (!GetWindowRect(window, &box)) return false;
  picture->width = box.right - box.left;
  picture->height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture->width;
  info.bmiHeader.biHeight = picture->height;   // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const bool made = section && bits;
  if (made) {
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, picture->width, picture->height, screen, box.left, box.top, SRCCOPY);
    // The bitmap must be out of the device context before it can be deleted.
    SelectObject(memory, old);
    // GDI may batch its drawing; without the flush the bits could be read before the copy has
    // reached them.
    GdiFlush();
    // Rows are padded to a multiple of 4 bytes: 701 pixels take 2103 bytes, rounded up to 2104,
    // while 700 pixels take exactly 2100.
    const DWORD stride = (static_cast<DWORD>(picture->width) * 3 + 3) & ~3u;
    picture->bits.assign(static_cast<const char*>(bits), stride * static_cast<DWORD>(picture->height));
    DeleteObject(section);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return made;
}

// True when a part of the window or of one of its controls still waits to be painted.
bool PaintPending(HWND window) {
  // Only asks, without erasing. Each control has an update region of its own, so the form's answer
  // does not cover them.
  if (GetUpdateRect(window, nullptr, FALSE)) return true;
  for (HWND child : ChildrenOf(window, false))
    if (IsWindowVisible(child) && GetUpdateRect(child, nullptr, FALSE)) return true;
  return false;
}

}  // namespace

bool WaitForPainted(HWND window, DWORD timeoutMs, std::string* problem) {
  // Painted: nothing of the window waits for its paint, and two looks in a row show the
  // same picture (the display has taken what was painted).
  WindowPicture last, now;
  std::string seen;
  if (WaitUntil(
          timeoutMs,
          [&](std::string* what) {
            if (PaintPending(window)) {
              *what = "a paint pending";
              // A picture from before this paint must not count as the first of the two equal
              // ones.
              last.bits.clear();
              return false;
            }
            if (!CaptureWindow(window, &now)) {
              *what = "no picture of the window";
              return false;
            }
            // The first capture is never steady, as there is nothing to compare it with; at least
            // two are needed.
            const bool steady = !last.bits.empty() && now.bits == last.bits;
            *what = steady ? "a steady picture" : "a picture still changing";
            last = now;
            return steady;
          },
          &seen))
    return true;
  *problem = "the window did not settle: last saw " + seen;
  return false;
}

bool SaveWindowShot(HWND window, const std::string& bmpPath, std::string* problem) {
  // Every part of the window is painted again, and the picture is taken once that paint
  // has shown.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  if (!WaitForPainted(window, kSettleTimeoutMs, problem)) return false;
  WindowPicture picture;
  if (!CaptureWindow(window, &picture)) {
    *problem = "no picture of the window";
    return false;
  }
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = picture.width;
  info.biHeight = picture.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // The bits already carry the row padding a BMP file requires, so they are written unchanged.
  info.biSizeImage = static_cast<DWORD>(picture.bits.size());
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;   // "BM"
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  // File header, info header, then pixels: the offset is 14 + 40 = 54, so 21040 bytes of pixels
  // make a file of 21094.
  header.bfSize = header.bfOffBits + info.biSizeImage;
  bool saved = false;
  if (FILE* file = fopen(bmpPath.c_str(), "wb")) {
    saved = fwrite(&header, sizeof header, 1, file) == 1 && fwrite(&info, sizeof info, 1, file) == 1 &&
            fwrite(picture.bits.data(), 1, picture.bits.size(), file) == picture.bits.size();
    // fclose stands first so that the file is closed even after a failed write, and an error while
    // flushing the last bytes also counts as not saved.
    saved = fclose(file) == 0 && saved;
  }
  if (!saved) *problem = "cannot write " + bmpPath;
  return saved;
}
