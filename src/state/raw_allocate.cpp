// RawAllocate: the allocation under AllocateZeroed, in a file of its own so that a test
// build can link one that fails or tracks its blocks instead (the installer's programs
// link this one).
#include <cstdlib>

#include "state/arena.h"

void* RawAllocate(uint32_t n) { return std::malloc(n == 0 ? 1 : n); }
