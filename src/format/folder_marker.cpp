// The search for the FolderMarker (folder_marker.h): by the installer when it stamps the
// folder, by the packer when it checks that the marker stands exactly once.
#include "format/folder_marker.h"

#include <cassert>
#include <cstring>

uint32_t FindFolderMarker(const uint8_t* body, uint32_t size, uint32_t from) {
  const uint8_t* marker = reinterpret_cast<const uint8_t*>(VQ3K_FOLDER_MARKER);
  assert(from <= size);
  if (size < VQ3K_FOLDER_MARKER_BYTES) return size;
  // The marker's first two bytes are compared on their own before all twelve are.
  for (uint32_t p = from; p <= size - VQ3K_FOLDER_MARKER_BYTES; ++p) {
    if (body[p] != marker[0] || body[p + 1] != marker[1]) continue;
    if (std::memcmp(body + p, marker, VQ3K_FOLDER_MARKER_BYTES) == 0) return p;
  }
  return size;
}
