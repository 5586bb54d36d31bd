// The backend interface of the toolkit layer (vcl.h): the few functions through which
// the toolkit's model objects reach a real window system. Two backends implement it:
// vcl_win32.cpp (the Windows build: real Win32 controls) and vcl_headless.cpp (the
// native build: the models alone, driven by tests through vcl_headless.h).
//
// The model objects are the truth for every property the program sets; a backend
// mirrors them and reports back only what the user did (clicks, typed text, the file
// name accepted in the dialog, a close from the window's own frame).
//
// What the win32 backend must do, function by function:
//
// VclBackendInitialize — once, from Application->Initialize(): register the window
//   class, initialise the common controls.
// VclBackendCreateForm(form) — make the real top-level window at the form's model
//   bounds (outer size, frame included, the default sizable frame with system menu,
//   minimise and maximise boxes), hidden, with the model's caption and colour, and one
//   real control per entry of form->Controls() from its TControlModel: Label -> STATIC
//   (text with line breaks, no wrapping, sized to its text when autoSize: report the
//   size with BackendSetSize; its background is the form's colour), Edit -> EDIT
//   (single line, ES_AUTOHSCROLL, EM_LIMITTEXT maxLength, read-only state, colour),
//   Button -> BUTTON (BS_PUSHBUTTON, never default), Image -> a bitmap built from
//   model.picture (24-bit RGB rows top-down; a DIB wants BGR rows padded to 4 bytes)
//   drawn at the control's top-left at its natural size. Fonts: face, character height
//   pixelHeight (CreateFont with a negative height), bold. Colours: an RGB TColor is
//   0x00BBGGRR as COLORREF; a system colour (kSystemColorFlag set) is
//   GetSysColor(color & 0xFF). Tab order: the controls with tabStop set, ascending
//   tabOrder (WS_TABSTOP and the Z order). Hidden and disabled states as in the
//   models. Store handles in backendData. Return false when the window cannot be made
//   (the application then ends through VclFatalError).
//   Controls never move or resize with the window.
// VclBackendFormChanged(form, what) — mirror the caption, position (left/top) or
//   colour of the form (a colour change repaints the form and its labels).
//   May be called before VclBackendCreateForm (backendData still null): ignore it then.
// VclBackendControlChanged(control, what) — mirror one property of one control
//   (text, visible, enabled, colour, read-only, tab stop, font, max length, picture).
//   May be called before its form was created (backendData null): ignore it then.
// VclBackendReadEditText(edit) — copy the real edit box's current text into the
//   model with edit->BackendStoreText(text), which fires no event (TEdit::Text() calls
//   this before it answers).
// VclBackendRepaint(form) — paint the form and all its controls now (RedrawWindow with
//   RDW_UPDATENOW | RDW_ALLCHILDREN, or UpdateWindow on each).
// VclBackendRequestClose(form) — called by TForm::Close() after the form's OnClose has
//   run: destroy the real window; for the main form end the message loop
//   (PostQuitMessage). The window's own close box (WM_CLOSE) must call form->Close(),
//   never DefWindowProc, so that OnClose runs exactly once.
// VclBackendExecuteOpenDialog(dialog) — show GetOpenFileName modally for the dialog's
//   model: title, initial folder, preset file name, options (ofHideReadOnly ->
//   OFN_HIDEREADONLY, ofNoChangeDir -> OFN_NOCHANGEDIR, ofEnableSizing ->
//   OFN_ENABLESIZING), with a hook (OFN_EXPLORER | OFN_ENABLEHOOK) that on CDN_FILEOK
//   reads the full file name and calls dialog->DoCanClose(name); when that answers
//   false the dialog stays open. Return true when the user accepted a name (the model's
//   fileName then holds it), false on cancel.
// VclBackendRunMessageLoop(mainForm) — show the main form (unless it already closed,
//   for instance during its OnCreate) and run the message loop until it has closed.
//   Button clicks call button->DoClick(); edit changes (EN_CHANGE) call
//   edit->BackendSetText(current text), which fires the change event.
// VclBackendScreenWidth/Height — the primary screen's size in pixels.
// VclBackendShowException(message) — the standard display of an escaped toolkit
//   exception (a message box with the text).
#pragma once
#include "platform/vcl/vcl.h"

void VclBackendInitialize();
bool VclBackendCreateForm(TForm* form);
void VclBackendFormChanged(TForm* form, VclFormProperty what);
void VclBackendControlChanged(TControl* control, VclProperty what);
void VclBackendReadEditText(TEdit* edit);
void VclBackendRepaint(TForm* form);
void VclBackendRequestClose(TForm* form);
bool VclBackendExecuteOpenDialog(TOpenDialog* dialog);
void VclBackendRunMessageLoop(TForm* mainForm);
int VclBackendScreenWidth();
int VclBackendScreenHeight();
void VclBackendShowException(const char* message);
