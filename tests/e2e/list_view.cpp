// ReadList and its questions (list_view.h). The file and its record lines are
// format/list_container.h's and format/record_line.h's.
#include "list_view.h"

#include <cstdint>

#include "disk.h"
#include "format/list_container.h"
#include "format/record_line.h"

namespace {

// Counts closings only, whatever stands before them; each search resumes 3 characters past the
// last hit, so none is counted twice.
size_t CountRecords(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(kRecordLineClosing, at)) != std::string::npos; at += 3) ++count;
  return count;
}

}  // namespace

ListView ReadList(const std::wstring& tempFolder) {
  ListView list;
  // A missing file leaves intact false and text empty, so RecordsFolder answers false for it.
  list.present = ReadWholeW(JoinW(tempFolder, Widen(kListFileName)), &list.bytes);
  if (!list.present) return list;
  list.intact = ListTextOf(list.bytes, &list.text);
  return list;
}

bool WriteList(const std::string& tempFolder, const std::string& text) {
  return WriteWhole(Join(tempFolder, kListFileName), ListFileOf(text));
}

bool RecordsFolder(const ListView& list, const std::string& folder) {
  // The quotes on both sides make the match whole: C:\VQ3K is not found in a record of "C:\VQ3K2".
  // Letter case must agree too.
  return list.intact && list.text.find("\"" + folder + "\"") != std::string::npos;
}

std::string Describe(const ListView& list) {
  if (!list.present) return "no list file";
  if (!list.intact) return "a damaged list file of " + std::to_string(list.bytes.size()) + " bytes";
  return "a list file of " + std::to_string(CountRecords(list.text)) + " record(s)";
}
