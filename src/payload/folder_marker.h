// The FolderMarker: a 12-byte placeholder (no zero byte) that the compiler executable
// carries once, followed by 238 zero bytes (the 250-byte MarkerArea). The installer
// overwrites it with the installation folder. Shared by the installer and VQ3K.EXE.
#pragma once

#define VQ3K_FOLDER_MARKER "@@VQ3KHOME@@"
#define VQ3K_FOLDER_MARKER_BYTES 12
#define VQ3K_MARKER_AREA_BYTES 250
