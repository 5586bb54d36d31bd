// Linked into every program of the fuzz build. The installer never frees its arenas or
// decoded blocks (they live for the run), so the leak checker is off, as in the unit
// tests; growth during a run shows in libFuzzer's memory limit instead. A target may add
// options of its own through VQ3K_FUZZ_ASAN_OPTIONS (tests/fuzz/CMakeLists.txt).
#ifndef VQ3K_FUZZ_ASAN_OPTIONS
#define VQ3K_FUZZ_ASAN_OPTIONS ""
#endif

extern "C" const char* __asan_default_options() {
  return "detect_leaks=0" VQ3K_FUZZ_ASAN_OPTIONS;
}
