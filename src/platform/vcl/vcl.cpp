// The toolkit layer's model objects: each setter changes the model, then tells the
// backend which property changed. Shared by both builds; the backend decides what a
// change means on screen.
#include "platform/vcl/vcl.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/rtl/rtl.h"
#include "platform/vcl/vcl_backend.h"

// ---- the toolkit's text ----

// Frees an owned text (an empty one is the literal "").
static void FreeText(const char* text, size_t length) {
  // The length doubles as the ownership mark: anything above zero means text_ is a malloc'd block.
  // text_ and length_ therefore have to change together, or the literal gets freed or a block is
  // lost.
  if (length > 0) std::free(const_cast<char*>(text));
}

// A null pointer gives an empty text. Assign frees the old text before it stores the new one, so
// text_ and length_ must already hold the empty state when this body runs.
VclText::VclText(const char* text) { Assign(text, text ? std::strlen(text) : 0); }

VclText::VclText(const VclText& other) { Assign(other.text_, other.length_); }

VclText::~VclText() { FreeText(text_, length_); }

VclText& VclText::operator=(const VclText& other) {
  // Assign would cope with its own text, since it copies before it frees; the test just saves the
  // needless copy.
  if (this != &other) Assign(other.text_, other.length_);
  return *this;
}

VclText& VclText::operator=(const char* text) {
  Assign(text, text ? std::strlen(text) : 0);
  return *this;
}

VclText& VclText::operator=(VclText&& other) noexcept {
  // Needed here, unlike in the copy: moving a text onto itself would free the block and leave the
  // text empty.
  if (this != &other) {
    FreeText(text_, length_);
    text_ = other.text_;
    length_ = other.length_;
    // The block now belongs to this object. Left as it was, the source's destructor would free the
    // same block a second time.
    other.text_ = "";
    other.length_ = 0;
  }
  return *this;
}

// Both build the new text in a fresh block before the old one goes, so that text may
// lie inside this one.
void VclText::Assign(const char* text, size_t length) {
  const char* kept = "";
  if (length > 0) {
    // One byte more than the length, for the terminator: "abc" has length 3 and takes 4 bytes.
    char* bytes = static_cast<char*>(std::malloc(length + 1));
    if (!bytes) VclFatalError("Out of memory");
    std::memcpy(bytes, text, length);
    bytes[length] = '\0';
    kept = bytes;
  }
  FreeText(text_, length_);
  text_ = kept;
  length_ = length;
}

VclText& VclText::Append(const char* text, size_t length) {
  // Besides saving work, this keeps an empty text on the literal: a block stored with length 0
  // would not be freed by FreeText.
  if (length == 0) return *this;
  char* bytes = static_cast<char*>(std::malloc(length_ + length + 1));
  if (!bytes) VclFatalError("Out of memory");
  // Appending "cde" to "ab" takes 6 bytes: "ab" goes to offset 0, "cde" to offset 2, the
  // terminator to offset 5, and the length becomes 5. The old block is freed after both copies, so
  // text may point into it.
  std::memcpy(bytes, text_, length_);
  std::memcpy(bytes + length_, text, length);
  bytes[length_ + length] = '\0';
  FreeText(text_, length_);
  text_ = bytes;
  length_ += length;
  return *this;
}

// ---- controls ----

TControl::TControl(TForm* owner, const char* name, TControlKind kind, int left, int top,
                   int width, int height)
    : owner_(owner) {
  model_.name = name;
  model_.kind = kind;
  model_.left = left;
  model_.top = top;
  model_.width = width;
  model_.height = height;
  // The form deletes what is in this list, so a control with an owner must come from new and must
  // not be deleted elsewhere. The list keeps creation order, which decides between controls in
  // FindControl and DoKey.
  if (owner_) owner_->controls_.Add(this);
}

void TControl::SetVisible(bool visible) {
  model_.visible = visible;
  VclBackendControlChanged(this, VclProperty::Visible);
  // Hiding the control that has the focus sends the focus on; showing one can give it the focus
  // when no control has it.
  if (owner_) owner_->ControlFocusabilityChanged(this);
}

