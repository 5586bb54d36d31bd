// Placeholder until extraction lands.
#include "payload/extract_block.h"
void ExtractBlock(const uint8_t*, uint32_t, int) {}
// 0 reads as "no marker found"; the body is left unchanged.
int32_t StampFolderMarker(uint8_t*, uint32_t, const char*) { return 0; }
int32_t DeleteIfExists(const char*) { return -1; }
