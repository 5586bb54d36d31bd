// The C++ library's error paths in vq3k-setup.exe, which is built without exceptions:
// each std::__throw_* hook that libstdc++'s containers and strings call (a string
// grown past its maximum, an index out of range, a failed allocation) and the global
// operator new and delete. Each error ends the program through the toolkit's fatal
// error (a message box, exit status 0) instead of throwing.
//
// Linked into the exe alone: these definitions take the place of the library's own,
// which throw, and so keep the library's exception machinery out of the image. Every
// hook the library declares is defined here, so that no member of the library that
// defines them is ever pulled in beside these (the linker would see two definitions).
#include <bits/functexcept.h>

#include <cstdlib>
#include <new>

#include "platform/vcl/vcl.h"

namespace {

constexpr const char* kOutOfMemory = "Out of memory";

[[noreturn]] void LibraryError(const char* what) {
  VclFatalError(what && *what ? what : "Internal error");
}

void* AllocateOrStop(std::size_t size) {
  // malloc(0) may answer null; every allocation must give a distinct pointer.
  if (void* block = std::malloc(size ? size : 1)) return block;
  VclFatalError(kOutOfMemory);
}

}  // namespace

namespace std {

void __throw_bad_exception() { LibraryError("Internal error (bad exception)"); }
void __throw_bad_alloc() { LibraryError(kOutOfMemory); }
void __throw_bad_array_new_length() { LibraryError(kOutOfMemory); }
void __throw_bad_cast() { LibraryError("Internal error (bad cast)"); }
void __throw_bad_typeid() { LibraryError("Internal error (bad typeid)"); }
void __throw_logic_error(const char* what) { LibraryError(what); }
void __throw_domain_error(const char* what) { LibraryError(what); }
void __throw_invalid_argument(const char* what) { LibraryError(what); }
void __throw_length_error(const char* what) { LibraryError(what); }
void __throw_out_of_range(const char* what) { LibraryError(what); }
// The format's arguments are left out: the text alone names the failing operation.
void __throw_out_of_range_fmt(const char* what, ...) { LibraryError(what); }
void __throw_runtime_error(const char* what) { LibraryError(what); }
void __throw_range_error(const char* what) { LibraryError(what); }
void __throw_overflow_error(const char* what) { LibraryError(what); }
void __throw_underflow_error(const char* what) { LibraryError(what); }
void __throw_ios_failure(const char* what) { LibraryError(what); }
void __throw_ios_failure(const char* what, int) { LibraryError(what); }
void __throw_system_error(int) { LibraryError("Internal error (system error)"); }
void __throw_future_error(int) { LibraryError("Internal error (future error)"); }
void __throw_bad_function_call() { LibraryError("Internal error (empty function called)"); }

}  // namespace std

void* operator new(std::size_t size) { return AllocateOrStop(size); }
void* operator new[](std::size_t size) { return AllocateOrStop(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