void TControl::SetEnabled(bool enabled) {
  model_.enabled = enabled;
  VclBackendControlChanged(this, VclProperty::Enabled);
  if (owner_) owner_->ControlFocusabilityChanged(this);
}

void TControl::SetFont(const TFontModel& font) {
  model_.font = font;
  VclBackendControlChanged(this, VclProperty::Font);
}

void TControl::SetColor(TColor color) {
  model_.color = color;
  VclBackendControlChanged(this, VclProperty::Color);
}

void TControl::SetTabOrder(int tabOrder, bool tabStop) {
  model_.tabOrder = tabOrder;
  model_.tabStop = tabStop;
  VclBackendControlChanged(this, VclProperty::TabStop);
  if (owner_) owner_->ControlFocusabilityChanged(this);
}

// Changes the model without calling VclBackendControlChanged, so a size coming from the backend is
// not sent back to it.
void TControl::BackendSetSize(int width, int height) {
  model_.width = width;
  model_.height = height;
}

void TControl::SetTextProperty(const VclText& text) {
  model_.text = text;
  VclBackendControlChanged(this, VclProperty::Text);
}

void TControl::SetTextProperty(const char* text) {
  model_.text = text;
  VclBackendControlChanged(this, VclProperty::Text);
}

TLabel::TLabel(TForm* owner, const char* name, int left, int top, int width, int height)
    : TControl(owner, name, TControlKind::Label, left, top, width, height) {
  model_.autoSize = true;
}

void TLabel::SetWrapWidth(int width) {
  // Zero and negative widths are both stored as 0.
  model_.wrapWidth = width > 0 ? width : 0;
  VclBackendControlChanged(this, VclProperty::WrapWidth);
}

TEdit::TEdit(TForm* owner, const char* name, int left, int top, int width, int height)
    : TControl(owner, name, TControlKind::Edit, left, top, width, height) {
  model_.color = clWindow;
  model_.tabStop = true;
}

void TEdit::SetText(const VclText& text) {
  // The selection goes back to the start before the backend hears of the new text, as the old
  // range could reach past the end of a shorter one.
  model_.selStart = 0;
  model_.selLength = 0;
  SetTextProperty(text);
}

void TEdit::SetText(const char* text) {
  model_.selStart = 0;
  model_.selLength = 0;
  SetTextProperty(text);
}

void TEdit::SelectAll() {
  model_.selStart = 0;
  // The length is taken through Text(), which calls the backend first, and not from model_.text
  // directly. A text of 4 characters gives start 0 and length 4.
  model_.selLength = static_cast<int>(Text().size());
  VclBackendControlChanged(this, VclProperty::Selection);
}

void TEdit::BackendSetSelection(int start, int length) {
  model_.selStart = start;
  model_.selLength = length;
}

// Not a plain getter: the backend is called before the model's text is returned. The reference
// points into the model, so a caller that needs the text after a later change must copy it.
const VclText& TEdit::Text() {
  VclBackendReadEditText(this);
  return model_.text;
}

void TEdit::SetReadOnly(bool readOnly) {
  model_.readOnly = readOnly;
  VclBackendControlChanged(this, VclProperty::ReadOnly);
}

void TEdit::SetTabStop(bool tabStop) {
  model_.tabStop = tabStop;
  VclBackendControlChanged(this, VclProperty::TabStop);
  if (owner_) owner_->ControlFocusabilityChanged(this);
}

void TEdit::SetMaxLength(int maxLength) {
  model_.maxLength = maxLength;
  VclBackendControlChanged(this, VclProperty::MaxLength);
}

// Stores the text and then runs OnChange; BackendStoreText is the way to store it without the
// event.
void TEdit::BackendSetText(const VclText& text) {
  BackendStoreText(text);
  DoChange();
}

void TEdit::BackendStoreText(const VclText& text) { model_.text = text; }

