// Placeholder until extraction and the install procedure land.
#include "payload/extract_block.h"
#include "payload/install_procedure.h"
void ExtractBlock(const uint8_t*, uint32_t, int) {}
int32_t StampFolderMarker(uint8_t*, uint32_t, const char*) { return 0; }
int32_t DeleteIfExists(const char*) { return -1; }
int32_t PrepareInstallation() { return PayloadDamaged; }
int32_t RunInstallation() { return 101; }
