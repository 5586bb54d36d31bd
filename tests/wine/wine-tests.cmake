# Windows test programs (Windows build only), run under Wine by `make test` (mk/wine.mk).
# wine_tests.exe: GoogleTest, cross-built from the system's GoogleTest sources, against
# the Windows core: the win32 runtime layer on a real (Wine) file system and the banner
# decoded by the cross-built libjpeg. Every .cpp file in tests/wine/ is part of it.
set(VQ3K_GTEST_SOURCE /usr/src/googletest/googletest
    CACHE PATH "GoogleTest sources, built with the cross compiler")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${VQ3K_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB VQ3K_WINE_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/wine/*.cpp)
add_executable(wine_tests ${VQ3K_WINE_TESTS})
set_target_properties(wine_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_libraries(wine_tests PRIVATE vq3kcore gtest gtest_main)
