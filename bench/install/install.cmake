# bench/install: a whole installation of the linked payload against tar -xzf of the same
# files, and the inspection and uninstall of it. `cmake --build build/host --target
# bench-install` (or `make bench-install`) builds it and prints the figures.
add_executable(bench_install ${CMAKE_SOURCE_DIR}/bench/install/bench_install.cpp)
target_link_libraries(bench_install PRIVATE vq3kcore vq3k_payload_data)
add_custom_target(bench-install COMMAND bench_install DEPENDS bench_install USES_TERMINAL)
