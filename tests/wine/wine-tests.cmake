# Windows test programs (Windows build only), run under Wine by `make test` (mk/wine.mk).
# wine_tests.exe: GoogleTest, cross-built from the system's GoogleTest sources, against
# the Windows layers: the win32 runtime layer on a real (Wine) file system and the banner
# decoded by the Windows codec, against the host build's libjpeg decode of it
# (VQ3K_BANNER_REFERENCE, made by tests/wine/reference). Every .cpp file in tests/wine/
# is part of it.
set(VQ3K_GTEST_SOURCE /usr/src/googletest/googletest
    CACHE PATH "GoogleTest sources, built with the cross compiler")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VQ3K_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB VQ3K_WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*.cpp)
set(VQ3K_BANNER_REFERENCE "" CACHE FILEPATH
    "the host build's banner/banner_reference.cpp (libjpeg's decode of the banner)")
if(NOT EXISTS "${VQ3K_BANNER_REFERENCE}")
  message(FATAL_ERROR "VQ3K_BANNER_REFERENCE='${VQ3K_BANNER_REFERENCE}' is missing: build the host tree first (make host)")
endif()
add_executable(wine_tests ${VQ3K_WINE_TESTS} ${VQ3K_BANNER_REFERENCE})
target_include_directories(wine_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/wine)
set_target_properties(wine_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(wine_tests PRIVATE vq3k_layer_ui vq3k_rtl vq3k_allocate gtest gtest_main)
