# CMake toolchain for the Windows build: mingw-w64 gcc for x86_64-w64-mingw32.
#
# The posix thread model is used so that the whole C++ library is there; with -static its
# thread library is linked in as well, and the program needs no DLL that Windows does not
# ship. The images are reproducible: no time stamp in the PE header and no build folder
# in the code (__FILE__ and debug paths are mapped to the source tree's relative form).
#
#   cmake -S . -B build/win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VQ3K_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VQ3K_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VQ3K_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VQ3K_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VQ3K_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VQ3K_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come from the mingw sysroot and from the prefixes given on the
# command line (CMAKE_PREFIX_PATH, JPEG_ROOT); build tools from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${VQ3K_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Reproducible code: source paths relative to the tree, no build folder in the image.
# No -ffunction-sections: the product is optimised at link time, which drops whatever
# the program never reaches before the linker sees it, so a section per function only
# aligned every function to 16 bytes (1536 bytes of vq3k-setup.exe). Not
# -fdata-sections: this compiler then puts every zero-initialised variable in a .data$
# section that takes its full size in the file (a 1 MB buffer made a 1 MB exe).
get_filename_component(VQ3K_MINGW_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(VQ3K_MINGW_COMPILE_FLAGS "-ffile-prefix-map=${VQ3K_MINGW_SOURCE_ROOT}/=")
set(CMAKE_C_FLAGS_INIT "${VQ3K_MINGW_COMPILE_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${VQ3K_MINGW_COMPILE_FLAGS}")

# Static C and C++ runtime and thread library; no link time stamp in the PE header;
# the unused sections of the libraries' objects dropped.
set(VQ3K_MINGW_LINK_FLAGS
    "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp -Wl,--gc-sections")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${VQ3K_MINGW_LINK_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${VQ3K_MINGW_LINK_FLAGS}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${VQ3K_MINGW_LINK_FLAGS}")

# The libraries CMake adds to every link, without kernel32: the compiler driver names
# kernel32 itself, after the C runtime, and a kernel32 named before it makes this ld
# (2.40) crash in the link-time optimised link of vq3k-setup.exe (cmake/windows-exe.cmake).
set(CMAKE_CXX_STANDARD_LIBRARIES "-luser32 -lgdi32 -lwinspool -lshell32 -lole32 -loleaut32 -luuid -lcomdlg32 -ladvapi32"
    CACHE STRING "" FORCE)
set(CMAKE_C_STANDARD_LIBRARIES "${CMAKE_CXX_STANDARD_LIBRARIES}" CACHE STRING "" FORCE)

# Built for size (MinSizeRel, mk/cross.mk): -Oz, the smallest code this compiler makes,
# in place of CMake's -Os (512 bytes less in vq3k-setup.exe). VQ3K_SIZE_FLAGS, each
# measured alone on vq3k-setup.exe: -malign-data=abi aligns data as the ABI asks, not
# to 32 bytes for vector loads (176 bytes less of read-only data); -fno-jump-tables
# compiles a switch to compares (352 bytes less of tables for 240 more of code).
set(VQ3K_SIZE_FLAGS "-malign-data=abi -fno-jump-tables")
set(CMAKE_C_FLAGS_MINSIZEREL "-Oz -DNDEBUG ${VQ3K_SIZE_FLAGS}" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_MINSIZEREL "-Oz -DNDEBUG ${VQ3K_SIZE_FLAGS}" CACHE STRING "" FORCE)
