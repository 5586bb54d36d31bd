# bench/pack: the compression benchmark of vq3kpack (make bench, or the target
# bench_pack). It runs bench/pack/run.sh on this build's vq3kpack and payload.
add_custom_target(bench_pack
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR}
  DEPENDS vq3kpack vq3k_payload
  USES_TERMINAL
  VERBATIM)
