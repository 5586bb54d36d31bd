// DecodeBlock's own working state: the MatchHistory kept across blocks, and the
// allocation of the output buffer.
#pragma once
#include <cstddef>

#include "codec/diagnostic_files.h"
#include "codec/match_history.h"

extern MatchHistory matchHistory;

// The allocation of a block's output buffer, which the caller frees with free: bytes
// (at least one) or nullptr. Defined in a file of its own (output_allocate.cpp:
// malloc) that a test build replaces.
void* AllocateOutput(size_t bytes);

