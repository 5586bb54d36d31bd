// Where a built installer keeps its payload, so that vq3kpack can read it back out of
// the exe: the generated payload source puts the three PayloadBlocks into a section of
// their own, kPayloadSectionName, which opens with a small directory:
//
//   offset 0    8 bytes   kPayloadImageMagic "VQ3KPAY1"
//   offset 8    4 bytes   number of blocks (3), little-endian
//   offset 12   4 bytes   each block's streamLength, little-endian, block 0 first
//   then the PayloadBlocks one after another (guard, BlockChecksum, stream)
//
// The installer itself reads its blocks through payloadBlocks as before; the directory
// is only for tools that look at a built exe. In a PE image the section is found by its
// name in the section table (a name of at most 8 bytes is stored in the table itself).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr char kPayloadSectionName[] = ".vq3kpay";
constexpr char kPayloadImageMagic[] = "VQ3KPAY1";
constexpr uint32_t kPayloadImageMagicBytes = 8;
// The most blocks a directory may count; an installer's counts kPayloadBlockCount.
constexpr uint32_t kMaxImageBlocks = 16;
constexpr uint32_t PayloadDirectoryBytes(uint32_t blocks) { return kPayloadImageMagicBytes + 4 + 4 * blocks; }

// The PayloadBlocks (guard, BlockChecksum, stream) of the built installer image, in the
// order of its directory. False with *error saying what is wrong (the caller names the
// file) when the image is no PE image, its headers or its payload section run past its
// end, or the section holds no directory whose blocks lie within it. Every offset and
// length is read from the image and held against its size; nothing else is trusted.
bool PayloadBlocksOfImage(const std::vector<uint8_t>& image, std::vector<std::vector<uint8_t>>* blocks,
                          std::string* error);
