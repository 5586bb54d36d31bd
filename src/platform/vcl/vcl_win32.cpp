// The win32 backend of the toolkit layer: one real top-level window per form and one
// real control per control model (STATIC for a label, EDIT for an edit box, BUTTON for
// a push button; an image is a DIB that the form paints itself). Every model change is
// mirrored into its control; clicks, typing and the window's close box come back to the
// models. The open dialog lives in open_dialog_win32.cpp.
//
// All text is 8-bit, so the ANSI entry points are used throughout. Positions and sizes
// are pixels, as designed; nothing moves when the window is resized.
#include "platform/vcl/vcl_win32.h"

#include <commctrl.h>

#include <cstdlib>

#include "platform/vcl/vcl_backend.h"

namespace {

const char kFormClassName[] = "VQ3KForm";
// Control identifiers are the control's index in its form plus this; they stay clear of
// IDOK and IDCANCEL, which the dialog manager sends for Enter and Escape, so that no
// button acts as a default or cancel button.
constexpr int kFirstControlId = 100;
// Resource identifier of the program's icon.
constexpr int kIconResource = 1;

// ---- records and colours ----

Win32Form* FormData(const TForm* form) { return static_cast<Win32Form*>(form->backendData); }

Win32Control* ControlData(const TControl* control) {
  return static_cast<Win32Control*>(control->backendData);
}

HWND ControlWindow(const TControl* control) {
  const Win32Control* data = ControlData(control);
  return data ? data->window : nullptr;
}

COLORREF ColorRefOf(TColor color) {
  if (color & kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFF));
  return static_cast<COLORREF>(color);
}

// A brush per colour, made once and kept for the whole run (the window uses a handful).
HBRUSH BrushOf(TColor color) {
  if (color & kSystemColorFlag) return GetSysColorBrush(static_cast<int>(color & 0xFF));
  constexpr int kMaxBrushes = 16;
  static TColor colors[kMaxBrushes];
  static HBRUSH brushes[kMaxBrushes];
  static int count = 0;
  for (int i = 0; i < count; ++i)
    if (colors[i] == color) return brushes[i];
  HBRUSH brush = CreateSolidBrush(ColorRefOf(color));
  if (count < kMaxBrushes) {
    colors[count] = color;
    brushes[count++] = brush;
  }
  return brush;
}

TControl* ControlOfWindow(TForm* form, HWND window) {
  const int index = GetDlgCtrlID(window) - kFirstControlId;
  const auto& controls = form->Controls();
  if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
  return ControlWindow(controls[index]) == window ? controls[index] : nullptr;
}

VclText WindowText(HWND window) {
  const int length = GetWindowTextLengthA(window);
  if (length <= 0) return VclText();
  char* bytes = static_cast<char*>(malloc(static_cast<size_t>(length) + 1));
  if (!bytes) VclFatalError("Out of memory");
  const int got = GetWindowTextA(window, bytes, length + 1);
  VclText text(bytes, static_cast<size_t>(got > 0 ? got : 0));
  free(bytes);
  return text;
}

// ---- fonts, labels, pictures ----

void ApplyFont(TControl* control) {
  Win32Control* data = ControlData(control);
  const TFontModel& font = control->Model().font;
  if (!font.face || !*font.face || !data->window) return;
  // A negative height asks for the character height, not the cell height. Where the
  // face is missing, the font mapper picks the system's substitute.
  HFONT made = CreateFontA(-font.pixelHeight, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, font.face);
  if (!made) return;
  SendMessageA(data->window, WM_SETFONT, reinterpret_cast<WPARAM>(made), TRUE);
  if (data->font) DeleteObject(data->font);
  data->font = made;
}

// A label's style: one line per line break, or lines that break at its wrap width, also
// inside a word longer than a line (as a multiline edit box breaks them).
DWORD LabelStyle(const TControlModel& m) {
  return SS_NOPREFIX | (m.wrapWidth > 0 ? SS_LEFT | SS_EDITCONTROL : SS_LEFTNOWORDWRAP);
}

