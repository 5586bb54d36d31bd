// The allocation of DecodeBlock's output buffer. The decoder's working state, the
// MatchHistory kept across blocks among it, is the Decoder record (decoder.h).
#pragma once
#include <cstddef>

#include "codec/diagnostic_files.h"

// The allocation of a block's output buffer, which the caller frees with free: bytes
// (at least one) or nullptr. Defined in a file of its own (output_allocate.cpp:
// malloc) that a test build replaces.
void* AllocateOutput(size_t bytes);
