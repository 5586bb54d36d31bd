// The installer never frees its arenas or decoded blocks (they live for the run), so
// the leak checker is off; every other AddressSanitizer check stays on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
