// StampFolderMarker: writes the installation folder over the FolderMarker that the
// compiler executable carries in its body, so that the installed copy knows where it
// lives. The body is the decoded block in memory; the changed bytes are what is written.
#include <cstring>

#include "format/folder_marker.h"
#include "payload/extract_block.h"
#include "state/folder_rule.h"

int32_t StampFolderMarker(uint8_t* body, uint32_t size, const char* folder) {
  const uint32_t p = FindFolderMarker(body, size, 0);
  if (p == size) return 0;
  size_t n = std::strlen(folder);
  if (n < 4 || n > kMaxFolderLength) return 2;
  // The folder and its zero must fit inside the body: the MarkerArea of the real
  // executable always has room, a body that ends early is refused rather than overrun.
  if (uint64_t{p} + n + 1 > size) return 2;
  std::memcpy(body + p, folder, n + 1);
  return 1;
}
