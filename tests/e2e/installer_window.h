// One run of vq3k-setup.exe, driven from outside as a user would drive it: started with
// an environment and current folder of the test's choosing, its window found by its
// caption, its controls found at their design places, read and clicked and typed into
// with Win32 messages, its open dialog answered, its exit awaited.
//
// The reads here look once; a check waits for its condition with the Expect functions of
// suite.h (or WaitUntil of wait.h), never by reading right after an action.
#pragma once
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "wait.h"

enum ControlId { kLabel1, kEdit1, kButton1, kButton2, kButton3, kButton4, kButton5, kButton6, kControlCount };

const char* ControlName(ControlId id);

// A change to the environment the installer starts with: set a variable, or remove it.
// The value is in the driver's code page, or given in Unicode (wideValue, when not
// empty) for one that the code page cannot spell.
struct EnvChange {
  std::string name;
  bool set;
  std::string value;
  std::wstring wideValue = {};
};

struct InstallerRun {
  PROCESS_INFORMATION process{};
  HWND form = nullptr;
  HWND controls[kControlCount] = {};
  std::string problem;   // why the start or the last action failed; empty when none
};

// Starts the installer at exePath in currentFolder with the driver's own environment
// changed by changes, and waits until its window shows all eight controls at their
// places. False (problem set) when the window does not come up in time or a control is
// missing or misplaced.
bool StartInstaller(InstallerRun& run, const std::string& exePath, const std::string& currentFolder,
                    const std::vector<EnvChange>& changes);

// Finds the eight controls again and checks that each is at its design place and size.
bool ControlsInPlace(InstallerRun& run);

std::string WindowCaption(const InstallerRun& run);
std::string ControlText(const InstallerRun& run, ControlId id);
bool IsShown(const InstallerRun& run, ControlId id);
bool IsEnabled(const InstallerRun& run, ControlId id);
bool IsReadOnly(const InstallerRun& run, ControlId id);
bool HasTabStop(const InstallerRun& run, ControlId id);
// The control that holds the keyboard focus, or kControlCount when none of the eight.
ControlId FocusedControl(const InstallerRun& run);
// Size of Label1 as laid out now.
SIZE LabelSize(const InstallerRun& run);
// Where a control lies now, in the window's client coordinates, and the client area.
RECT ControlBox(const InstallerRun& run, ControlId id);
RECT ClientBox(const InstallerRun& run);
// An edit box's selection now: first character and one past the last.
void EditSelection(const InstallerRun& run, ControlId id, int* start, int* end);
// The first character an edit box shows now (0 until it is scrolled).
int FirstVisibleChar(const InstallerRun& run, ControlId id);
// Colour of the client area at a point (client coordinates), read from the screen once.
COLORREF ClientPixel(const InstallerRun& run, int x, int y);

// A user's click: refused (false, problem set) when the button is hidden or disabled.
// Returns once the installer has handled the click.
bool Click(InstallerRun& run, ControlId id);
// A click whose handler does not return soon (it opens a modal dialog).
bool ClickAndGoOn(InstallerRun& run, ControlId id);
// A user's typing that replaces the whole text of an edit box, one character at a time.
void TypeText(InstallerRun& run, ControlId id, const std::string& text);
// The whole text of an edit box replaced at once with a wide WM_SETTEXT, as an input
// method delivers text in any script.
void SetTextWide(InstallerRun& run, ControlId id, const std::wstring& text);
// A key press on the focused control (for Tab navigation); returns once the focus
// has moved, or when it has not moved within kSettleTimeoutMs.
void PressKey(InstallerRun& run, WORD virtualKey, bool shift);
// A key held down on the focused control: the first press and count - 1 repeats, as the
// keyboard sends them, all at once into the installer's queue; returns at once.
void HoldKey(InstallerRun& run, WORD virtualKey, int count);

// The open dialog of the installer: waits for it to show with the given title; then
// the name in its file name box, and accepting it as a user would with OK.
HWND WaitForDialog(InstallerRun& run, const std::string& title, DWORD timeoutMs);
std::string DialogFileName(HWND dialog);
bool AcceptDialog(InstallerRun& run, HWND dialog, const std::string& fileName);

// Waits for the process to end; its exit status, or -1 on a time-out (the process is
// then ended).
int WaitForExit(InstallerRun& run, DWORD timeoutMs);
// Ends a run that a failed check left open.
void Abandon(InstallerRun& run);

// Whether the window is maximised now.
bool IsMaximised(const InstallerRun& run);
// Returns once the installer's thread has handled every message sent to it before (a
// message round trip); false when it does not answer in time.
bool Settle(InstallerRun& run);

// Waits until nothing of the window (its controls included) waits for a paint and two
// looks in a row show the same picture on screen. False (problem set) on a time-out.
bool WaitForPainted(HWND window, DWORD timeoutMs, std::string* problem);
// Has the window painted afresh, waits for that paint to show, and saves the window as it
// is on screen to a 24-bit BMP file. False (problem set) when it does not settle in time
// or the file cannot be written.
bool SaveWindowShot(HWND window, const std::string& bmpPath, std::string* problem);
