// The PayloadBlock: the head that guards each compressed stream, written by the packer
// and verified by the installer before it decodes a byte; and how the packer tells the
// two files it reads blocks from apart.
//
// PayloadBlock layout, one per embedded block (and the whole of a block file):
//   offset 0       1 byte   guard, must be 0
//   offset 1       4 bytes  storedChecksum: BlockChecksum of the stream, little-endian
//   offset 5       n bytes  the compressed stream (n = streamLength)
//
// A built installer is a PE image and starts with "MZ"; a block file starts with the
// guard byte. Nothing else in either says which it is.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kPayloadHeaderBytes = 5;
constexpr uint8_t kPayloadGuardByte = 0;

// Writes the head of the block whose stream is stream[0, streamLength) into
// head[0, kPayloadHeaderBytes).
void WritePayloadBlockHead(uint8_t* head, const uint8_t* stream, uint32_t streamLength);

// True when the guard is 0 and the stored checksum matches the stream that follows the
// head, read least significant byte first.
bool VerifyPayloadBlock(const uint8_t* block, uint32_t streamLength);

// What a file holding blocks is, judged by its first bytes head[0, length).
enum class PayloadFileKind { Installer, BlockFile, Neither };
PayloadFileKind PayloadFileKindOf(const uint8_t* head, size_t length);
