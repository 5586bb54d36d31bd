// DecodeBlock's own working state: the MatchHistory kept across blocks, and a seam for
// the allocation of the output buffer.
#pragma once
#include <cstddef>

#include "codec/match_history.h"

extern MatchHistory matchHistory;

// The allocation of a block's output buffer (malloc by default; the caller frees the
// buffer with free). nullptr restores the default.
using OutputAllocator = void* (*)(size_t bytes);
void SetOutputAllocator(OutputAllocator allocator);

// Name of the summary file, appended to after every block, in the current directory.
extern const char kSummaryFileName[];