// A label is as large as its text: one line per line break, and with a wrap width the
// lines the static control breaks at it. It grows right and down from its fixed corner.
void FitLabelToText(TControl* control) {
  Win32Control* data = ControlData(control);
  if (!control->Model().autoSize || !data->window) return;
  const VclText& text = control->Model().text;
  const int wrapWidth = control->Model().wrapWidth;
  HDC dc = GetDC(data->window);
  HGDIOBJ oldFont = SelectObject(dc, data->font ? static_cast<HGDIOBJ>(data->font)
                                                : GetStockObject(DEFAULT_GUI_FONT));
  // The static control draws with these flags; measured with the same, the box holds
  // every line it draws.
  RECT box{0, 0, wrapWidth, 0};
  DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &box,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT |
                (wrapWidth > 0 ? DT_WORDBREAK | DT_EDITCONTROL : 0));
  SelectObject(dc, oldFont);
  ReleaseDC(data->window, dc);
  const int width = text.empty() ? 0 : box.right - box.left;
  const int height = box.bottom - box.top;
  SetWindowPos(data->window, nullptr, 0, 0, width, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  control->BackendSetSize(width, height);
}

// The picture model's RGB rows, top-down and packed, become a top-down 24-bit DIB:
// BGR order, each row padded to a multiple of 4 bytes.
void StorePicture(TControl* control) {
  Win32Control* data = ControlData(control);
  const TPictureModel& picture = control->Model().picture;
  const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) & ~static_cast<size_t>(3);
  data->pictureBits.assign(stride * static_cast<size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* from = picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3;
    BYTE* to = data->pictureBits.data() + static_cast<size_t>(y) * stride;
    for (int x = 0; x < picture.width; ++x) {
      to[3 * x + 0] = from[3 * x + 2];
      to[3 * x + 1] = from[3 * x + 1];
      to[3 * x + 2] = from[3 * x + 0];
    }
  }
  BITMAPINFOHEADER& header = data->pictureInfo.bmiHeader;
  header = BITMAPINFOHEADER{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = picture.width;
  header.biHeight = -picture.height;   // negative: rows run top-down
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
}

void InvalidateControlArea(TControl* control) {
  HWND form = Win32FormWindow(control->Owner());
  if (!form) return;
  const TControlModel& m = control->Model();
  RECT area{m.left, m.top, m.left + m.width, m.top + m.height};
  InvalidateRect(form, &area, TRUE);
}

// ---- focus ----
// The model (TForm::ActiveControl) decides where the focus is; the window mirrors it.
// What the user does with the mouse (a click gives a button the focus) is read back
// from the window before the model acts on a key or a click.

// The real focus taken over into the model, when it is on one of the form's controls.
void ReadFocus(TForm* form) {
  HWND window = Win32FormWindow(form);
  HWND focus = GetFocus();
  if (!window || !focus || GetParent(focus) != window) return;
  if (TControl* control = ControlOfWindow(form, focus)) form->BackendSetActiveControl(control);
}

// The focus where the model has it, while the window is the active one (otherwise the
// activation puts it there).
void PlaceFocus(TForm* form) {
  HWND window = Win32FormWindow(form);
  if (!window || GetActiveWindow() != window) return;
  HWND target = form->ActiveControl() ? ControlWindow(form->ActiveControl()) : nullptr;
  if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target)) target = window;
  if (GetFocus() != target) SetFocus(target);
}

// The heavy border of the default button on the button the model says looks default.
void DrawDefaultButton(TForm* form) {
  for (TControl* control : form->Controls()) {
    HWND window = ControlWindow(control);
    if (!window || control->Model().kind != TControlKind::Button) continue;
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR wanted = form->LooksDefault(control) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((style & BS_TYPEMASK) != wanted) SendMessageA(window, BM_SETSTYLE, static_cast<WPARAM>(wanted), TRUE);
  }
}

