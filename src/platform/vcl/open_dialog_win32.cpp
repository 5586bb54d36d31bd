// The open dialog of the win32 backend: GetOpenFileName, Explorer style, with a hook
// procedure. When the user accepts a name, the dialog sends the hook CDN_FILEOK with the
// full name already in the OPENFILENAME buffer; the hook hands it to the dialog's
// can-close event, and keeps the dialog open when the event says so.
#include "platform/vcl/vcl_win32.h"

#include <commdlg.h>

#include <cstring>

#include "platform/vcl/vcl_backend.h"

namespace {

// Room for the accepted name; longer names make the dialog refuse them itself.
constexpr DWORD kFileNameCapacity = 1024;

UINT_PTR CALLBACK OpenDialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_NOTIFY) return 0;
  const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
  if (notify->hdr.code != CDN_FILEOK) return 0;
  TOpenDialog* dialog = reinterpret_cast<TOpenDialog*>(notify->lpOFN->lCustData);
  const bool canClose = dialog->DoCanClose(notify->lpOFN->lpstrFile);
  if (canClose) return 0;
  SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
  return 1;
}

DWORD FlagsOf(TOpenOptions options) {
  DWORD flags = OFN_EXPLORER | OFN_ENABLEHOOK;
  if (options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
  if (options & ofNoChangeDir) flags |= OFN_NOCHANGEDIR;
  if (options & ofEnableSizing) flags |= OFN_ENABLESIZING;
  return flags;
}

}  // namespace

bool VclBackendExecuteOpenDialog(TOpenDialog* dialog) {
  const TOpenDialogModel& m = dialog->Model();
  char fileName[kFileNameCapacity] = {};
  strncpy(fileName, m.fileName.c_str(), kFileNameCapacity - 1);

  OPENFILENAMEA request{};
  request.lStructSize = sizeof(request);
  TForm* main = Application->MainForm();
  request.hwndOwner = main ? Win32FormWindow(main) : nullptr;
  request.lpstrFile = fileName;
  request.nMaxFile = kFileNameCapacity;
  request.lpstrInitialDir = m.initialDir.empty() ? nullptr : m.initialDir.c_str();
  request.lpstrTitle = m.title.empty() ? nullptr : m.title.c_str();
  request.Flags = FlagsOf(m.options);
  request.lCustData = reinterpret_cast<LPARAM>(dialog);
  request.lpfnHook = OpenDialogHook;
  return GetOpenFileNameA(&request) != FALSE;
}
