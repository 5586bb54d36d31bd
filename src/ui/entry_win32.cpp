// The process entry of vq3k-setup.exe, in place of mingw-w64's start-up object crt2.o
// (the exe is linked with -nostartfiles, cmake/windows-exe.cmake): it runs the
// program's static constructors, calls WinMain and ends the process through the C
// runtime's exit, which runs the exit handlers and flushes the open streams.
//
// The program needs nothing else of crt2.o's start-up. msvcrt.dll sets up its heap, its
// environment and its streams itself when the loader attaches it. WinMain reads none of
// its arguments (the toolkit asks the system for the module handle and shows its window
// with SW_SHOWDEFAULT, which takes the starting program's choice), so the command line
// is not parsed. There is no thread-local storage, so no TLS callback to run; no
// run-time pseudo-relocation (the build fails when the link needs any,
// cmake/check-no-pseudo-relocs.cmake); no exception filter of our own, so a crash goes
// to the system's own handling with the unwind tables (.pdata, .xdata) to walk its
// stack. msvcrt's handling of an invalid parameter stays its own (crt2.o set a handler
// that ignored them): the runtime layer checks what it passes (a null file, a negative
// descriptor) before it calls.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

extern "C" {

// The constructors' list that the linker's default script lays out: a -1 at its head,
// the constructors in link order, a null at its end.
using Constructor = void (*)();
extern Constructor __CTOR_LIST__[];

// C++ code registers the destructors of its static objects here. msvcrt's _onexit
// keeps them in the table that its exit runs.
int atexit(void (*handler)()) { return _onexit(reinterpret_cast<_onexit_t>(handler)) ? 0 : -1; }

// The entry point the linker gives a GUI program. Constructors run last to first, as
// the toolchain's own start-up runs them, so that an object of a library linked later
// is built before the objects that use it.
void WinMainCRTStartup() {
  Constructor* last = __CTOR_LIST__ + 1;
  while (*last) ++last;
  while (--last > __CTOR_LIST__) (*last)();
  std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWDEFAULT));
}

}  // extern "C"