void TEdit::DoChange() {
  if (OnChange) OnChange(this);
}

TButton::TButton(TForm* owner, const char* name, int left, int top, int width, int height)
    : TControl(owner, name, TControlKind::Button, left, top, width, height) {
  model_.tabStop = true;
}

void TButton::SetDefault(bool isDefault) {
  model_.isDefault = isDefault;
  // Reported as a focus change of the whole form, because which button looks default depends on
  // the focus as well as on this flag (see LooksDefault).
  if (owner_) VclBackendFocusChanged(owner_);
}

bool TButton::DoClick() {
  // DoKey passes this result on, so Enter or Escape aimed at a hidden or disabled button counts as
  // not handled.
  if (!model_.visible || !model_.enabled) return false;
  // Holds back focus changes while OnClick runs. A handler may hide this button and then show
  // another, and the focus is settled once, on the final state. The form must outlive the handler,
  // since EndEvent is called on it afterwards.
  if (owner_) owner_->BeginEvent();
  if (OnClick) OnClick(this);
  if (owner_) owner_->EndEvent();
  return true;
}

TImage::TImage(TForm* owner, const char* name, int left, int top, int width, int height)
    : TControl(owner, name, TControlKind::Image, left, top, width, height) {}

void TImage::SetPicture(const TJPEGImage& jpeg) {
  // A failed LoadFromMemory leaves an empty picture, which is stored and reported here like any
  // other.
  model_.picture = jpeg.Picture();
  VclBackendControlChanged(this, VclProperty::Picture);
}

// ---- dialog and timer ----

TOpenDialog::TOpenDialog(TForm* owner, const char* name) : owner_(owner) {
  model_.name = name;
  if (owner_) owner_->components_.Add(this);
}

bool TOpenDialog::Execute() {
  const bool accepted = VclBackendExecuteOpenDialog(this);
  // Runs after a cancelled dialog as well as an accepted one, and before the caller gets the
  // result.
  if (OnClose) OnClose(this);
  return accepted;
}

bool TOpenDialog::DoCanClose(const VclText& fileName) {
  // Stored before the handler is asked, so the handler can find the name in the model. It stays
  // there even when refused, and the win32 dialog starts with it the next time.
  model_.fileName = fileName;
  // Without a handler the dialog may close.
  bool canClose = true;
  if (OnCanClose) OnCanClose(this, canClose);
  return canClose;
}

TTimer::TTimer(TForm* owner) {
  // Timers share the components_ list with dialogs, and the form's destructor deletes them.
  if (owner) owner->components_.Add(this);
}

// ---- form ----

TForm::TForm(const char* name, int left, int top, int width, int height) {
  model_.name = name;
  model_.left = left;
  model_.top = top;
  model_.width = width;
  model_.height = height;
}

TForm::~TForm() {
  // The loop walks the list while deleting its entries, so a control's destructor must not change
  // controls_.
  for (TControl* control : controls_) delete control;
  for (TObject* component : components_) delete component;
}

TControl* TForm::FindControl(const char* name) const {
  // The match is exact, including case, and the earliest created control wins when names repeat.
  for (TControl* control : controls_)
    if (std::strcmp(control->Name(), name) == 0) return control;
  return nullptr;
}

void TForm::SetLeft(int left) {
  model_.left = left;
  VclBackendFormChanged(this, VclFormProperty::Position);
}

void TForm::SetTop(int top) {
  model_.top = top;
  VclBackendFormChanged(this, VclFormProperty::Position);
}

void TForm::SetCaption(const VclText& caption) {
  model_.caption = caption;
  VclBackendFormChanged(this, VclFormProperty::Caption);
}

void TForm::SetColor(TColor color) {
  model_.color = color;
  VclBackendFormChanged(this, VclFormProperty::Color);
}

void TForm::Close() {
  if (closed_) return;
  // Set before the handler runs, so that a handler calling Close again returns at once and the
  // backend gets a single request.
  closed_ = true;
  TCloseAction action = TCloseAction::caFree;
  if (OnClose) OnClose(this, action);
  VclBackendRequestClose(this);
}

