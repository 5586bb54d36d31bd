// Driving the installer's window from another process. Texts are read with WM_GETTEXT
// (GetWindowText does not ask a window of another process), clicks are BM_CLICK sent to
// the real button, typing is WM_CHAR sent to the real edit box, so that the read-only
// state and the length limit act as they do for a user.
#include "installer_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

const char kFormClass[] = "VQ3KForm";
const char kCaption[] = "VQ3K Installation";
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kMessageTimeoutMs = 120000;   // an installation runs inside one click
constexpr DWORD kPollMs = 50;
constexpr DWORD kKeyTimeoutMs = 5000;

// Where each control sits in the client area, as designed; a size of 0 means sized to
// its text.
struct ControlPlace {
  const char* name;
  const char* className;
  int left, top, width, height;
};

const ControlPlace kPlaces[kControlCount] = {
    {"Label1", "Static", 32, 208, 0, 0},     {"Edit1", "Edit", 32, 248, 469, 26},
    {"Button1", "Button", 36, 308, 105, 57}, {"Button2", "Button", 232, 308, 105, 57},
    {"Button3", "Button", 376, 308, 105, 57}, {"Button4", "Button", 556, 308, 105, 57},
    {"Button5", "Button", 516, 240, 89, 41},  {"Button6", "Button", 612, 240, 89, 41},
};

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &length))
    return std::string();
  std::string text(length + 1, '\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_NORMAL,
                      kMessageTimeoutMs, &got);
  text.resize(std::min<size_t>(got, length));
  return text;
}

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

struct TopLevelSearch {
  DWORD processId;
  const char* className;   // or null: any class
  const char* title;       // or null: any title
  HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM lParam) {
  TopLevelSearch* search = reinterpret_cast<TopLevelSearch*>(lParam);
  if (ProcessOf(window) != search->processId || !IsWindowVisible(window)) return TRUE;
  if (search->className && _stricmp(ClassOf(window).c_str(), search->className) != 0) return TRUE;
  if (search->title && TextOf(window) != search->title) return TRUE;
  search->found = window;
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
    run.controls[id] = nullptr;
    for (HWND child : children) {
      const RECT box = ClientRectOf(child, run.form);
      if (_stricmp(ClassOf(child).c_str(), place.className) == 0 && box.left == place.left &&
          box.top == place.top) {
        run.controls[id] = child;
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

// The driver's environment with the changes applied, as a CreateProcess block: sorted,
// each entry NAME=value and a zero, the block ended by one more zero.
std::string EnvironmentBlock(const std::vector<EnvChange>& changes) {
  auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
  };
  std::map<std::string, std::string> entries;   // upper-case name -> "Name=value"
  char* block = GetEnvironmentStringsA();
  for (const char* entry = block; *entry; entry += strlen(entry) + 1) {
    const char* equals = strchr(entry + 1, '=');   // entries like "=C:=C:\" start with '='
    if (!equals) continue;
    entries[upper(std::string(entry, equals))] = entry;
  }
  FreeEnvironmentStringsA(block);
  for (const EnvChange& change : changes) {
    if (change.set)
      entries[upper(change.name)] = change.name + "=" + change.value;
    else
      entries.erase(upper(change.name));
  }
  std::string result;
  for (const auto& entry : entries) result += entry.second + '\0';
  result += '\0';
  return result;
}

bool Refuse(InstallerRun& run, ControlId id, const char* why) {
  run.problem = std::string(ControlName(id)) + " " + why;
  return false;
}

bool CanClick(InstallerRun& run, ControlId id) {
  if (!run.controls[id] || !IsWindow(run.controls[id])) return Refuse(run, id, "is gone");
  if (!IsWindowVisible(run.controls[id])) return Refuse(run, id, "is hidden");
  if (!IsWindowEnabled(run.controls[id])) return Refuse(run, id, "is disabled");
  return true;
}

}  // namespace

const char* ControlName(ControlId id) { return id < kControlCount ? kPlaces[id].name : "none"; }

bool StartInstaller(InstallerRun& run, const std::string& exePath, const std::string& currentFolder,
                    const std::vector<EnvChange>& changes) {
  run = InstallerRun{};
  std::string environment = EnvironmentBlock(changes);
  std::string commandLine = "\"" + exePath + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, &environment[0],
                      currentFolder.c_str(), &startup, &run.process)) {
    run.problem = "CreateProcess failed, error " + std::to_string(GetLastError());
    return false;
  }
  for (DWORD waited = 0; waited < kStartTimeoutMs; waited += kPollMs) {
    run.form = FindTopLevel(run.process.dwProcessId, kFormClass, nullptr);
    if (run.form && TextOf(run.form) == kCaption) return FindControls(run);
    if (WaitForSingleObject(run.process.hProcess, kPollMs) == WAIT_OBJECT_0) {
      run.problem = "the installer ended before its window showed";
      return false;
    }
  }
  run.problem = "no installer window within the time";
  return false;
}

bool ControlsInPlace(InstallerRun& run) { return FindControls(run); }

std::string WindowCaption(const InstallerRun& run) { return TextOf(run.form); }
std::string ControlText(const InstallerRun& run, ControlId id) { return TextOf(run.controls[id]); }
bool IsShown(const InstallerRun& run, ControlId id) { return IsWindowVisible(run.controls[id]) != FALSE; }
bool IsEnabled(const InstallerRun& run, ControlId id) { return IsWindowEnabled(run.controls[id]) != FALSE; }

