// The FolderMarker and the folder stamp. The compiler executable carries a 12-byte
// placeholder (no zero byte) once, followed by 238 zero bytes: the 250-byte MarkerArea.
// The installer overwrites the marker with the installation folder (StampFolderMarker),
// so that the installed copy knows where it lives; that stamp is later the proof that an
// installation is this installer's own (FindFolderStamp, installlist/inspect_uninstall.cpp).
// Shared by the installer, the packer (which checks that the marker stands exactly once
// with the rest of its area zero) and VQ3K.EXE (a C program: the calls below are for the
// C++ programs only).
//
// A stamped MarkerArea, for a folder of n characters (kMinStampedFolder to
// kMaxStampedFolder):
//   offset 0      n bytes   the folder
//   offset n      1 byte    0
//   offset n+1    ...       the bytes the stamp did not reach, as they were: the rest of
//                           the marker (when n + 1 < 12), then zero bytes, to offset 250
#pragma once

#define VQ3K_FOLDER_MARKER "@@VQ3KHOME@@"
#define VQ3K_FOLDER_MARKER_BYTES 12
#define VQ3K_MARKER_AREA_BYTES 250

#ifdef __cplusplus
#include <cstdint>

// The folders a stamp may carry: at least "C:\x", and with its zero within the area.
constexpr uint32_t kMinStampedFolder = 4;
constexpr uint32_t kMaxStampedFolder = VQ3K_MARKER_AREA_BYTES - 1;

// The first position at or after from at which the whole marker stands inside
// body[0, size), or size when there is none.
uint32_t FindFolderMarker(const uint8_t* body, uint32_t size, uint32_t from);

// ---- Writer ---------------------------------------------------------------------------
// Copies folder and its zero over the first marker in body[0, size) (FindFolderMarker),
// leaving the bytes after them as they are. 0 when the body holds no marker; 1 when the
// marker was overwritten; 2 when the folder is shorter than kMinStampedFolder, longer
// than kMaxStampedFolder or would not fit with its zero inside the body (a body that
// ends early is refused rather than overrun): the body is then left as it was.
int32_t StampFolderMarker(uint8_t* body, uint32_t size, const char* folder);

// ---- Reader ---------------------------------------------------------------------------
// The first position in bytes[0, size) at which the whole MarkerArea stands as
// StampFolderMarker leaves it for folder (the layout above), or size when there is none
// (also for a folder no stamp may carry). A reader that takes a file in pieces keeps
// the last VQ3K_MARKER_AREA_BYTES - 1 bytes of each piece before the next, so that an
// area across two pieces is found.
uint32_t FindFolderStamp(const uint8_t* bytes, uint32_t size, const char* folder);
#endif
