// Reading the payload section of a built installer back (see payload_image.h): the
// section is found through the PE headers (pe_sections.h), then the payload directory's
// reader gives each block's place.
#include "payload_image.h"

#include "pe_sections.h"

bool PayloadBlocksOfImage(const std::vector<uint8_t>& image, std::vector<std::vector<uint8_t>>* blocks,
                          std::string* error) {
  std::vector<uint8_t> section;
  if (!PeSectionBytes(image, kPayloadSectionName, &section, error)) return false;
  PayloadImageDirectory directory;
  uint32_t bad = 0;
  switch (ReadPayloadDirectory(section.data(), section.size(), &directory, &bad)) {
    case PayloadDirectoryFits:
      break;
    case PayloadDirectoryMissing:
      *error = "its section " + std::string(kPayloadSectionName) + " holds no payload directory";
      return false;
    case PayloadDirectoryBlockPastEnd:
      *error = "its block " + std::to_string(bad) + " (" +
               std::to_string(kPayloadHeaderBytes + uint64_t{directory.blocks[bad].streamLength}) +
               " bytes) runs past the end of its payload section";
      return false;
  }
  for (uint32_t k = 0; k < directory.count; ++k) {
    const PayloadImageBlock& block = directory.blocks[k];
    const auto first = section.begin() + static_cast<std::ptrdiff_t>(block.offset);
    blocks->emplace_back(first, first + static_cast<std::ptrdiff_t>(kPayloadHeaderBytes + block.streamLength));
  }
  return true;
}
