// ReadList and its questions (list_view.h). The file is the scrambled text followed by
// the little-endian checksum of the plain text; each record line starts with "A ", names
// its folder in double quotes and ends with "*\r\n".
#include "list_view.h"

#include <cstdint>

#include "disk.h"
#include "installlist/list_file.h"
#include "state/block_checksum.h"

namespace {

constexpr size_t kChecksumBytes = 4;

size_t CountRecords(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find("*\r\n", at)) != std::string::npos; at += 3) ++count;
  return count;
}

}  // namespace

ListView ReadList(const std::wstring& tempFolder) {
  ListView list;
  list.present = ReadWholeW(JoinW(tempFolder, L"_VQ3KFLI.TMP"), &list.bytes);
  if (!list.present || list.bytes.size() < kChecksumBytes) return list;
  std::string text = list.bytes.substr(0, list.bytes.size() - kChecksumBytes);
  uint8_t* plain = reinterpret_cast<uint8_t*>(&text[0]);
  ListScrambler(plain, static_cast<uint32_t>(text.size()), kListScramblerSeed);
  uint32_t stored = 0;
  for (size_t i = 0; i < kChecksumBytes; ++i)
    stored |= static_cast<uint32_t>(static_cast<uint8_t>(list.bytes[text.size() + i])) << (8 * i);
  list.intact = BlockChecksum(plain, static_cast<uint32_t>(text.size())) == stored;
  if (list.intact) list.text = text;
  return list;
}

bool WriteList(const std::string& tempFolder, const std::string& text) {
  std::string bytes = text;
  uint8_t* plain = reinterpret_cast<uint8_t*>(&bytes[0]);
  const uint32_t checksum = BlockChecksum(plain, static_cast<uint32_t>(text.size()));
  ListScrambler(plain, static_cast<uint32_t>(text.size()), kListScramblerSeed);
  for (size_t i = 0; i < kChecksumBytes; ++i) bytes += static_cast<char>((checksum >> (8 * i)) & 0xFF);
  return WriteWhole(Join(tempFolder, "_VQ3KFLI.TMP"), bytes);
}

bool RecordsFolder(const ListView& list, const std::string& folder) {
  return list.intact && list.text.find("\"" + folder + "\"") != std::string::npos;
}

std::string Describe(const ListView& list) {
  if (!list.present) return "no list file";
  if (!list.intact) return "a damaged list file of " + std::to_string(list.bytes.size()) + " bytes";
  return "a list file of " + std::to_string(CountRecords(list.text)) + " record(s)";
}
