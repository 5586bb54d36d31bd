// Placeholder payload (three empty, damaged blocks) used until vq3kpack generates the
// real one.
#include "payload/payload_blocks.h"
static const uint8_t kEmpty[5] = {1, 0, 0, 0, 0};
PayloadBlockRef payloadBlocks[kPayloadBlockCount] = {{kEmpty, 0}, {kEmpty, 0}, {kEmpty, 0}};
const uint32_t PayloadTotalKB = 0;
