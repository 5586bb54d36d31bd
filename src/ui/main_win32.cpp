// The program entry of vq3k-setup.exe: narrows the DLL search to the system folder,
// then initialises the application, creates the main window Form1 (its creation handler
// runs the start-up) and runs the message loop until the window has closed. The exit
// status is 0; a toolkit failure ends the program through VclFatalError (a message
// box, then exit status 0 too).
// The toolkit's names first: windows.h defines macros (AddForm among them) that would
// otherwise rename them.
#include "platform/vcl/vcl.h"
#include "ui/basis.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

// An installer is often started from a download folder that holds other files: no DLL
// may be loaded from the program's own folder or the current folder by a bare name.
// SetDefaultDllDirectories exists from Windows 8 on (and on Windows 7 with its update);
// it is looked up in kernel32, which every process has loaded, so that the program
// still starts where it is missing. SetDllDirectory("") takes the current folder out
// of the search order on every version.
void RestrictDllSearchToSystem() {
  using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
  if (found) {
    const DWORD kSearchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32
    reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(found))(kSearchSystem32);
  }
  SetDllDirectoryA("");
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearchToSystem();
  Application->Initialize();
  Application->CreateForm(Form1);
  Application->Run();
  return 0;
}
