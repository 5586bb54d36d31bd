// The headless backend: the toolkit's models are the whole window. Property changes
// need no mirroring; the test API (vcl_headless.h) stands in for the user and the
// screen. Used by the native build, where the wizard's tests run.
#include "platform/vcl/vcl_headless.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/vcl/vcl_backend.h"

namespace {

constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;

struct DialogAnswer {
  bool accept;
  std::string fileName;
};

struct HeadlessWorld {
  int screenWidth = kDefaultScreenWidth;
  int screenHeight = kDefaultScreenHeight;
  std::deque<DialogAnswer> dialogAnswers;
  std::vector<HeadlessDialogShown> dialogsShown;
  int closeRequests = 0;
  int repaints = 0;
  std::function<void(TForm*)> repaintObserver;
  std::function<void(TForm*, VclFormProperty)> formObserver;
  std::string lastException;
};

HeadlessWorld world;

}  // namespace

// ---- backend ----

void VclBackendInitialize() {}
bool VclBackendCreateForm(TForm*) { return true; }
void VclBackendFormChanged(TForm* form, VclFormProperty what) {
  if (world.formObserver) world.formObserver(form, what);
}
void VclBackendControlChanged(TControl*, VclProperty) {}
void VclBackendReadEditText(TEdit*) {}
void VclBackendFocusChanged(TForm*) {}

void VclBackendRepaint(TForm* form) {
  ++world.repaints;
  if (world.repaintObserver) world.repaintObserver(form);
}

void VclBackendRequestClose(TForm*) { ++world.closeRequests; }

bool VclBackendExecuteOpenDialog(TOpenDialog* dialog) {
  world.dialogsShown.push_back({dialog->Model()});
  while (!world.dialogAnswers.empty()) {
    DialogAnswer answer = world.dialogAnswers.front();
    world.dialogAnswers.pop_front();
    if (!answer.accept) return false;
    if (dialog->DoCanClose(VclText(answer.fileName.data(), answer.fileName.size()))) return true;
    // The handler kept the dialog open: the next answer is the user's next try.
  }
  return false;
}

// Nothing arrives from a user here: tests drive the window directly.
void VclBackendRunMessageLoop(TForm*) {}

int VclBackendScreenWidth() { return world.screenWidth; }
int VclBackendScreenHeight() { return world.screenHeight; }

// No screen here: the message also goes to the standard error stream, where a test of
// a fatal error (which ends its process) finds it.
void VclBackendShowException(const char* message) {
  world.lastException = message;
  std::fprintf(stderr, "%s\n", message);
}

// ---- test API ----

void HeadlessReset() { world = HeadlessWorld{}; }

void HeadlessSetScreenSize(int width, int height) {
  world.screenWidth = width;
  world.screenHeight = height;
}

bool HeadlessClick(TButton* button) {
  // A click with the mouse gives the button the focus first, as the real button takes it.
  if (button->Owner()) button->Owner()->BackendSetActiveControl(button);
  return button->DoClick();
}

bool HeadlessKey(TForm* form, TKey key, bool shift) { return form->DoKey(key, shift); }

bool HeadlessType(TEdit* edit, const std::string& text) {
  const TControlModel& m = edit->Model();
  if (!m.visible || m.readOnly || !m.enabled) return false;
  const bool cut = m.maxLength > 0 && text.size() > static_cast<size_t>(m.maxLength);
  edit->BackendSetText(VclText(text.data(), cut ? static_cast<size_t>(m.maxLength) : text.size()));
  return true;
}

bool HeadlessTypeKeys(TEdit* edit, const std::string& keys) {
  const TControlModel& m = edit->Model();
  if (!m.visible || m.readOnly || !m.enabled) return false;
  std::string text(m.text.c_str(), m.text.size());
  const size_t start = std::min(static_cast<size_t>(m.selStart), text.size());
  const size_t length = std::min(static_cast<size_t>(m.selLength), text.size() - start);
  text.replace(start, length, keys);
  if (m.maxLength > 0 && text.size() > static_cast<size_t>(m.maxLength)) text.resize(m.maxLength);
  const size_t caret = std::min(start + keys.size(), text.size());
  edit->BackendSetSelection(static_cast<int>(caret), 0);
  edit->BackendSetText(VclText(text.data(), text.size()));
  return true;
}

void HeadlessAnswerOpenDialog(const std::string& fileName) {
  world.dialogAnswers.push_back({true, fileName});
}

void HeadlessCancelOpenDialog() { world.dialogAnswers.push_back({false, std::string()}); }

const std::vector<HeadlessDialogShown>& HeadlessDialogsShown() { return world.dialogsShown; }

int HeadlessCloseRequests() { return world.closeRequests; }

int HeadlessRepaints() { return world.repaints; }

void HeadlessOnRepaint(std::function<void(TForm*)> observer) {
  world.repaintObserver = std::move(observer);
}

void HeadlessOnFormChanged(std::function<void(TForm*, VclFormProperty)> observer) {
  world.formObserver = std::move(observer);
}

const std::string& HeadlessLastException() { return world.lastException; }
