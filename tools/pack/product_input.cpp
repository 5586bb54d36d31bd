// Manifest and folder input of vq3kpack pack (host tool: POSIX file access).
#include "product_input.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

// Loads the files to be packed into memory, each as a PackFile with a name, a packed DOS date and
// a body. ReadManifest sorts its entries into the payload array by block digit, while ReadFolder
// appends one folder's files to a single list. Both read bodies through ReadWholeFile; dates come
// from ParseDosDate, from the caller or from the modification time. Both stop at the first error
// and leave what they had already appended, so after false the lists may be partly filled.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  // A read that fails midway leaves partial bytes behind; clearing lets ReadManifest try the next
  // folder with the same body.
  bytes->clear();
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
  bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

static bool AllDigits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t k = from; k < from + count; ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  return true;
}

bool ParseDosDate(const std::string& text, uint32_t* date) {
  // The length is tested first, so positions 4 and 7 exist when they are read.
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && AllDigits(text, 0, 4) &&
      AllDigits(text, 5, 2) && AllDigits(text, 8, 2)) {
    int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
        day = std::stoi(text.substr(8, 2));
    // The year limits keep the offset from 1980 within 0 to 127, seven bits above four for the
    // month and five for the day. 2024-03-15 becomes 44 << 9 | 3 << 5 | 15 = 22639.
    if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    *date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
    return true;
  }
  // At most five digits means std::stoul sees no more than 99999 and cannot throw; signs and
  // spaces are refused too.
  if (text.empty() || text.size() > 5 || !AllDigits(text, 0, text.size())) return false;
  uint32_t value = static_cast<uint32_t>(std::stoul(text));
  if (value > kMaxDosDate) return false;
  *date = value;
  return true;
}

static uint32_t DosDateOfTime(time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  // Only the year is clamped: a file time in June 1975 is dated June 1980, with its day kept.
  int year = std::clamp(local.tm_year + 1900, 1980, 2107);
  return static_cast<uint32_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
}

bool ReadManifest(const std::string& manifestPath, const std::vector<std::string>& searchFolders,
                  PayloadFiles& files, std::string* error) {
  std::ifstream manifest(manifestPath);
  if (!manifest) {
    *error = "cannot read the manifest " + manifestPath;
    return false;
  }
  std::vector<std::string> folders = searchFolders;
  if (folders.empty()) {
    size_t slash = manifestPath.rfind('/');
    // "lists/a.txt" gives "lists"; a bare "a.txt" gives the current directory.
    folders.push_back(slash == std::string::npos ? "." : manifestPath.substr(0, slash));
  }
  // One set serves all blocks, so a name may not appear in two different blocks either.
  std::set<std::string> seen;
  std::string line;
  for (int lineNumber = 1; std::getline(manifest, line); ++lineNumber) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string block, name, dateText, extra;
    if (!(fields >> block) || block[0] == '#') continue;
    std::string where = manifestPath + ":" + std::to_string(lineNumber) + ": ";
    uint32_t date;
    // Fields are split at whitespace, so a name cannot contain spaces: its second word would be
    // taken as the date. A fourth field makes the line malformed.
    if (!(fields >> name >> dateText) || (fields >> extra) || block.size() != 1 ||
        block[0] < '0' || block[0] >= '0' + kPayloadBlockCount) {
      *error = where + "expected \"BLOCK NAME DATE\" with BLOCK 0, 1 or 2";
      return false;
    }
    if (!ParseDosDate(dateText, &date)) {
      *error = where + "\"" + dateText + "\" is not a DOS date (YYYY-MM-DD, 1980 to 2107)";
      return false;
    }
    if (!seen.insert(name).second) {
      *error = where + name + " is listed twice";
      return false;
    }
    PackFile file{name, date, {}};
    bool found = false;
    for (const std::string& folder : folders) {
      // A copy that exists but cannot be read is passed over like a missing one, and the search
      // goes on.
      if (ReadWholeFile(folder + "/" + name, &file.body)) {
        found = true;
        break;
      }
    }
    if (!found) {
      *error = where + "cannot read " + name;
      return false;
    }
    files[block[0] - '0'].push_back(std::move(file));
  }
  return true;
}

bool ReadFolder(const std::string& folder, int64_t date, std::vector<PackFile>& files,
                std::string* error) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    *error = "cannot list the folder " + folder;
    return false;
  }
  std::vector<std::string> names;
  while (struct dirent* entry = readdir(dir)) {
    std::string path = folder + "/" + entry->d_name;
    struct stat info;
    // stat follows symbolic links, so a link to a regular file counts. Subfolders, "." and ".."
    // are dropped, as are entries that stat fails on.
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  // readdir promises no order; sorting makes the result independent of the file system.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = folder + "/" + name;
    PackFile file{name, 0, {}};
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !ReadWholeFile(path, &file.body)) {
      *error = "cannot read " + path;
      return false;
    }
    // Zero counts as a given date; only a negative one selects the modification time.
    file.date = date >= 0 ? static_cast<uint32_t>(date) : DosDateOfTime(info.st_mtime);
    files.push_back(std::move(file));
  }
  return true;
}
