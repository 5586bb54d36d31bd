# The end-to-end driver, vq3k-e2e.exe: a Windows console program that drives the real
# installer through its window (tests/e2e/run-e2e.sh runs it under Wine). Its scenarios
# are GoogleTest tests, on the GoogleTest that tests/wine/wine-tests.cmake cross-builds;
# its entry is main.cpp (the file holder and scanner modes, then GoogleTest). It reads
# the installer's list file through the installer's own descrambler and checksum (the
# installlist layer, with the win32 runtime backend and the allocations). Every .cpp
# file in tests/e2e/ is part of it.
file(GLOB VQ3K_E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
add_executable(vq3k-e2e ${VQ3K_E2E_SOURCES})
target_link_libraries(vq3k-e2e PRIVATE vq3k_layer_installlist vq3k_rtl vq3k_allocate gtest user32 gdi32 psapi)
target_link_options(vq3k-e2e PRIVATE -static)
