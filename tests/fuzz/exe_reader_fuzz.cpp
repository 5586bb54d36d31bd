// Fuzz target: vq3kpack's reader of a built installer, on arbitrary bytes as the image
// of a downloaded exe: the PE headers, the section table, the payload section and its
// directory (PayloadBlocksOfImage, PeSectionBytes). The image lies in a heap block of
// exactly its size, so that AddressSanitizer sees any read beyond it.
// Checked: a refusal always says why; a success gives at most kMaxImageBlocks blocks,
// each at least a PayloadBlock's head, together no larger than the image; a section
// found is no larger than the image.
#include <cstdint>
#include <string>
#include <vector>

#include "format/payload_block.h"
#include "fuzz_support.h"
#include "payload_image.h"
#include "pe_sections.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartScratch();
  fuzz::AllowOperations(0);   // the reader works on bytes in memory alone
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> image(data, data + size);
  std::vector<std::vector<uint8_t>> blocks;
  std::string error;
  if (!PayloadBlocksOfImage(image, &blocks, &error)) {
    if (error.empty()) fuzz::Fail("exe reader", "a refusal without a message");
  } else {
    size_t total = 0;
    for (const std::vector<uint8_t>& block : blocks) {
      if (block.size() < kPayloadHeaderBytes) fuzz::Fail("exe reader", "a block shorter than its head");
      total += block.size();
    }
    if (blocks.size() > kMaxImageBlocks || total > size)
      fuzz::Fail("exe reader", std::to_string(blocks.size()) + " blocks of " + std::to_string(total) +
                                   " bytes from an image of " + std::to_string(size));
  }
  std::vector<uint8_t> section;
  error.clear();
  if (PeSectionBytes(image, ".text", &section, &error) ? section.size() > size : error.empty())
    fuzz::Fail("exe reader", "the section .text: " + std::to_string(section.size()) + " bytes, or no message");
  return 0;
}
