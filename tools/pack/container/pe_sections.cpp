// Finding a named section in a PE image (see pe_sections.h).
#include "pe_sections.h"

#include <cstring>

#include "format/little_endian.h"
#include "format/payload_block.h"

namespace {

constexpr size_t kNewHeaderOffsetField = 0x3C;
constexpr size_t kCoffHeaderBytes = 20;
constexpr size_t kSectionHeaderBytes = 40;
constexpr size_t kSectionNameBytes = 8;

bool Read32(const std::vector<uint8_t>& image, uint64_t at, uint32_t* value) {
  if (at + 4 > image.size()) return false;
  *value = LoadLittle32(image.data() + at);
  return true;
}

bool Read16(const std::vector<uint8_t>& image, uint64_t at, uint32_t* value) {
  if (at + 2 > image.size()) return false;
  *value = LoadLittle16(image.data() + at);
  return true;
}

}  // namespace

bool LooksLikePeImage(const std::vector<uint8_t>& image) {
  return PayloadFileKindOf(image.data(), image.size()) == PayloadFileKind::Installer;
}

bool PeSectionBytes(const std::vector<uint8_t>& image, const std::string& name,
                    std::vector<uint8_t>* bytes, std::string* error) {
  uint32_t peOffset = 0, sectionCount = 0, optionalBytes = 0;
  if (!LooksLikePeImage(image) || !Read32(image, kNewHeaderOffsetField, &peOffset) ||
      peOffset + 4 + kCoffHeaderBytes > image.size() ||
      std::memcmp(image.data() + peOffset, "PE\0\0", 4) != 0) {
    *error = "not an installer or a block file (no PE header)";
    return false;
  }
  const uint64_t coff = peOffset + 4;
  Read16(image, coff + 2, &sectionCount);
  Read16(image, coff + 16, &optionalBytes);
  const uint64_t table = coff + kCoffHeaderBytes + optionalBytes;
  for (uint32_t k = 0; k < sectionCount; ++k) {
    const uint64_t header = table + k * kSectionHeaderBytes;
    if (header + kSectionHeaderBytes > image.size()) {
      *error = "its section table runs past the end of the file";
      return false;
    }
    char stored[kSectionNameBytes + 1] = {};
    std::memcpy(stored, image.data() + header, kSectionNameBytes);
    if (name != stored) continue;
    uint32_t virtualSize = 0, rawSize = 0, rawOffset = 0;
    Read32(image, header + 8, &virtualSize);
    Read32(image, header + 16, &rawSize);
    Read32(image, header + 20, &rawOffset);
    const uint32_t size = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
    if (static_cast<uint64_t>(rawOffset) + size > image.size()) {
      *error = "its section " + name + " runs past the end of the file";
      return false;
    }
    bytes->assign(image.begin() + rawOffset, image.begin() + rawOffset + size);
    return true;
  }
  *error = "it has no section " + name + " (not an installer built with vq3kpack's payload)";
  return false;
}
