# The Windows programs, included from the WIN32 branch of CMakeLists.txt:
#
#   vq3k-setup.exe  the installer: its program entry (src/ui/main_win32.cpp), the ui
#                   layer and those beneath it, the win32 runtime backend, the
#                   allocations, the payload blocks and the resources (icon, manifest,
#                   version). A GUI program, statically linked: it needs no DLL that
#                   Windows lacks.
#                   The build prints its SHA-256; the toolchain leaves no time stamp in
#                   the image, so the same sources give the same bytes.
#   the e2e driver  tests/e2e/e2e.cmake.
enable_language(RC)

add_executable(vq3k-setup WIN32 ${CMAKE_SOURCE_DIR}/src/ui/main_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/ui/startup_hooks_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/platform/vcl/library_errors_win32.cpp
               ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.rc)
target_compile_options(vq3k-setup PRIVATE ${VQ3K_PRODUCT_COMPILE_OPTIONS})
# The resource compiler finds the icon and the manifest beside the .rc file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.rc APPEND PROPERTY
             OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.ico
                            ${CMAKE_SOURCE_DIR}/src/ui/resources/vq3k-setup.manifest)
target_include_directories(vq3k-setup PRIVATE ${CMAKE_SOURCE_DIR}/src/ui/resources)
target_link_libraries(vq3k-setup PRIVATE vq3k_layer_ui vq3k_rtl vq3k_allocate vq3k_payload_data
                      comdlg32 comctl32 gdi32 user32)
# -s: no symbols in the shipped image.
# -flto -Os: the link-time optimisation of the product, for size like the compile.
# -Map: the linker's map, which scripts/stub-size.sh reads for the largest parts.
target_link_options(vq3k-setup PRIVATE -s -static -Wl,--no-insert-timestamp
                    -flto -Os -Wl,-Map=${CMAKE_BINARY_DIR}/vq3k-setup.map)
# The start-up's relocator is left out (src/ui/startup_hooks_win32.cpp): a link that
# would need it fails here.
add_custom_command(TARGET vq3k-setup POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DMAP=${CMAKE_BINARY_DIR}/vq3k-setup.map
          -P ${CMAKE_SOURCE_DIR}/cmake/check-no-pseudo-relocs.cmake
  COMMAND ${CMAKE_COMMAND} -E sha256sum $<TARGET_FILE:vq3k-setup>
  VERBATIM)

include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
