# unit_tests (host and coverage builds): every .cpp file in tests/unit/ and its folders,
# against the tests' layers (suffix VQ3K_TEST_SUFFIX: _san, sanitized, or _cov in the
# coverage build), the runtime backend with fault injection, the tests' own allocations
# and the default payload. The packer's tests link the packer's
# library (all but its entry point and its pack command) and run its unpack command
# in-process.
find_package(GTest REQUIRED)
file(GLOB VQ3K_UNIT_TESTS CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp ${CMAKE_SOURCE_DIR}/tests/unit/*/*.cpp)
add_executable(unit_tests ${VQ3K_UNIT_TESTS})
target_include_directories(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_link_libraries(unit_tests PRIVATE vq3k_layer_ui${VQ3K_TEST_SUFFIX}
                      vq3kpack_commands${VQ3K_TEST_SUFFIX} vq3k_rtl_hooked${VQ3K_TEST_SUFFIX}
                      vq3k_payload_data GTest::gtest GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE VQ3K_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                           VQ3K_STANDIN_DIR="${CMAKE_BINARY_DIR}/product"
                           VQ3K_PAYLOAD_MANIFEST="${VQ3K_PAYLOAD_MANIFEST}")

# The command-line tests of the packer run the built tool itself.
add_dependencies(unit_tests vq3kpack)
target_link_libraries(unit_tests PRIVATE Threads::Threads)
target_compile_definitions(unit_tests PRIVATE VQ3K_PACK_EXE="$<TARGET_FILE:vq3kpack>")
