// Finding a named section in a PE image (see pe_sections.h). The image is outside
// input (makers run list on installers they downloaded): every offset and size read
// from it is 32 bits wide and is added in 64 bits, where no sum of two of them can
// wrap, before it is held against the image's length.
#include "pe_sections.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "format/little_endian.h"
#include "format/payload_block.h"

namespace {

constexpr uint64_t kNewHeaderOffsetField = 0x3C;
constexpr uint64_t kPeSignatureBytes = 4;
constexpr uint64_t kCoffHeaderBytes = 20;
constexpr uint64_t kSectionCountField = 2;          // within the COFF header
constexpr uint64_t kOptionalHeaderSizeField = 16;   // within the COFF header
constexpr uint64_t kSectionHeaderBytes = 40;
constexpr uint64_t kSectionNameBytes = 8;
constexpr uint64_t kVirtualSizeField = 8;           // within a section header
constexpr uint64_t kRawSizeField = 16;
constexpr uint64_t kRawOffsetField = 20;

// True when [at, at + size) lies within the image; at and size are at most 2^33, so
// their sum cannot wrap.
bool Within(const std::vector<uint8_t>& image, uint64_t at, uint64_t size) {
  return at <= image.size() && size <= image.size() - at;
}

// The 16- and 32-bit fields at an offset that Within has already checked.
uint32_t Field16(const std::vector<uint8_t>& image, uint64_t at) { return LoadLittle16(image.data() + at); }
uint32_t Field32(const std::vector<uint8_t>& image, uint64_t at) { return LoadLittle32(image.data() + at); }

std::string Hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIX64, value);
  return text;
}

std::string FileSizeText(const std::vector<uint8_t>& image) { return std::to_string(image.size()) + " bytes"; }

}  // namespace

bool LooksLikePeImage(const std::vector<uint8_t>& image) {
  return PayloadFileKindOf(image.data(), image.size()) == PayloadFileKind::Installer;
}

bool PeSectionBytes(const std::vector<uint8_t>& image, const std::string& name,
                    std::vector<uint8_t>* bytes, std::string* error) {
  if (!LooksLikePeImage(image) || !Within(image, kNewHeaderOffsetField, 4)) {
    *error = "not an installer or a block file (an \"MZ\" header of " + FileSizeText(image) +
             ", too short for a PE header offset)";
    return false;
  }
  const uint64_t peOffset = Field32(image, kNewHeaderOffsetField);
  if (!Within(image, peOffset, kPeSignatureBytes + kCoffHeaderBytes)) {
    *error = "not an installer or a block file (its PE header offset " + Hex(peOffset) +
             " lies outside the file of " + FileSizeText(image) + ")";
    return false;
  }
  if (std::memcmp(image.data() + peOffset, "PE\0\0", kPeSignatureBytes) != 0) {
    *error = "not an installer or a block file (no PE signature at its PE header offset " + Hex(peOffset) + ")";
    return false;
  }
  const uint64_t coff = peOffset + kPeSignatureBytes;
  const uint64_t sectionCount = Field16(image, coff + kSectionCountField);
  const uint64_t optionalBytes = Field16(image, coff + kOptionalHeaderSizeField);
  const uint64_t table = coff + kCoffHeaderBytes + optionalBytes;
  if (!Within(image, table, sectionCount * kSectionHeaderBytes)) {
    *error = "its section table (" + std::to_string(sectionCount) + " sections at " + Hex(table) +
             ") runs past the end of the file of " + FileSizeText(image);
    return false;
  }
  for (uint64_t k = 0; k < sectionCount; ++k) {
    const uint64_t header = table + k * kSectionHeaderBytes;
    char stored[kSectionNameBytes + 1] = {};
    std::memcpy(stored, image.data() + header, kSectionNameBytes);
    if (name != stored) continue;
    const uint64_t virtualSize = Field32(image, header + kVirtualSizeField);
    const uint64_t rawSize = Field32(image, header + kRawSizeField);
    const uint64_t rawOffset = Field32(image, header + kRawOffsetField);
    const uint64_t size = virtualSize != 0 && virtualSize < rawSize ? virtualSize : rawSize;
    if (!Within(image, rawOffset, size)) {
      *error = "its section " + name + " (" + std::to_string(size) + " bytes at " + Hex(rawOffset) +
               ") runs past the end of the file of " + FileSizeText(image);
      return false;
    }
    bytes->assign(image.begin() + static_cast<std::ptrdiff_t>(rawOffset),
                  image.begin() + static_cast<std::ptrdiff_t>(rawOffset + size));
    return true;
  }
  *error = "it has no section " + name + " (not an installer built with vq3kpack's payload)";
  return false;
}
