# The Windows programs, included from the WIN32 branch of CMakeLists.txt:
#
#   vq3k-setup.exe  the installer: its process entry (src/ui/entry_win32.cpp, in place
#                   of mingw-w64's start-up object crt2.o), WinMain
#                   (src/ui/main_win32.cpp), the ui layer and those beneath it, the
#                   win32 runtime backend, the allocations, the payload blocks and the
#                   resources (icon, manifest, version). A GUI program, statically
#                   linked: it needs no DLL that Windows lacks.
#                   The build prints its SHA-256; the toolchain leaves no time stamp in
#                   the image, so the same sources give the same bytes.
#   the e2e driver  tests/e2e/e2e.cmake.
enable_language(RC)

add_executable(vq3k-setup WIN32 ${CMAKE_SOURCE_DIR}/src/ui/main_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/ui/entry_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/platform/vcl/library_errors_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.rc)
target_compile_options(vq3k-setup PRIVATE ${VQ3K_PRODUCT_COMPILE_OPTIONS})
# The resource compiler finds the icon and the manifest beside the .rc file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.rc APPEND PROPERTY
             OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.ico
                            ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.manifest)
target_include_directories(vq3k-setup PRIVATE ${CMAKE_SOURCE_DIR}/src/ui/resources)
# Every layer's library is named here, before any of Windows' import libraries: this
# binutils' ld (2.40) crashes with a segmentation fault after the link-time
# optimisation, when it searches the libraries again for what the optimised code
# calls, if an import library comes before our libraries in that search (as the
# transitive order would put comdlg32 to user32), or if kernel32's comes before the
# C runtime's (the toolchain file leaves it out of the standard libraries for that).
target_link_libraries(vq3k-setup PRIVATE vq3k_layer_ui vq3k_layer_install vq3k_layer_payload
                      vq3k_layer_codec vq3k_layer_installlist vq3k_layer_state
                      vq3k_layer_format vq3k_layer_vcl vq3k_rtl vq3k_allocate vq3k_payload_data
                      comdlg32 comctl32 gdi32 user32 ole32 uuid)
# -s: no symbols in the shipped image.
# -nostartfiles: no crt2.o; the entry point is WinMainCRTStartup of entry_win32.cpp.
#   --require-defined keeps it through the link-time optimisation (the linker's default
#   entry is no reference the optimiser sees: without it the whole program was dropped
#   as unreached, leaving an exe whose entry point is 0) and fails the link without it.
# -flto -Oz: the link-time optimisation of the product, for size like the compile, with
#   the compile's size flags (cmake/mingw-w64.cmake).
# -Map: the linker's map, which scripts/stub-size.sh reads for the largest parts.
separate_arguments(VQ3K_SIZE_FLAG_LIST UNIX_COMMAND "${VQ3K_SIZE_FLAGS}")
target_link_options(vq3k-setup PRIVATE -s -static -Wl,--no-insert-timestamp -nostartfiles
                    -Wl,--require-defined=WinMainCRTStartup -Wl,-e,WinMainCRTStartup
                    -flto -Oz ${VQ3K_SIZE_FLAG_LIST}
                    -Wl,-Map=${CMAKE_BINARY_DIR}/vq3k-setup.map)
# The program has no run-time relocator (src/ui/entry_win32.cpp): a link that would
# need it fails here.
add_custom_command(TARGET vq3k-setup POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/vq3k-setup.map
          -P ${CMAKE_SOURCE_DIR}/cmake/check-no-pseudo-relocs.cmake
  COMMAND ${CMAKE_COMMAND} -E sha256sum $<TARGET_FILE:vq3k-setup>
  VERBATIM)

include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
