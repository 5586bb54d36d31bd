// The test payload of three small blocks (see test_payload.h).
#include "support/test_payload.h"

#include "format/folder_marker.h"

void TestPayload::Put(int block, const std::vector<ArchiveEntry>& files) {
  PutStream(block, ArchiveStream(files));
}

void TestPayload::PutStream(int block, const std::vector<uint8_t>& stream) {
  blocks[block] = PayloadBlockOf(stream);
  // The table points into the vector, so it is set after the assignment, which may move the bytes;
  // a copied TestPayload would still point at the original's blocks. The size is the stream's,
  // without the header.
  table[block] = {blocks[block].data(), static_cast<uint32_t>(stream.size())};
}

std::string CompilerExecutableBody(bool withMarker) {
  std::string body = "MZ";
  if (withMarker) body += VQ3K_FOLDER_MARKER;
  // Without the marker the same number of zeros follows, so that body is shorter.
  body += std::string(VQ3K_MARKER_AREA_BYTES - VQ3K_FOLDER_MARKER_BYTES, '\0');
  return body + "tail";
}

std::string StampedCompilerExecutable(const std::string& folder) {
  std::string body = CompilerExecutableBody();
  StampFolderMarker(reinterpret_cast<uint8_t*>(body.data()), static_cast<uint32_t>(body.size()), folder.c_str());
  return body;
}
