// The toolkit layer: exactly the GUI toolkit operations that the installer's one window
// needs, under the toolkit's own names (Application, Screen, TForm, TLabel, TEdit,
// TButton, TImage with a TJPEGImage, TOpenDialog, TTimer, the colours).
//
// Every object keeps its properties in a plain model record; every setter changes the
// model and then tells the backend (vcl_backend.h), which mirrors the change into a real
// control (vcl_win32.cpp) or does nothing more (vcl_headless.cpp, for the native tests).
// Events are closures (an object and its method) that the backend fires through the
// Do* members.
//
// The keyboard focus is part of the model too (TForm::ActiveControl), so that the
// headless backend and the tests see what the real window does: the focus never rests
// on a hidden or disabled control (it moves on to the next usable one in the tab
// order), Tab and Shift+Tab walk the tab order (an edit box they reach has its whole
// text selected, as the dialog manager does), Enter presses the focused button (or,
// from an edit box, the default button) and Escape the cancel button.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/vcl/vcl_text.h"

// Colours: an RGB value 0x00BBGGRR, or a system colour (kSystemColorFlag | the index of
// the Win32 system colour, as GetSysColor takes it).
using TColor = uint32_t;
constexpr TColor kSystemColorFlag = 0x80000000u;
constexpr TColor clBlack = 0x000000u;
constexpr TColor clWhite = 0xFFFFFFu;
constexpr TColor clWindow = kSystemColorFlag | 5;        // COLOR_WINDOW
constexpr TColor clWindowText = kSystemColorFlag | 8;    // COLOR_WINDOWTEXT
constexpr TColor clBtnFace = kSystemColorFlag | 15;      // COLOR_BTNFACE

// The toolkit's error record: a message, which Application->ShowException displays.
// Nothing throws it: the program is built without C++ exceptions, and a toolkit failure
// ends the program through VclFatalError.
class Exception {
 public:
  explicit Exception(const VclText& message) : message_(message) {}
  const VclText& Message() const { return message_; }

 private:
  VclText message_;
};

// The toolkit's fatal error: shows the message the way ShowException does (a message
// box in the Windows build), flushes the open stdio files and ends the program with
// exit status 0. Used when the toolkit cannot go on (a window that cannot be made) and,
// in the Windows build, for the C++ library's errors (out of memory, a string too long).
// Allocates nothing, so that it also serves when memory ran out.
[[noreturn]] void VclFatalError(const char* message);

class TObject {
 public:
  virtual ~TObject() = default;
};

// The toolkit's fixed capacities: a form's controls, its dialogs and timers, the forms
// of the application (the tests create and destroy theirs between cases).
constexpr size_t kMaxFormControls = 32;
constexpr size_t kMaxFormComponents = 4;
constexpr size_t kMaxForms = 4;

// Up to Capacity items in the order they were added; one more is a fault of the
// program, which ends it through VclFatalError.
template <class T, size_t Capacity>
class VclList {
 public:
  void Add(T item) {
    if (count_ == Capacity) VclFatalError("Too many toolkit objects");
    items_[count_++] = item;
  }
  void Clear() { count_ = 0; }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  T operator[](size_t i) const { return items_[i]; }
  T& operator[](size_t i) { return items_[i]; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  T items_[Capacity] = {};
  size_t count_ = 0;
};

// Bytes on the heap that their owner copies on assignment and frees when it goes (a
// picture's pixels). A failed allocation ends the program through VclFatalError.
class VclBytes {
 public:
  VclBytes() = default;
  VclBytes(const VclBytes& other) { assign(other.bytes_, other.bytes_ + other.size_); }
  VclBytes& operator=(const VclBytes& other) {
    if (this != &other) assign(other.bytes_, other.bytes_ + other.size_);
    return *this;
  }
  VclBytes(VclBytes&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
    other.bytes_ = nullptr;
    other.size_ = 0;
  }
  VclBytes& operator=(VclBytes&& other) noexcept {
    VclBytes gone(static_cast<VclBytes&&>(*this));
    bytes_ = other.bytes_;
    size_ = other.size_;
    other.bytes_ = nullptr;
    other.size_ = 0;
    return *this;
  }
  ~VclBytes() { std::free(bytes_); }
  // Replaces the bytes with those of [from, to) (none when from is null).
  void assign(const uint8_t* from, const uint8_t* to) {
    const size_t size = from ? static_cast<size_t>(to - from) : 0;
    uint8_t* bytes = Allocate(size);
    if (size > 0) std::memcpy(bytes, from, size);
    Take(bytes, size);
  }
  // Replaces the bytes with size bytes of the value fill.
  void assign(size_t size, uint8_t fill) {
    uint8_t* bytes = Allocate(size);
    if (size > 0) std::memset(bytes, fill, size);
    Take(bytes, size);
  }
  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint8_t operator[](size_t i) const { return bytes_[i]; }

