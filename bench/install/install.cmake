# bench/install: the install alone of the linked payload against tar -xzf of the same
# files, its uninstall alone against rm -r of the same tree, and its inspection alone.
# `cmake --build build/host --target bench-install` (or `make bench-install`) builds it
# and prints the figures.
# It starts every run afresh with the tests' ResetInstallerState.
add_executable(bench_install ${CMAKE_SOURCE_DIR}/bench/install/bench_install.cpp
               ${CMAKE_SOURCE_DIR}/tests/unit/support/reset_state.cpp)
target_include_directories(bench_install PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_link_libraries(bench_install PRIVATE vq3k_layer_install vq3k_rtl vq3k_allocate vq3k_payload_data)
add_custom_target(bench-install COMMAND bench_install DEPENDS bench_install USES_TERMINAL)
