# bench/list: one save of the installation list over another run's change, on a list
# file filled with short record lines. build/host/bench_list_save [lines] [runs].
add_executable(bench_list_save ${CMAKE_SOURCE_DIR}/bench/list/bench_list_save.cpp
               ${CMAKE_SOURCE_DIR}/tests/unit/support/reset_state.cpp)
target_include_directories(bench_list_save PRIVATE ${CMAKE_SOURCE_DIR}/tests/unit)
target_link_libraries(bench_list_save PRIVATE vq3k_layer_installlist vq3k_rtl vq3k_allocate)