 private:
  static uint8_t* Allocate(size_t size) {
    if (size == 0) return nullptr;
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(size));
    if (!bytes) VclFatalError("Out of memory");
    return bytes;
  }
  void Take(uint8_t* bytes, size_t size) {
    std::free(bytes_);
    bytes_ = bytes;
    size_ = size;
  }
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

// An event: the object a handler belongs to and one of its methods, the toolkit's
// closure. Two pointers, no allocation; unset, it is false and is not called.
//   button->OnClick = TNotifyEvent::Of<&TForm1::Button1Click>(form);
template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  template <auto Method, class T>
  static TEvent Of(T* object) {
    return TEvent(object, [](void* self, Args... args) { (static_cast<T*>(self)->*Method)(args...); });
  }
  explicit operator bool() const { return call_ != nullptr; }
  void operator()(Args... args) const { call_(object_, args...); }

 private:
  TEvent(void* object, void (*call)(void*, Args...)) : object_(object), call_(call) {}
  void* object_ = nullptr;
  void (*call_)(void*, Args...) = nullptr;
};

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using TNotifyEvent = TEvent<TObject* /* sender */>;
using TCloseQueryEvent = TEvent<TObject* /* sender */, bool& /* canClose */>;
using TCloseEvent = TEvent<TObject* /* sender */, TCloseAction& /* action */>;

// A font: face name, character height in pixels (the backend asks for that character
// height, not the cell height), bold or regular, colour.
struct TFontModel {
  const char* face = "";        // empty: the system's default font
  int pixelHeight = 0;
  bool bold = false;
  TColor color = clWindowText;
};

enum class TControlKind { Label, Edit, Button, Image };

// What a property change touched; the backend mirrors only that.
enum class VclProperty {
  Text, Visible, Enabled, Color, ReadOnly, TabStop, Font, MaxLength, Picture, WrapWidth, Selection
};

// The keys the form itself gives a meaning among its controls.
enum class TKey { Tab, Enter, Escape };

// A picture decoded to 24-bit pixels: rows top-down, each row width * 3 bytes in the
// order red, green, blue, rows packed without padding.
struct TPictureModel {
  int width = 0;
  int height = 0;
  VclBytes rgb;
};

// Every property of one control. Positions are within the form's client area.
struct TControlModel {
  const char* name = "";       // "Button1"
  TControlKind kind = TControlKind::Label;
  int left = 0, top = 0, width = 0, height = 0;
  TFontModel font;
  int tabOrder = -1;           // -1: the control is not in the tab order at all
  bool tabStop = false;
  VclText text;                // caption (label, button) or text (edit)
  bool visible = true;
  bool enabled = true;
  bool readOnly = false;       // edit only
  int maxLength = 0;           // edit only; 0 = no limit
  bool autoSize = false;       // label only: sized to its text, grows right and down
  int wrapWidth = 0;           // label only: 0 = a line per line break; else lines break
                               //   at this width (between words, or inside a word that
                               //   is longer than a line) and the label grows down
  int selStart = 0;            // edit only: the selection the program set (the text
  int selLength = 0;           //   set anew selects nothing and puts the caret first)
  TColor color = clBtnFace;    // background (edit: its box; label: follows the form)
  TPictureModel picture;       // image only
  bool isDefault = false;      // button only: Enter presses it when no button has the focus
  bool isCancel = false;       // button only: Escape presses it
};

class TForm;

class TControl : public TObject {
 public:
  TControl(TForm* owner, const char* name, TControlKind kind, int left, int top, int width,
           int height);
  const TControlModel& Model() const { return model_; }
  TForm* Owner() const { return owner_; }
  const char* Name() const { return model_.name; }

  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetFont(const TFontModel& font);
  void SetColor(TColor color);
  void SetTabOrder(int tabOrder, bool tabStop);
  bool Visible() const { return model_.visible; }
  bool Enabled() const { return model_.enabled; }
  // May hold the keyboard focus: shown and enabled.
  bool CanFocus() const { return model_.visible && model_.enabled; }
  // Tab and Shift+Tab stop here: it can take the focus and is a tab stop in the order.
  bool IsTabTarget() const { return CanFocus() && model_.tabStop && model_.tabOrder >= 0; }

  // For backends only: record the size that the real control took (an auto-sized
  // label), without telling the backend again.
  void BackendSetSize(int width, int height);

  void* backendData = nullptr;   // the backend's handle of the real control

