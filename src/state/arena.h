// Zero-filled allocators that never free. AllocateZeroed reports running out of memory
// to the handler the program set (the start-up asks the main window to close); the two
// arenas carve blocks from the top of larger chunks.
#pragma once
#include <cstdint>

struct Arena {
  uint32_t remaining;   // bytes still free below the last block carved
  uint8_t* chunk;       // current chunk
};

constexpr uint32_t kTextChunkBytes = 32768;
constexpr uint32_t kNodeChunkBytes = 0x40000;

extern Arena textArena;
extern Arena nodeArena;

// Called when an allocation fails, before AllocateZeroed returns nullptr. nullptr (the
// default) reports to no one.
using ExhaustionHandler = void (*)();
void SetExhaustionHandler(ExhaustionHandler handler);

// n zero bytes, or nullptr after calling the exhaustion handler.
void* AllocateZeroed(uint32_t n);

// n bytes that are not cleared, for a buffer whose every byte is written before it is
// read (the list's save buffers); nullptr after calling the exhaustion handler.
void* AllocateUncleared(uint32_t n);

// n bytes from the text arena; no rounding.
void* TextArenaAllocate(uint32_t n);

// n rounded up to a multiple of 4 bytes from the node arena.
void* NodeArenaAllocate(uint32_t n);

// The allocation under AllocateZeroed: n bytes (at least one) or nullptr. Defined in a
// file of its own (raw_allocate.cpp: malloc) that a test build replaces.
void* RawAllocate(uint32_t n);