// The key a message of the loop presses in the form, if it is one the form handles.
bool FormKey(TForm* form, const MSG& message, TKey* key) {
  HWND window = Win32FormWindow(form);
  if (message.message != WM_KEYDOWN || !window ||
      (message.hwnd != window && GetParent(message.hwnd) != window))
    return false;
  switch (message.wParam) {
    case VK_TAB: *key = TKey::Tab; return true;
    case VK_RETURN: *key = TKey::Enter; return true;
    case VK_ESCAPE: *key = TKey::Escape; return true;
    default: return false;
  }
}

// Tab and Shift+Tab follow the Z order of the tab stops: put them in tabOrder, first
// at the top, then the controls outside the tab order, each group in creation order.
// A form has a handful of controls: an insertion sort, stable, keeps the library's
// merge sort out of the program.
int TabKey(const TControl* control) {
  const int order = control->Model().tabOrder;
  return order < 0 ? INT32_MAX : order;
}

void ArrangeTabOrder(TForm* form) {
  VclList<TControl*, kMaxFormControls> order = form->Controls();
  for (size_t i = 1; i < order.size(); ++i) {
    TControl* moving = order[i];
    size_t j = i;
    for (; j > 0 && TabKey(order[j - 1]) > TabKey(moving); --j) order[j] = order[j - 1];
    order[j] = moving;
  }
  for (TControl* control : order)
    if (HWND window = ControlWindow(control))
      SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
}

// ---- mirroring one property ----

void MirrorControl(TControl* control, VclProperty what) {
  Win32Control* data = ControlData(control);
  const TControlModel& m = control->Model();
  HWND window = data->window;
  if (m.kind == TControlKind::Image) {
    if (what == VclProperty::Picture) StorePicture(control);
    InvalidateControlArea(control);
    return;
  }
  if (!window) return;
  switch (what) {
    case VclProperty::Text:
      SetWindowTextA(window, m.text.c_str());
      FitLabelToText(control);
      break;
    case VclProperty::Visible:
      ShowWindow(window, m.visible ? SW_SHOWNA : SW_HIDE);
      break;
    case VclProperty::Enabled:
      EnableWindow(window, m.enabled ? TRUE : FALSE);
      break;
    case VclProperty::Color:
      InvalidateRect(window, nullptr, TRUE);
      break;
    case VclProperty::ReadOnly:
      SendMessageA(window, EM_SETREADONLY, m.readOnly ? TRUE : FALSE, 0);
      InvalidateRect(window, nullptr, TRUE);
      break;
    case VclProperty::TabStop: {
      LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
      style = m.tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
      SetWindowLongPtrA(window, GWL_STYLE, style);
      break;
    }
    case VclProperty::Font:
      ApplyFont(control);
      FitLabelToText(control);
      break;
    case VclProperty::MaxLength:
      SendMessageA(window, EM_LIMITTEXT, static_cast<WPARAM>(m.maxLength), 0);
      break;
    case VclProperty::WrapWidth: {
      const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
      SetWindowLongPtrA(window, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_EDITCONTROL)) | LabelStyle(m));
      FitLabelToText(control);
      InvalidateRect(window, nullptr, TRUE);
      break;
    }
    case VclProperty::Selection:
      SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(m.selStart),
                   static_cast<LPARAM>(m.selStart + m.selLength));
      break;
    case VclProperty::Picture:
      break;
  }
}

// ---- making the controls ----

void CreateControl(TForm* form, TControl* control, int index) {
  Win32Control* data = new Win32Control;
  control->backendData = data;
  const TControlModel& m = control->Model();
  DWORD style = WS_CHILD | (m.visible ? WS_VISIBLE : 0) | (m.enabled ? 0 : WS_DISABLED) |
                (m.tabStop && m.tabOrder >= 0 ? WS_TABSTOP : 0);
  DWORD exStyle = 0;
  const char* className = nullptr;
  switch (m.kind) {
    case TControlKind::Label:
      className = "STATIC";
      style |= LabelStyle(m);
      break;
    case TControlKind::Edit:
      className = "EDIT";
      style |= ES_LEFT | ES_AUTOHSCROLL | (m.readOnly ? ES_READONLY : 0);
      exStyle |= WS_EX_CLIENTEDGE;
      break;
    case TControlKind::Button:
      className = "BUTTON";
      style |= form->LooksDefault(control) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
      break;
    case TControlKind::Image:
      StorePicture(control);   // painted by the form
      return;
  }
  data->window = CreateWindowExA(exStyle, className, m.text.c_str(), style, m.left, m.top,
                                 m.width, m.height, FormData(form)->window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
                                 GetModuleHandleA(nullptr), nullptr);
  if (!data->window) return;
  ApplyFont(control);
  if (m.kind == TControlKind::Edit && m.maxLength > 0)
    SendMessageA(data->window, EM_LIMITTEXT, static_cast<WPARAM>(m.maxLength), 0);
  FitLabelToText(control);
}