 protected:
  void SetTextProperty(const VclText& text);
  // The same from a zero-terminated text: a literal caption is copied into the model
  // once, without a temporary string at each call.
  void SetTextProperty(const char* text);
  TControlModel model_;
  TForm* owner_;
};

class TLabel : public TControl {
 public:
  TLabel(TForm* owner, const char* name, int left, int top, int width, int height);
  void SetCaption(const VclText& caption) { SetTextProperty(caption); }
  void SetCaption(const char* caption) { SetTextProperty(caption); }
  const VclText& Caption() const { return model_.text; }
  // Lines longer than width pixels break (0: never), so that a long text stays inside
  // the window; the label keeps its left edge and grows down.
  void SetWrapWidth(int width);
};

class TEdit : public TControl {
 public:
  TEdit(TForm* owner, const char* name, int left, int top, int width, int height);
  // Sets the text as the program gives it; like the real box, the maximum length limits
  // only what the user types.
  void SetText(const VclText& text);
  void SetText(const char* text);
  const VclText& Text();                   // the text as the user left it
  void SetReadOnly(bool readOnly);
  void SetTabStop(bool tabStop);
  void SetMaxLength(int maxLength);
  bool ReadOnly() const { return model_.readOnly; }
  // Selects the whole text, so that what the user types replaces it.
  void SelectAll();
  TNotifyEvent OnChange;

  // For backends: the user changed the text; model only, then the change event.
  void BackendSetText(const VclText& text);
  // For backends: the real box's text, model only, no event.
  void BackendStoreText(const VclText& text);
  // For backends: the selection the user left (model only).
  void BackendSetSelection(int start, int length);
  void DoChange();
};

class TButton : public TControl {
 public:
  TButton(TForm* owner, const char* name, int left, int top, int width, int height);
  void SetCaption(const VclText& caption) { SetTextProperty(caption); }
  void SetCaption(const char* caption) { SetTextProperty(caption); }
  const VclText& Caption() const { return model_.text; }
  TNotifyEvent OnClick;
  // The default button: Enter presses it while the focus is on a control that is not a
  // button; it is drawn as the default button then.
  void SetDefault(bool isDefault);
  bool Default() const { return model_.isDefault; }
  // The cancel button: Escape presses it.
  void SetCancel(bool isCancel) { model_.isCancel = isCancel; }
  bool Cancel() const { return model_.isCancel; }

  // For backends: the user clicked. A hidden or disabled button does not react; the
  // answer says whether the click ran.
  bool DoClick();
};

// Largest picture side accepted, against a header that claims absurd dimensions.
constexpr int kMaxPictureSide = 8192;

// A JPEG picture, decoded into 24-bit RGB rows: by the system's image codec (WIC) in the
// Windows build, by libjpeg in the host build.
class TJPEGImage {
 public:
  // Decodes a whole JPEG file held in memory. False (picture left empty) when the data
  // is not a JPEG that the decoder can decode.
  bool LoadFromMemory(const uint8_t* data, size_t size);
  const TPictureModel& Picture() const { return picture_; }

 private:
  TPictureModel picture_;
};

class TImage : public TControl {
 public:
  TImage(TForm* owner, const char* name, int left, int top, int width, int height);
  // Shows the picture at its natural size in the control's top-left corner.
  void SetPicture(const TJPEGImage& jpeg);
};

enum TOpenOption : uint32_t {
  ofHideReadOnly = 1u << 0,
  ofNoChangeDir = 1u << 1,
  ofEnableSizing = 1u << 2,
};
using TOpenOptions = uint32_t;

struct TOpenDialogModel {
  const char* name = "";
  VclText title;
  VclText initialDir;
  VclText fileName;
  TOpenOptions options = 0;
};

class TOpenDialog : public TObject {
 public:
  TOpenDialog(TForm* owner, const char* name);
  const TOpenDialogModel& Model() const { return model_; }
  void SetTitle(const VclText& title) { model_.title = title; }
  void SetInitialDir(const VclText& dir) { model_.initialDir = dir; }
  void SetFileName(const VclText& fileName) { model_.fileName = fileName; }
  void SetOptions(TOpenOptions options) { model_.options = options; }
  const VclText& FileName() const { return model_.fileName; }

  // Shows the dialog modally; true when the user accepted a file name. OnCanClose runs
  // while the dialog is closing on an accepted name, OnClose after it closed.
  bool Execute();
  TCloseQueryEvent OnCanClose;
  TNotifyEvent OnClose;

  // For backends: the user accepted fileName; the answer says whether the dialog may
  // close (OnCanClose had its say).
  bool DoCanClose(const VclText& fileName);

  void* backendData = nullptr;

 private:
  TOpenDialogModel model_;
  TForm* owner_;
};