void TForm::Repaint() { VclBackendRepaint(this); }

// ---- focus and keys ----

void TForm::MoveFocusTo(TControl* control) {
  // Makes no checks of its own: callers test the control first. Null is allowed and leaves the
  // form without an active control.
  activeControl_ = control;
  VclBackendFocusChanged(this);
}

TControl* TForm::NextTabTarget(const TControl* from, bool forward) const {
  // The tab order is a number per control: the next one is the nearest larger number
  // (smaller, backward), else the smallest (largest) of all, wrapping round.
  const int start = from ? from->Model().tabOrder : -1;
  // With tab orders 1, 2 and 5, forward from 2: nearest ends as 5 and wrapped as 1, so 5 is
  // returned. Forward from 5 nothing lies beyond, nearest stays null, and wrapped gives 1.
  const TControl* nearest = nullptr;
  const TControl* wrapped = nullptr;
  for (TControl* control : controls_) {
    if (control == from || !control->IsTabTarget()) continue;
    const int order = control->Model().tabOrder;
    // Without a starting control every candidate counts as beyond. One with the same order as the
    // start does not, and can be reached just by wrapping.
    const bool beyond = !from || (forward ? order > start : order < start);
    if (beyond && (!nearest || (forward ? order < nearest->Model().tabOrder
                                        : order > nearest->Model().tabOrder)))
      nearest = control;
    if (!wrapped || (forward ? order < wrapped->Model().tabOrder : order > wrapped->Model().tabOrder))
      wrapped = control;
  }
  if (!from && !forward) return const_cast<TControl*>(wrapped);
  const TControl* next = nearest ? nearest : wrapped;
  // The starting control was skipped in the loop; when it is the sole tab target, Tab stays on it.
  if (!next && from && from->IsTabTarget()) next = from;
  return const_cast<TControl*>(next);
}

void TForm::SetActiveControl(TControl* control) {
  // A null control, one of another form or one that cannot take the focus is ignored, and the
  // focus stays where it is.
  if (control && control->Owner() == this && control->CanFocus()) MoveFocusTo(control);
}

void TForm::SelectNext(bool forward) {
  // With no active control, this begins at the smallest tab order, or at the largest when going
  // backward.
  TControl* next = NextTabTarget(activeControl_, forward);
  if (!next) return;
  MoveFocusTo(next);
  // Tab into an edit box selects its text, so that typing replaces the old text.
  if (next->Model().kind == TControlKind::Edit) static_cast<TEdit*>(next)->SelectAll();
}

// The control passed in is not looked at: SettleFocus judges the form as a whole.
void TForm::ControlFocusabilityChanged(TControl*) {
  // Within an event the screen is half made: the focus is settled once it is done.
  if (eventDepth_ == 0) SettleFocus();
}

void TForm::SettleFocus() {
  if (activeControl_ && activeControl_->CanFocus()) return;
  // Hidden or disabled while it had the focus: the focus goes on to the next usable
  // control in the tab order, as the dialog manager moves it.
  TControl* next = activeControl_ ? NextTabTarget(activeControl_, true) : nullptr;
  if (!next) {
    // Nothing had the focus, or nothing after it can take it: the default button when
    // it can, else the first tab stop that can.
    for (TControl* control : controls_)
      if (control->Model().kind == TControlKind::Button && control->Model().isDefault && control->IsTabTarget())
        next = control;
    // A null start makes the search begin at the smallest tab order.
    if (!next) next = NextTabTarget(nullptr, true);
  }
  // next may still be null here. An active control that can no longer take the focus is then
  // dropped, while a form that had none stays as it is without telling the backend.
  if (next != activeControl_) MoveFocusTo(next);
}

// A counter and not a flag, because events nest: when a handler clicks another button the depth
// goes to 2, the inner EndEvent brings it to 1, and the focus is settled when the outer one
// reaches 0.
void TForm::BeginEvent() { ++eventDepth_; }

