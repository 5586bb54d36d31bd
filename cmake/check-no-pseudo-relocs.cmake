# Fails when the linked exe carries run-time pseudo-relocations: the program has no
# relocator (its own entry, src/ui/entry_win32.cpp, replaces mingw-w64's start-up), so
# none may be needed.
# The linker's map gives the list's size, __rt_psrelocs_size, which must be 0.
#
#   cmake -DMAP=build/win/vq3k-setup.map -P cmake/check-no-pseudo-relocs.cmake
file(STRINGS "${MAP}" lines REGEX " __rt_psrelocs_size = ")
if(NOT lines)
  message(FATAL_ERROR "${MAP}: the map gives no size of the pseudo-relocation list")
endif()
list(GET lines 0 line)
string(REGEX MATCH "0x[0-9a-f]+" size "${line}")
if(NOT size MATCHES "^0x0+$")
  message(FATAL_ERROR "vq3k-setup.exe needs run-time pseudo-relocations (${size} bytes "
          "of them); the program has no relocator: see src/ui/entry_win32.cpp")
endif()
