// What mingw-w64's start-up object (crt2.o) asks of the runtime library, in the slim
// form this program needs: defined here, so that the linker takes these and leaves the
// library's larger objects out (their code, their imports, the TLS directory).
//
// - No run-time pseudo-relocations (data imported from a DLL by a plain name): the
//   build checks the linker's map for them (cmake/check-no-pseudo-relocs.cmake) and
//   fails when there are any, so the relocator has nothing to do.
// - No thread-local storage: the program has one thread and no thread_local data, so
//   there is no TLS callback to run.
// - The unhandled-exception filter passes every exception on, to the system's own
//   handling of a crash (the program installs no signal handlers for it to call).
// - No handler for the math library's errors: msvcrt's default handling.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

extern "C" {

void _pei386_runtime_relocator() {}

PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
int __mingw_initltssuo_force = 0;
int __mingw_initltsdrot_force = 0;
int __mingw_initltsdyn_force = 0;

LPTOP_LEVEL_EXCEPTION_FILTER __mingw_oldexcpt_handler = nullptr;
LONG WINAPI _gnu_exception_handler(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

int _matherr(void*) { return 0; }

}  // extern "C"