// ---- the form's window procedure ----

void PaintForm(TForm* form, HDC dc) {
  HWND window = Win32FormWindow(form);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, BrushOf(form->Model().color));
  for (TControl* control : form->Controls()) {
    const TControlModel& m = control->Model();
    const Win32Control* data = ControlData(control);
    if (m.kind != TControlKind::Image || !m.visible || !data || data->pictureBits.empty()) continue;
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, m.left, m.top, m.left + m.width, m.top + m.height);
    StretchDIBits(dc, m.left, m.top, m.picture.width, m.picture.height, 0, 0, m.picture.width,
                  m.picture.height, data->pictureBits.data(), &data->pictureInfo, DIB_RGB_COLORS,
                  SRCCOPY);
    RestoreDC(dc, saved);
  }
}

// Colours of a label (the form's background, its font colour) and of an edit box (its
// own colour; a read-only box asks through WM_CTLCOLORSTATIC too).
LRESULT ControlColors(TForm* form, HDC dc, HWND window) {
  TControl* control = ControlOfWindow(form, window);
  if (!control) return reinterpret_cast<LRESULT>(BrushOf(form->Model().color));
  const TControlModel& m = control->Model();
  const TColor back = m.kind == TControlKind::Edit ? m.color : form->Model().color;
  SetTextColor(dc, ColorRefOf(m.font.color));
  SetBkColor(dc, ColorRefOf(back));
  return reinterpret_cast<LRESULT>(BrushOf(back));
}

void OnCommand(TForm* form, WPARAM wParam, LPARAM lParam) {
  HWND window = reinterpret_cast<HWND>(lParam);
  TControl* control = window ? ControlOfWindow(form, window) : nullptr;
  if (!control) return;
  const int code = HIWORD(wParam);
  if (control->Model().kind == TControlKind::Button && code == BN_CLICKED) {
    ReadFocus(form);   // a click with the mouse gave the button the focus
    static_cast<TButton*>(control)->DoClick();
  } else if (control->Model().kind == TControlKind::Edit && code == EN_CHANGE) {
    static_cast<TEdit*>(control)->BackendSetText(WindowText(window));
  }
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    TForm* created = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    FormData(created)->window = window;
  }
  TForm* form = reinterpret_cast<TForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!form) return DefWindowProcA(window, message, wParam, lParam);

  switch (message) {
    case WM_COMMAND:
      OnCommand(form, wParam, lParam);
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      return ControlColors(form, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(BrushOf(form->Model().color));
    case WM_ERASEBKGND:
      return 1;   // WM_PAINT fills the whole client area
    case WM_PRINTCLIENT:
      PaintForm(form, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PaintForm(form, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) ReadFocus(form);
      else if (!HIWORD(wParam)) PlaceFocus(form);
      return 0;
    case WM_SETFOCUS:
      // The window itself got the focus (activated, or its control went away): hand it
      // on to the model's control.
      if (form->ActiveControl()) PlaceFocus(form);
      return 0;
    case WM_CLOSE:
      // The close box: the form's own close request, so that its close handler runs once.
      form->Close();
      return 0;
    case WM_ENDSESSION:
      // The session ends: close as the user would, so that nothing is lost.
      if (wParam) form->Close();
      return 0;
    case WM_DESTROY:
      for (TControl* control : form->Controls())
        if (Win32Control* data = ControlData(control)) data->window = nullptr;
      FormData(form)->window = nullptr;
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

HWND Win32FormWindow(const TForm* form) {
  const Win32Form* data = form ? FormData(form) : nullptr;
  return data ? data->window : nullptr;
}

void VclBackendInitialize() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = FormProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kIconResource),
                                                    IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), 0));
  windowClass.hIconSm = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(kIconResource),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));   // IDC_ARROW
  windowClass.lpszClassName = kFormClassName;
  RegisterClassExA(&windowClass);
}

