# unit_tests (host build only): every .cpp file in tests/unit/ and its folders, against
# the sanitized core and the default payload. The packer's tests link the packer's
# sources (all but its entry point and its pack command) and run its unpack command
# in-process.
find_package(GTest REQUIRED)
file(GLOB VQ3K_UNIT_TESTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp ${CMAKE_SOURCE_DIR}/tests/unit/*/*.cpp)
file(GLOB VQ3K_PACK_LIBRARY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/pack/*.cpp)
list(FILTER VQ3K_PACK_LIBRARY_SOURCES EXCLUDE REGEX "/(main|pack_command)\\.cpp$")
add_executable(unit_tests ${VQ3K_UNIT_TESTS} ${VQ3K_PACK_LIBRARY_SOURCES})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit
                           ${CMAKE_SOURCE_DIR}/tools/pack)
target_link_libraries(unit_tests PRIVATE vq3kcore_san vq3k_payload_data
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE VQ3K_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VQ3K_STANDIN_DIR="${CMAKE_BINARY_DIR}/product")

# The command-line tests of the packer run the built tool itself.
add_dependencies(unit_tests vq3kpack)
target_link_libraries(unit_tests PRIVATE Threads::Threads)
target_compile_definitions(unit_tests PRIVATE VQ3K_PACK_EXE="$<TARGET_FILE:vq3kpack>")
