// AllocateZeroed and the two never-freeing arenas. Blocks are carved from the top of
// the current chunk downward; a chunk too small for a request is abandoned.
#include "state/arena.h"

#include <cstring>

Arena textArena{0, nullptr};
Arena nodeArena{0, nullptr};

static ExhaustionHandler exhaustionHandler = nullptr;

void SetExhaustionHandler(ExhaustionHandler handler) { exhaustionHandler = handler; }

void* AllocateUncleared(uint32_t n) {
  void* block = RawAllocate(n);
  if (!block && exhaustionHandler) exhaustionHandler();
  return block;
}

void* AllocateZeroed(uint32_t n) {
  void* block = AllocateUncleared(n);
  if (block) std::memset(block, 0, n);
  return block;
}

static void* ArenaAllocate(Arena& arena, uint32_t n, uint32_t chunkBytes) {
  if (arena.remaining < n) {
    uint32_t size = n > chunkBytes ? n : chunkBytes;
    arena.chunk = static_cast<uint8_t*>(AllocateZeroed(size));
    if (!arena.chunk) {
      arena.remaining = 0;
      return nullptr;
    }
    arena.remaining = size;
  }
  arena.remaining -= n;
  return arena.chunk + arena.remaining;
}

void* TextArenaAllocate(uint32_t n) { return ArenaAllocate(textArena, n, kTextChunkBytes); }

void* NodeArenaAllocate(uint32_t n) {
  n = (n + 3) & ~3u;
  return ArenaAllocate(nodeArena, n, kNodeChunkBytes);
}
