# bench/decode: decoding speed of the block codec on the linked payload or on given
# PayloadBlock files. `cmake --build build/host --target bench-decode` (or run
# build/host/bench_decode [runs] [BLOCK...]) prints the figures.
add_executable(bench_decode ${CMAKE_SOURCE_DIR}/bench/decode/bench_decode.cpp)
target_link_libraries(bench_decode PRIVATE vq3kcore vq3k_payload_data)
add_custom_target(bench-decode COMMAND bench_decode DEPENDS bench_decode USES_TERMINAL)