// A timer. This toolkit never fires it; the window keeps one, disabled.
class TTimer : public TObject {
 public:
  explicit TTimer(TForm* owner);
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Enabled() const { return enabled_; }
  TNotifyEvent OnTimer;

 private:
  bool enabled_ = true;
};

struct TFormModel {
  const char* name = "";
  VclText caption;
  int left = 0, top = 0, width = 0, height = 0;   // outer size, frame included
  TColor color = clBtnFace;
  TFontModel font;
};

enum class VclFormProperty { Caption, Position, Color };

class TForm : public TObject {
 public:
  TForm(const char* name, int left, int top, int width, int height);
  ~TForm() override;
  const TFormModel& Model() const { return model_; }
  const VclList<TControl*, kMaxFormControls>& Controls() const { return controls_; }
  TControl* FindControl(const char* name) const;

  void SetLeft(int left);
  void SetTop(int top);
  int Width() const { return model_.width; }
  int Height() const { return model_.height; }
  void SetCaption(const VclText& caption);
  const VclText& Caption() const { return model_.caption; }
  void SetColor(TColor color);
  TColor Color() const { return model_.color; }
  void SetFont(const TFontModel& font) { model_.font = font; }

  // Asks the window to close: OnClose runs, then the backend closes the window, which
  // ends the application when this is the main form. Later requests do nothing.
  void Close();
  bool Closed() const { return closed_; }
  // Paints the window now, before a long operation that blocks the message loop.
  void Repaint();

  // The control that holds the keyboard focus (within this form), or null when none
  // can: then, once a control can, the default button or the first tab stop takes it.
  TControl* ActiveControl() const { return activeControl_; }
  // Gives the focus to control when it can take it; at design time, the control that
  // has the focus when the window is first shown.
  void SetActiveControl(TControl* control);
  // Moves the focus to the next (or previous) tab stop that can take it, wrapping round;
  // an edit box it reaches has its whole text selected.
  void SelectNext(bool forward);
  // The button drawn as the default button: the focused button, else the default
  // button when the focus is elsewhere.
  bool LooksDefault(const TControl* control) const;
  // A key pressed in the window: Tab (Shift+Tab backward) walks the tab order; Enter
  // presses the focused button, or from any other control the default button; Escape
  // presses the cancel button. True when the key was used.
  bool DoKey(TKey key, bool shift);

  TNotifyEvent OnCreate;
  TCloseEvent OnClose;

  // For the application object: runs OnCreate.
  void DoCreate();
  // For backends: record the outer bounds the real window took, model only.
  void BackendSetBounds(int left, int top, int width, int height);
  // For backends: the user put the focus on control (a click on it).
  void BackendSetActiveControl(TControl* control);
  // For the controls: one of them changed whether it can take the focus. Outside an
  // event the focus is settled at once, within one when the event ends.
  void ControlFocusabilityChanged(TControl* control);
  // For the controls: an event handler (a click) runs between these two.
  void BeginEvent();
  void EndEvent();

  void* backendData = nullptr;

 private:
  friend class TControl;
  friend class TOpenDialog;
  friend class TTimer;
  TFormModel model_;
  VclList<TControl*, kMaxFormControls> controls_;       // owned, in creation order
  VclList<TObject*, kMaxFormComponents> components_;    // dialogs and timers, owned
  bool closed_ = false;
  TControl* activeControl_ = nullptr;
  int eventDepth_ = 0;

  // A focus on a control that can no longer hold it moves on to the next usable one in
  // the tab order; no focus (or none after it) goes to the default button when it can
  // take it, else to the first tab stop that can.
  void SettleFocus();

  void MoveFocusTo(TControl* control);
  // The next tab stop after from (before it, backward) that can take the focus, wrapping
  // round; from itself only when nothing else can; null when nothing can.
  TControl* NextTabTarget(const TControl* from, bool forward) const;
};

class TScreen : public TObject {
 public:
  int Width() const;
  int Height() const;
};

class TApplication : public TObject {
 public:
  void Initialize();
  // Creates a form of class T: the form's constructor builds its controls, the backend
  // makes the real window, then the form's OnCreate runs. The first form created is
  // the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T();
    reference = form;
    AddForm(form);
  }
  // Runs the message loop until the main form has closed.
  void Run();
  void ShowException(const Exception& exception);
  TForm* MainForm() const { return mainForm_; }

  // Deletes every form created; for tests, between cases.
  void DestroyForms();

 private:
  void AddForm(TForm* form);
  TForm* mainForm_ = nullptr;
  VclList<TForm*, kMaxForms> forms_;
};

extern TApplication* Application;
extern TScreen* Screen;
