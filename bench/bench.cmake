# Benchmarks (host build only): every bench/<name>/<name>.cmake adds its own programs.
file(GLOB VQ3K_BENCH_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*/*.cmake)
foreach(part ${VQ3K_BENCH_PARTS})
  include(${part})
endforeach()
