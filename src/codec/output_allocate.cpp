// AllocateOutput: the allocation of a decoded block's buffer, in a file of its own so
// that a test build can link one that fails, counts or tracks its buffers instead (the
// installer's programs link this one).
#include <cstdlib>

#include "codec/decode_block.h"

void* AllocateOutput(size_t bytes) { return std::malloc(bytes == 0 ? 1 : bytes); }
