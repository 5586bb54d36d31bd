// The headless backend's test API: what a user and a screen would do and see, on the
// toolkit's models alone. Tests click buttons, type into edit boxes, answer the next
// open dialog, set the screen size and watch repaints and close requests.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/vcl.h"

// Puts the backend back to its start: screen 1024 x 768, no queued dialog answers,
// counters zero, no observers.
void HeadlessReset();

void HeadlessSetScreenSize(int width, int height);

// A user's click: refused (false, nothing runs) when the button is hidden or disabled;
// the button takes the focus first, as a real one does under the mouse.
bool HeadlessClick(TButton* button);

// A key pressed in the form (Shift held or not); true when the form used it.
bool HeadlessKey(TForm* form, TKey key, bool shift);

// A user's typing that replaces the whole text of an edit box: refused (false) when the
// box is hidden or read-only; the text is cut to the box's maximum length as the real
// box would; the change event then runs.
bool HeadlessType(TEdit* edit, const std::string& text);

// A user's keys typed into an edit box (refused as HeadlessType is): the characters
// replace the selection, or go in at the caret, as in the real box; the caret then
// stands after them. The change event runs.
bool HeadlessTypeKeys(TEdit* edit, const std::string& keys);

// Answers for the next open dialogs, taken in order. An accepted name becomes the
// dialog's FileName and runs its OnCanClose; a dialog with no answer queued is
// cancelled.
void HeadlessAnswerOpenDialog(const std::string& fileName);
void HeadlessCancelOpenDialog();

// What each shown dialog looked like when it opened.
struct HeadlessDialogShown {
  TOpenDialogModel model;
};
const std::vector<HeadlessDialogShown>& HeadlessDialogsShown();

// Close requests that reached the backend (after the form's OnClose ran).
int HeadlessCloseRequests();

// Immediate repaints asked for; the observer (if set) sees the form at that moment.
int HeadlessRepaints();
void HeadlessOnRepaint(std::function<void(TForm*)> observer);

// Every change of a form's caption, position or colour; the observer (if set) sees the
// form with the change made.
void HeadlessOnFormChanged(std::function<void(TForm*, VclFormProperty)> observer);

// The last message given to Application->ShowException.
const std::string& HeadlessLastException();
