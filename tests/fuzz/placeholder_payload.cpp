// The payload table of the fuzz targets: three empty, damaged blocks. The targets feed
// their own bytes; no program that installs links it.
#include "payload/payload_blocks.h"
static const uint8_t kEmpty[5] = {1, 0, 0, 0, 0};
const PayloadBlockRef payloadBlocks[kPayloadBlockCount] = {{kEmpty, 0}, {kEmpty, 0}, {kEmpty, 0}};
const uint32_t PayloadTotalKB = 0;
const uint32_t PayloadLongestName = 0;
