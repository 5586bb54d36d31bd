// The payload section of a built installer: a small directory, then the PayloadBlocks
// (payload_block.h) one after another. The packer writes it into the generated payload
// source (tools/pack/container/payload_output.cpp); the installer's table of its blocks,
// payloadBlocks (payload/payload_blocks.h), is read out of it by ReadPayloadDirectory when
// that source is compiled; vq3kpack reads a built exe's section with the same call
// (tools/pack/container/payload_image.cpp). The section is found in the exe by its name
// in the PE section table (a name of at most 8 bytes is stored in the table itself).
//
//   offset 0    8 bytes   kPayloadImageMagic "VQ3KPAY1"
//   offset 8    4 bytes   number of blocks (3 in an installer), little-endian
//   offset 12   4 bytes   each block's streamLength, little-endian, block 0 first
//   then the PayloadBlocks one after another (guard, BlockChecksum, stream), each
//   kPayloadHeaderBytes + streamLength bytes, from PayloadDirectoryBytes(count) on
#pragma once
#include <cstdint>

#include "format/little_endian.h"
#include "format/payload_block.h"

constexpr char kPayloadSectionName[] = ".vq3kpay";
constexpr char kPayloadImageMagic[] = "VQ3KPAY1";
constexpr uint32_t kPayloadImageMagicBytes = 8;
// The most blocks a directory may count; an installer's counts kPayloadBlockCount.
constexpr uint32_t kMaxImageBlocks = 16;
constexpr uint32_t PayloadDirectoryBytes(uint32_t blocks) { return kPayloadImageMagicBytes + 4 + 4 * blocks; }

// ---- Writer ---------------------------------------------------------------------------
// Writes the directory of count blocks whose streams are streamLengths[0, count) at out,
// which has room for PayloadDirectoryBytes(count) bytes.
constexpr void WritePayloadDirectory(uint8_t* out, const uint32_t* streamLengths, uint32_t count) {
  for (uint32_t i = 0; i < kPayloadImageMagicBytes; ++i) out[i] = static_cast<uint8_t>(kPayloadImageMagic[i]);
  StoreLittle32(out + kPayloadImageMagicBytes, count);
  for (uint32_t k = 0; k < count; ++k) StoreLittle32(out + kPayloadImageMagicBytes + 4 + 4 * k, streamLengths[k]);
}

// ---- Reader ---------------------------------------------------------------------------
// Where each block lies in the section: its guard byte's offset and its stream's length.
struct PayloadImageBlock {
  uint64_t offset;
  uint32_t streamLength;
};
struct PayloadImageDirectory {
  uint32_t count = 0;
  PayloadImageBlock blocks[kMaxImageBlocks] = {};
};
enum PayloadDirectoryFault : int {
  PayloadDirectoryFits = 0,
  PayloadDirectoryMissing,     // too short, another magic, or more than kMaxImageBlocks
  PayloadDirectoryBlockPastEnd,   // a block runs past the section's end
};

// Reads the directory of section[0, size) into *directory. Every offset and length is
// held against size. On PayloadDirectoryBlockPastEnd, *badBlock is the first block that
// does not fit (its offset and length in directory->blocks are read from the directory).
constexpr PayloadDirectoryFault ReadPayloadDirectory(const uint8_t* section, uint64_t size,
                                                     PayloadImageDirectory* directory, uint32_t* badBlock) {
  if (size < PayloadDirectoryBytes(0)) return PayloadDirectoryMissing;
  for (uint32_t i = 0; i < kPayloadImageMagicBytes; ++i)
    if (section[i] != static_cast<uint8_t>(kPayloadImageMagic[i])) return PayloadDirectoryMissing;
  const uint32_t count = LoadLittle32(section + kPayloadImageMagicBytes);
  if (count > kMaxImageBlocks || size < PayloadDirectoryBytes(count)) return PayloadDirectoryMissing;
  directory->count = count;
  // A stream length is 32 bits: with the head it stays far below 2^64 in the sum.
  uint64_t at = PayloadDirectoryBytes(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t streamLength = LoadLittle32(section + kPayloadImageMagicBytes + 4 + 4 * k);
    directory->blocks[k] = PayloadImageBlock{at, streamLength};
    const uint64_t blockBytes = kPayloadHeaderBytes + uint64_t{streamLength};
    if (blockBytes > size - at) {
      *badBlock = k;
      return PayloadDirectoryBlockPastEnd;
    }
    at += blockBytes;
  }
  return PayloadDirectoryFits;
}

// The directory of a section known to hold one (the generated payload source, at
// compile time): count 0 when it holds none.
constexpr PayloadImageDirectory PayloadImageDirectoryOf(const uint8_t* section, uint64_t size) {
  PayloadImageDirectory directory;
  uint32_t badBlock = 0;
  if (ReadPayloadDirectory(section, size, &directory, &badBlock) != PayloadDirectoryFits)
    return PayloadImageDirectory{};
  return directory;
}
