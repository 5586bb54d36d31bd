// RawAllocate and AllocateOutput with an allocator a test can set (allocation_seams.h).
#include "support/allocation_seams.h"

#include <cstdlib>

#include "codec/decode_block.h"
#include "state/arena.h"

namespace {
RawAllocator rawAllocator = nullptr;
OutputAllocator outputAllocator = nullptr;
}  // namespace

void SetRawAllocator(RawAllocator allocator) { rawAllocator = allocator; }
void SetOutputAllocator(OutputAllocator allocator) { outputAllocator = allocator; }

// A request for 0 bytes asks malloc for 1, since malloc(0) may return null, which could not be
// told from a failure. An allocator set by a test gets the 0 as it is.
void* RawAllocate(uint32_t n) {
  return rawAllocator ? rawAllocator(n) : std::malloc(n == 0 ? 1 : n);
}

void* AllocateOutput(size_t bytes) {
  return outputAllocator ? outputAllocator(bytes) : std::malloc(bytes == 0 ? 1 : bytes);
}
