// The PayloadBlock head: written by the packer, verified by the installer (payload_block.h).
#include "format/payload_block.h"

#include "format/block_checksum.h"
#include "format/little_endian.h"

// Both sides run BlockChecksum over the stream alone; writing takes head and stream as separate
// buffers, while verifying expects the stream directly behind its five-byte head.
void WritePayloadBlockHead(uint8_t* head, const uint8_t* stream, uint32_t streamLength) {
  head[0] = kPayloadGuardByte;
  StoreLittle32(head + 1, BlockChecksum(stream, streamLength));
}

bool VerifyPayloadBlock(const uint8_t* block, uint32_t streamLength) {
  return block[0] == kPayloadGuardByte &&
         LoadLittle32(block + 1) == BlockChecksum(block + kPayloadHeaderBytes, streamLength);
}

PayloadFileKind PayloadFileKindOf(const uint8_t* head, size_t length) {
  // The length tests come first, so an empty file is Neither without a byte read.
  if (length >= 2 && head[0] == 'M' && head[1] == 'Z') return PayloadFileKind::Installer;
  if (length >= 1 && head[0] == kPayloadGuardByte) return PayloadFileKind::BlockFile;
  return PayloadFileKind::Neither;
}
