# bench/decode: decoding speed of the block codec on the linked payload or on given
# PayloadBlock files. `cmake --build build/host --target bench-decode` (or run
# build/host/bench_decode [runs] [BLOCK...]) prints the figures.
# It lends the decoder its output buffers through the tests' allocation seam: that object
# defines AllocateOutput and RawAllocate, in place of vq3k_allocate.
add_executable(bench_decode ${CMAKE_SOURCE_DIR}/bench/decode/bench_decode.cpp
               ${CMAKE_SOURCE_DIR}/tests/unit/support/allocation_seams.cpp)
target_include_directories(bench_decode PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_link_libraries(bench_decode PRIVATE vq3k_layer_payload vq3k_rtl vq3k_payload_data)
add_custom_target(bench-decode COMMAND bench_decode DEPENDS bench_decode USES_TERMINAL)
