// StoredList and StoredListText, through the installer's own scrambler and checksum.
#include "support/stored_list.h"

#include <cstdint>

#include "installlist/list_file.h"
#include "state/block_checksum.h"

namespace {
constexpr size_t kChecksumBytes = 4;
}  // namespace

std::string StoredList(const std::string& text) {
  std::string bytes = text;
  uint8_t* data = reinterpret_cast<uint8_t*>(bytes.data());
  const uint32_t size = static_cast<uint32_t>(bytes.size());
  const uint32_t sum = BlockChecksum(data, size);
  ListScrambler(data, size, kListScramblerSeed);
  for (size_t i = 0; i < kChecksumBytes; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

std::string StoredListText(const std::string& bytes) {
  if (bytes.size() < kChecksumBytes) return "";
  std::string text = bytes.substr(0, bytes.size() - kChecksumBytes);
  ListScrambler(reinterpret_cast<uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                kListScramblerSeed);
  return StoredList(text) == bytes ? text : "";
}
