// Reading the payload section of a built installer back (see payload_image.h): the
// section is found through the PE headers (pe_sections.h), then its directory gives each
// block's stream length; the blocks follow the directory one after another.
#include "payload_image.h"

#include <cstring>

#include "format/little_endian.h"
#include "format/payload_block.h"
#include "pe_sections.h"

bool PayloadBlocksOfImage(const std::vector<uint8_t>& image, std::vector<std::vector<uint8_t>>* blocks,
                          std::string* error) {
  std::vector<uint8_t> section;
  if (!PeSectionBytes(image, kPayloadSectionName, &section, error)) return false;
  const uint32_t count =
      section.size() >= PayloadDirectoryBytes(0) ? LoadLittle32(section.data() + kPayloadImageMagicBytes) : 0;
  if (section.size() < PayloadDirectoryBytes(0) ||
      std::memcmp(section.data(), kPayloadImageMagic, kPayloadImageMagicBytes) != 0 || count > kMaxImageBlocks ||
      section.size() < PayloadDirectoryBytes(count)) {
    *error = "its section " + std::string(kPayloadSectionName) + " holds no payload directory";
    return false;
  }
  // A stream length is 32 bits: with the head it stays far below 2^64 in the sum.
  uint64_t at = PayloadDirectoryBytes(count);
  for (uint32_t k = 0; k < count; ++k) {
    const uint64_t size =
        kPayloadHeaderBytes + uint64_t{LoadLittle32(section.data() + kPayloadImageMagicBytes + 4 + 4 * k)};
    if (size > section.size() - at) {
      *error = "its block " + std::to_string(k) + " (" + std::to_string(size) +
               " bytes) runs past the end of its payload section";
      return false;
    }
    blocks->emplace_back(section.begin() + static_cast<std::ptrdiff_t>(at),
                         section.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
  }
  return true;
}
