// The FolderMarker's search, the stamp written over it and the stamp found again
// (folder_marker.h): by the installer when it stamps the folder and when it looks for
// the proof of its own installation, by the packer when it checks that the marker stands
// exactly once.
#include "format/folder_marker.h"

#include <cassert>
#include <cstring>

namespace {

const uint8_t* Marker() { return reinterpret_cast<const uint8_t*>(VQ3K_FOLDER_MARKER); }

// The byte at offset i of the MarkerArea that StampFolderMarker leaves for a folder of n
// characters, past the folder itself.
uint8_t StampedAreaByte(uint32_t i, uint32_t n) {
  if (i == n) return 0;
  return i < VQ3K_FOLDER_MARKER_BYTES ? Marker()[i] : 0;
}

}  // namespace

uint32_t FindFolderMarker(const uint8_t* body, uint32_t size, uint32_t from) {
  const uint8_t* marker = Marker();
  assert(from <= size);
  if (size < VQ3K_FOLDER_MARKER_BYTES) return size;
  // The marker's first two bytes are compared on their own before all twelve are.
  for (uint32_t p = from; p <= size - VQ3K_FOLDER_MARKER_BYTES; ++p) {
    if (body[p] != marker[0] || body[p + 1] != marker[1]) continue;
    if (std::memcmp(body + p, marker, VQ3K_FOLDER_MARKER_BYTES) == 0) return p;
  }
  return size;
}

int32_t StampFolderMarker(uint8_t* body, uint32_t size, const char* folder) {
  const uint32_t p = FindFolderMarker(body, size, 0);
  if (p == size) return 0;
  const size_t n = std::strlen(folder);
  if (n < kMinStampedFolder || n > kMaxStampedFolder) return 2;
  // The folder and its zero must fit inside the body: the MarkerArea of the real
  // executable always has room, a body that ends early is refused rather than overrun.
  if (uint64_t{p} + n + 1 > size) return 2;
  std::memcpy(body + p, folder, n + 1);
  return 1;
}

uint32_t FindFolderStamp(const uint8_t* bytes, uint32_t size, const char* folder) {
  const size_t n = std::strlen(folder);
  if (n < kMinStampedFolder || n > kMaxStampedFolder || size < VQ3K_MARKER_AREA_BYTES) return size;
  for (uint32_t p = 0; p <= size - VQ3K_MARKER_AREA_BYTES; ++p) {
    if (bytes[p] != static_cast<uint8_t>(folder[0]) || std::memcmp(bytes + p, folder, n) != 0) continue;
    uint32_t i = static_cast<uint32_t>(n);
    while (i < VQ3K_MARKER_AREA_BYTES && bytes[p + i] == StampedAreaByte(i, static_cast<uint32_t>(n))) ++i;
    if (i == VQ3K_MARKER_AREA_BYTES) return p;
  }
  return size;
}
