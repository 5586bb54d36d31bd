// The test build's RawAllocate (under AllocateZeroed) and AllocateOutput (a decoded
// block's buffer): each calls the allocator a test set, else malloc. The installer's
// programs link the plain ones (src/state/raw_allocate.cpp, src/codec/output_allocate.cpp)
// instead of this pair.
#pragma once
#include <cstddef>
#include <cstdint>

// nullptr restores malloc.
using RawAllocator = void* (*)(uint32_t n);
void SetRawAllocator(RawAllocator allocator);

using OutputAllocator = void* (*)(size_t bytes);
void SetOutputAllocator(OutputAllocator allocator);
