// ReadList and its questions (list_view.h). The file is the scrambled text followed by
// the little-endian checksum of the plain text; each record line starts with "A ", names
// its folder in double quotes and ends with "*\r\n".
#include "list_view.h"

#include <cstdint>

#include "disk.h"
#include "format/list_container.h"

namespace {

size_t CountRecords(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find("*\r\n", at)) != std::string::npos; at += 3) ++count;
  return count;
}

}  // namespace

ListView ReadList(const std::wstring& tempFolder) {
  ListView list;
  list.present = ReadWholeW(JoinW(tempFolder, L"_VQ3KFLI.TMP"), &list.bytes);
  if (!list.present) return list;
  list.intact = ListTextOf(list.bytes, &list.text);
  return list;
}

bool WriteList(const std::string& tempFolder, const std::string& text) {
  return WriteWhole(Join(tempFolder, "_VQ3KFLI.TMP"), ListFileOf(text));
}

bool RecordsFolder(const ListView& list, const std::string& folder) {
  return list.intact && list.text.find("\"" + folder + "\"") != std::string::npos;
}

std::string Describe(const ListView& list) {
  if (!list.present) return "no list file";
  if (!list.intact) return "a damaged list file of " + std::to_string(list.bytes.size()) + " bytes";
  return "a list file of " + std::to_string(CountRecords(list.text)) + " record(s)";
}
