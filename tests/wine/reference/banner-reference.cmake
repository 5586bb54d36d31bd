# The host build's half of the banner test of wine_tests.exe: make_banner_reference
# decodes the banner with libjpeg and writes banner/banner_reference.cpp, which the
# cross build compiles into wine_tests.exe (mk/cross.mk passes its path).
# It links the toolkit's libjpeg decoder and the banner alone, so that the payload step
# (mk/cross.mk) stays quick.
add_executable(make_banner_reference ${CMAKE_SOURCE_DIR}/tests/wine/reference/make_banner_reference.cpp
               ${CMAKE_SOURCE_DIR}/src/platform/vcl/jpeg_image_headless.cpp ${VQ3K_BANNER_SOURCE})
target_include_directories(make_banner_reference PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(make_banner_reference PRIVATE JPEG::JPEG)
add_dependencies(make_banner_reference vq3k_embed_kBannerJpeg)
set(VQ3K_BANNER_REFERENCE ${CMAKE_BINARY_DIR}/banner/banner_reference.cpp)
add_custom_command(
  OUTPUT ${VQ3K_BANNER_REFERENCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/banner
  COMMAND make_banner_reference ${VQ3K_BANNER_REFERENCE}
  DEPENDS make_banner_reference
  COMMENT "Decoding the banner with libjpeg for the Windows codec's test"
  VERBATIM)
add_custom_target(vq3k_banner_reference ALL DEPENDS ${VQ3K_BANNER_REFERENCE})