void TForm::EndEvent() {
  assert(eventDepth_ > 0);   // one EndEvent for each BeginEvent
  if (--eventDepth_ == 0) SettleFocus();
}

void TForm::BackendSetActiveControl(TControl* control) {
  // The last test stops a report of the focus already held from causing another
  // VclBackendFocusChanged call.
  if (control && control->Owner() == this && control->CanFocus() && control != activeControl_)
    MoveFocusTo(control);
}

bool TForm::LooksDefault(const TControl* control) const {
  if (!control || control->Model().kind != TControlKind::Button) return false;
  // A focused button takes the default look from the one marked isDefault. With the focus in an
  // edit box the marked button has it; once another button is focused, that one alone does. Enter
  // in DoKey follows the same choice, so the two must change together.
  if (activeControl_ && activeControl_->Model().kind == TControlKind::Button)
    return control == activeControl_;
  return control->Model().isDefault;
}

// Returns whether the key was used. Tab counts as used even when no control can take the focus.
bool TForm::DoKey(TKey key, bool shift) {
  switch (key) {
    case TKey::Tab:
      SelectNext(!shift);
      return true;
    case TKey::Enter: {
      if (activeControl_ && activeControl_->Model().kind == TControlKind::Button)
        return static_cast<TButton*>(activeControl_)->DoClick();
      // The search ends at the first default button in creation order, even if its DoClick refuses
      // because it is hidden or disabled.
      for (TControl* control : controls_)
        if (control->Model().kind == TControlKind::Button && control->Model().isDefault)
          return static_cast<TButton*>(control)->DoClick();
      return false;
    }
    case TKey::Escape:
      for (TControl* control : controls_)
        if (control->Model().kind == TControlKind::Button && control->Model().isCancel)
          return static_cast<TButton*>(control)->DoClick();
      return false;
  }
  return false;
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::BackendSetBounds(int left, int top, int width, int height) {
  model_.left = left;
  model_.top = top;
  model_.width = width;
  model_.height = height;
}

// ---- screen and application ----

int TScreen::Width() const { return VclBackendScreenWidth(); }
int TScreen::Height() const { return VclBackendScreenHeight(); }

static TApplication applicationObject;
static TScreen screenObject;
// Both pointers start from constant addresses, so they are set before any static object's
// constructor runs.
TApplication* Application = &applicationObject;
TScreen* Screen = &screenObject;

void TApplication::Initialize() { VclBackendInitialize(); }

void TApplication::AddForm(TForm* form) {
  forms_.Add(form);
  // The first form added becomes the main one, and is set before the window is made and OnCreate
  // runs, so both can already rely on it.
  if (!mainForm_) mainForm_ = form;
  // A failure ends the program here, so DoCreate runs only once the backend has accepted the form.
  if (!VclBackendCreateForm(form)) VclFatalError("The window could not be created");
  form->DoCreate();
}

void TApplication::Run() {
  if (mainForm_) VclBackendRunMessageLoop(mainForm_);
}

void TApplication::ShowException(const Exception& exception) {
  VclBackendShowException(exception.Message().c_str());
}

// _Exit, not exit: static destructors and exit handlers may meet the half-done state
// that made the program stop. What the program gathered for its files is written first:
// the buffer registered with the runtime layer (the decoder's trace), then the stdio
// buffers (the diagnostic files).
void VclFatalError(const char* message) {
  // The message stays a plain C string: a VclText would need malloc, and this function is also
  // reached when malloc has failed. Callers such as Assign carry on without a failure branch, so
  // it must not return.
  VclBackendShowException(message);
  RtlFlushBeforeExit();
  std::fflush(nullptr);
  std::_Exit(0);
}

void TApplication::DestroyForms() {
  // The forms are deleted here, so each one passed to AddForm must come from new. The list and
  // mainForm_ are then reset so that neither keeps a pointer to a deleted form.
  for (TForm* form : forms_) delete form;
  forms_.Clear();
  mainForm_ = nullptr;
}