bool VclBackendCreateForm(TForm* form) {
  Win32Form* data = new Win32Form;
  form->backendData = data;
  const TFormModel& m = form->Model();
  // The default frame: sizable, with system menu, minimise and maximise boxes. The
  // window is made hidden; the message loop shows it.
  CreateWindowExA(0, kFormClassName, m.caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                  m.left, m.top, m.width, m.height, nullptr, nullptr, GetModuleHandleA(nullptr),
                  form);
  if (!data->window) {
    form->backendData = nullptr;
    delete data;
    return false;
  }
  const auto& controls = form->Controls();
  for (size_t i = 0; i < controls.size(); ++i) CreateControl(form, controls[i], static_cast<int>(i));
  ArrangeTabOrder(form);
  DrawDefaultButton(form);
  RECT bounds;
  GetWindowRect(data->window, &bounds);
  form->BackendSetBounds(bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top);
  return true;
}

void VclBackendFormChanged(TForm* form, VclFormProperty what) {
  HWND window = Win32FormWindow(form);
  if (!window) return;
  const TFormModel& m = form->Model();
  switch (what) {
    case VclFormProperty::Caption:
      SetWindowTextA(window, m.caption.c_str());
      break;
    case VclFormProperty::Position:
      SetWindowPos(window, nullptr, m.left, m.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case VclFormProperty::Color:
      // The labels take the form's colour as their background: repaint them too.
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
  }
}

void VclBackendControlChanged(TControl* control, VclProperty what) {
  if (!ControlData(control) || !Win32FormWindow(control->Owner())) return;
  MirrorControl(control, what);
}

void VclBackendFocusChanged(TForm* form) {
  if (!Win32FormWindow(form)) return;
  PlaceFocus(form);
  DrawDefaultButton(form);
}

void VclBackendReadEditText(TEdit* edit) {
  HWND window = ControlWindow(edit);
  if (window) edit->BackendStoreText(WindowText(window));
}

void VclBackendRepaint(TForm* form) {
  HWND window = Win32FormWindow(form);
  if (window)
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void VclBackendRequestClose(TForm* form) {
  HWND window = Win32FormWindow(form);
  if (window) DestroyWindow(window);
  if (form == Application->MainForm()) PostQuitMessage(0);
}

void VclBackendRunMessageLoop(TForm* mainForm) {
  HWND window = Win32FormWindow(mainForm);
  if (window && !mainForm->Closed()) {
    ShowWindow(window, SW_SHOWDEFAULT);
    UpdateWindow(window);
    PlaceFocus(mainForm);
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Tab, Enter and Escape are the form's own (TForm::DoKey); the dialog manager gives
    // the arrow keys and Space their meaning among the controls.
    TKey key;
    if (FormKey(mainForm, message, &key)) {
      ReadFocus(mainForm);
      if (mainForm->DoKey(key, GetKeyState(VK_SHIFT) < 0)) continue;
    }
    HWND form = Win32FormWindow(mainForm);
    if (form && IsDialogMessageA(form, &message)) {
      ReadFocus(mainForm);   // an arrow key may have moved the focus
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    ReadFocus(mainForm);     // a click may have moved the focus
  }
}

int VclBackendScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }
int VclBackendScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }

void VclBackendShowException(const char* message) {
  TForm* main = Application->MainForm();
  HWND owner = Win32FormWindow(main);
  const char* title = main && !main->Caption().empty() ? main->Caption().c_str() : "Error";
  MessageBoxA(owner, message, title, MB_OK | MB_ICONERROR);
}