bool IsReadOnly(const InstallerRun& run, ControlId id) {
  return (GetWindowLongPtrA(run.controls[id], GWL_STYLE) & ES_READONLY) != 0;
}

bool HasTabStop(const InstallerRun& run, ControlId id) {
  return (GetWindowLongPtrA(run.controls[id], GWL_STYLE) & WS_TABSTOP) != 0;
}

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

COLORREF ClientPixel(const InstallerRun& run, int x, int y) {
  POINT point{x, y};
  ClientToScreen(run.form, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF color = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return color;
}

bool Click(InstallerRun& run, ControlId id) {
  if (!CanClick(run, id)) return false;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(run.controls[id], BM_CLICK, 0, 0, SMTO_NORMAL, kMessageTimeoutMs, &result) &&
      IsWindow(run.controls[id])) {
    run.problem = std::string(ControlName(id)) + " click not handled in time";
    return false;
  }
  return true;
}

bool ClickAndGoOn(InstallerRun& run, ControlId id) {
  if (!CanClick(run, id)) return false;
  PostMessageA(run.controls[id], BM_CLICK, 0, 0);
  return true;
}

void TypeText(InstallerRun& run, ControlId id, const std::string& text) {
  DWORD_PTR result = 0;
  HWND box = run.controls[id];
  SendMessageTimeoutA(box, EM_SETSEL, 0, -1, SMTO_NORMAL, kMessageTimeoutMs, &result);
  if (text.empty()) SendMessageTimeoutA(box, WM_CHAR, VK_BACK, 1, SMTO_NORMAL, kMessageTimeoutMs, &result);
  for (char c : text)
    SendMessageTimeoutA(box, WM_CHAR, static_cast<unsigned char>(c), 1, SMTO_NORMAL, kMessageTimeoutMs, &result);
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
  const BYTE oldShift = keys[VK_SHIFT];
  keys[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(keys);
  PostMessageA(target, WM_KEYDOWN, virtualKey, 1);
  PostMessageA(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  // Hold the Shift state until the installer has taken the key: the focus moves.
  for (DWORD waited = 0; waited < kKeyTimeoutMs && FocusedControl(run) == focused; waited += kPollMs)
    Sleep(kPollMs);
  keys[VK_SHIFT] = oldShift;
  SetKeyboardState(keys);
  AttachThreadInput(self, run.process.dwThreadId, FALSE);
}

HWND WaitForDialog(InstallerRun& run, const std::string& title, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += kPollMs) {
    if (HWND dialog = FindTopLevel(run.process.dwProcessId, nullptr, title.c_str())) {
      // The dialog fills its file name box once it is up.
      for (DWORD filled = 0; filled < kKeyTimeoutMs && DialogFileName(dialog).empty(); filled += kPollMs)
        Sleep(kPollMs);
      return dialog;
    }
    Sleep(kPollMs);
  }
  run.problem = "no dialog \"" + title + "\"";
  return nullptr;
}

// The file name box of the open dialog: the edit box (perhaps inside a combo box) that
// the dialog's own identifier for it names, else the first edit box.
static HWND FileNameBox(HWND dialog) {
  const int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
  HWND box = nullptr;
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

bool AcceptDialog(InstallerRun& run, HWND dialog, const std::string& fileName) {
  HWND box = FileNameBox(dialog);
  if (!box) {
    run.problem = "the dialog has no file name box";
    return false;
  }
  DWORD_PTR result = 0;
  SendMessageTimeoutA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()), SMTO_NORMAL,
                      kMessageTimeoutMs, &result);
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  for (DWORD waited = 0; waited < kStartTimeoutMs; waited += kPollMs) {
    if (!IsWindow(dialog)) return true;
    Sleep(kPollMs);
  }
  run.problem = "the dialog did not close on OK";
  return false;
}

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
  run.process = PROCESS_INFORMATION{};
  return static_cast<int>(status);
}

void Abandon(InstallerRun& run) {
  if (!run.process.hProcess) return;
  TerminateProcess(run.process.hProcess, 99);
  WaitForSingleObject(run.process.hProcess, 10000);
  CloseHandle(run.process.hProcess);
  CloseHandle(run.process.hThread);
  run.process = PROCESS_INFORMATION{};
}

bool SaveWindowShot(HWND window, const std::string& bmpPath) {
  RECT box;
  if (!GetWindowRect(window, &box)) return false;
  // The window and its children paint before the picture is taken.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(300);
  const int width = box.right - box.left, height = box.bottom - box.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;   // bottom-up, as a BMP file stores it
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, picture);
  BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY);
  SelectObject(memory, old);
  GdiFlush();
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageSize = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER header{};
  header.bfType = 0x4D42;   // "BM"
  header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  header.bfSize = header.bfOffBits + imageSize;
  info.bmiHeader.biSizeImage = imageSize;
  bool saved = false;
  if (FILE* file = fopen(bmpPath.c_str(), "wb")) {
    saved = fwrite(&header, sizeof header, 1, file) == 1 &&
            fwrite(&info.bmiHeader, sizeof(BITMAPINFOHEADER), 1, file) == 1 &&
            fwrite(bits, 1, imageSize, file) == imageSize;
    fclose(file);
  }
  DeleteObject(picture);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return saved;
}
