// LoadProductListing (product_listing.h). A line of `vq3kpack list` is
// "BLOCK  NAME  YYYY-MM-DD  SIZE", the name padded with spaces (a payload's names hold
// none) and each of its bytes outside printable ASCII written \xHH; the date's fields
// are those of the stored DOS date as they stand, so they give it back exactly.
#include "product_listing.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "disk.h"
#include "format/dos_date.h"

namespace {

// The name with each \xHH written back as its byte.
std::string Unescaped(const std::string& shown) {
  std::string name;
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned byte = 0;
    if (shown.compare(i, 2, "\\x") == 0 && i + 4 <= shown.size() &&
        sscanf(shown.substr(i + 2, 2).c_str(), "%2x", &byte) == 1) {
      name += static_cast<char>(byte);
      i += 3;
    } else {
      name += shown[i];
    }
  }
  return name;
}

bool ParseLine(const std::string& line, ProductFile* file) {
  std::istringstream fields(line);
  std::string block, name, date, size, extra;
  if (!(fields >> block >> name >> date >> size) || (fields >> extra)) return false;
  unsigned year = 0, month = 0, day = 0;
  char end = 0;
  if (sscanf(date.c_str(), "%4u-%2u-%2u%c", &year, &month, &day, &end) != 3) return false;
  if (year < kDosFirstYear || year > kDosLastYear || month > 15 || day > 31) return false;
  file->name = Unescaped(name);
  file->dosDate = MakeDosDate(year, month, day);
  return true;
}

}  // namespace

bool LoadProductListing(const std::string& listingPath, const std::vector<std::string>& sourceFolders,
                        std::vector<ProductFile>* files, std::string* problem) {
  std::string text;
  if (!ReadWhole(listingPath, &text)) {
    *problem = "cannot read " + listingPath;
    return false;
  }
  files->clear();
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    ProductFile file;
    if (!ParseLine(line, &file)) {
      *problem = listingPath + " line " + std::to_string(number) + " is no file of a payload: " + line;
      return false;
    }
    for (const std::string& folder : sourceFolders)
      if (file.source.empty() && Exists(Join(folder, file.name))) file.source = Join(folder, file.name);
    if (file.source.empty()) {
      *problem = file.name + " is in none of the folders the payload was packed from";
      return false;
    }
    files->push_back(file);
  }
  if (files->empty()) *problem = listingPath + " lists no file";
  return !files->empty();
}
