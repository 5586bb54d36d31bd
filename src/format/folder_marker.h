// The FolderMarker: a 12-byte placeholder (no zero byte) that the compiler executable
// carries once, followed by 238 zero bytes (the 250-byte MarkerArea). The installer
// overwrites it with the installation folder. Shared by the installer, the packer and
// VQ3K.EXE (a C program: the search below is for the C++ programs only).
#pragma once

#define VQ3K_FOLDER_MARKER "@@VQ3KHOME@@"
#define VQ3K_FOLDER_MARKER_BYTES 12
#define VQ3K_MARKER_AREA_BYTES 250

#ifdef __cplusplus
#include <cstdint>

// The first position at or after from at which the whole marker stands inside
// body[0, size), or size when there is none.
uint32_t FindFolderMarker(const uint8_t* body, uint32_t size, uint32_t from);
#endif
