// ExtractBlock: one PayloadBlock's stream decoded into a BlockArchive and written as
// files into chosenFolder; the outcome accumulates in extractStatus.
#pragma once
#include <cstdint>

// extractStatus from here on is a failure: later blocks are skipped and the installation
// is not recorded.
constexpr int32_t kExtractFailed = 100;

void ExtractBlock(const uint8_t* stream, uint32_t streamLength, int blockNumber);

// 0 no marker in the body, 1 marker overwritten, 2 folder length refused.
int32_t StampFolderMarker(uint8_t* body, uint32_t size, const char* folder);

// -1 when nothing exists at path; else the deletion's result (0 or -1).
int32_t DeleteIfExists(const char* path);
