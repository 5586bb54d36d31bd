# The host build's half of the banner test of wine_tests.exe: make_banner_reference
# decodes the banner with libjpeg and writes banner/banner_reference.cpp, which the
# cross build compiles into wine_tests.exe (mk/cross.mk passes its path).
add_executable(make_banner_reference ${CMAKE_SOURCE_DIR}/tests/wine/reference/make_banner_reference.cpp)
target_link_libraries(make_banner_reference PRIVATE vq3kcore)
set(VQ3K_BANNER_REFERENCE ${CMAKE_BINARY_DIR}/banner/banner_reference.cpp)
add_custom_command(
  OUTPUT ${VQ3K_BANNER_REFERENCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/banner
  COMMAND make_banner_reference ${VQ3K_BANNER_REFERENCE}
  DEPENDS make_banner_reference
  COMMENT "Decoding the banner with libjpeg for the Windows codec's test"
  VERBATIM)
add_custom_target(vq3k_banner_reference ALL DEPENDS ${VQ3K_BANNER_REFERENCE})
