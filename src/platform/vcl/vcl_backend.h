// The backend interface of the toolkit layer (vcl.h): the few functions through which
// the toolkit's model objects reach a real window system. vcl_win32.cpp implements it
// with real Win32 controls; vcl_headless.cpp with the models alone, driven by tests
// through vcl_headless.h.
//
// The contract: the model objects are the truth for every property the program sets;
// a backend mirrors each change and reports back only what the user did (a click, typed
// text, the file name accepted in the dialog, a close from the window's frame). Two
// rules a backend must keep:
// - A change may arrive before its form's window exists (backendData still null); it
//   is ignored then, since creating the window copies every model property anyway.
// - The window's own close box goes through TForm::Close(), never straight to the
//   window system, so that the form's OnClose runs exactly once whatever closed it.
#pragma once
#include "platform/vcl/vcl.h"

// Once, from Application->Initialize().
void VclBackendInitialize();
// Makes the hidden top-level window and one real control per model control; false when
// it cannot (the application then ends through VclFatalError).
bool VclBackendCreateForm(TForm* form);
// Mirror one changed property of the form or of one control.
void VclBackendFormChanged(TForm* form, VclFormProperty what);
void VclBackendControlChanged(TControl* control, VclProperty what);
// The form's focus (ActiveControl) changed: move the real focus there when the window
// is active, and draw the default button's border on the button that LooksDefault.
void VclBackendFocusChanged(TForm* form);
// Copies the real edit box's text into the model without firing its change event.
void VclBackendReadEditText(TEdit* edit);
// Paints the form and its controls now, not later.
void VclBackendRepaint(TForm* form);
// After the form's OnClose: destroy the window; for the main form, end the loop.
void VclBackendRequestClose(TForm* form);
// The file-open dialog, modal; its can-close event may keep it open. True when the
// user accepted a name (then in the model's fileName).
bool VclBackendExecuteOpenDialog(TOpenDialog* dialog);
// Shows the main form (unless it closed already) and runs the loop until it closes.
void VclBackendRunMessageLoop(TForm* mainForm);
int VclBackendScreenWidth();
int VclBackendScreenHeight();
// The standard display of an escaped toolkit exception: a message box with the text.
void VclBackendShowException(const char* message);
