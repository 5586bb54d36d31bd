// StampFolderMarker: writes the installation folder over the FolderMarker that the
// compiler executable carries in its body, so that the installed copy knows where it
// lives. The body is the decoded block in memory; the changed bytes are what is written.
#include <cstring>

#include "payload/extract_block.h"
#include "payload/folder_marker.h"
#include "state/installer_state.h"

// The first position at which the whole marker stands inside the body, or -1. The
// marker's first two bytes are compared on their own before all twelve are.
static int64_t FindFolderMarker(const uint8_t* body, uint32_t size) {
  const uint8_t* marker = reinterpret_cast<const uint8_t*>(VQ3K_FOLDER_MARKER);
  if (size < VQ3K_FOLDER_MARKER_BYTES) return -1;
  for (uint32_t p = 0; p + VQ3K_FOLDER_MARKER_BYTES <= size; ++p) {
    if (body[p] != marker[0] || body[p + 1] != marker[1]) continue;
    if (std::memcmp(body + p, marker, VQ3K_FOLDER_MARKER_BYTES) == 0) return p;
  }
  return -1;
}

int32_t StampFolderMarker(uint8_t* body, uint32_t size, const char* folder) {
  int64_t p = FindFolderMarker(body, size);
  if (p < 0) return 0;
  size_t n = std::strlen(folder);
  if (n < 4 || n > kMaxFolderLength) return 2;
  // The folder and its zero must fit inside the body: the MarkerArea of the real
  // executable always has room, a body that ends early is refused rather than overrun.
  if (static_cast<uint64_t>(p) + n + 1 > size) return 2;
  std::memcpy(body + p, folder, n + 1);
  return 1;
}
