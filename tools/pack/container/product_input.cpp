// Manifest and folder input of vq3kpack pack (host tool: POSIX file access).
#include "product_input.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>

#include "format/dos_date.h"
#include "state/path_rules.h"

namespace {

// Turns a manifest or a plain folder into PackFiles, each with its name, date and body. A manifest
// line is split into fields, checked for form, compared with the earlier lines, looked up in the
// search folders, where its body is read, and checked once more as a program; only a line that
// passes all of this joins its block. ReadManifest gathers the problems of all lines so that one
// run shows them together, while ReadFolder stops at its first. Names that differ only in case
// count as the same file, yet a manifest must spell a name as the disk has it.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

// A range that runs past the end of text is false, but a count of 0 is true, so a caller that must
// refuse empty text tests for that itself.
bool AllDigits(const std::string& text, size_t from, size_t count) {
  if (from + count > text.size()) return false;
  for (size_t k = from; k < from + count; ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  return true;
}

// Returns false in every case, so that a caller can state the problem and fail in one return
// statement. A null problem drops the text.
bool Refuse(std::string* problem, const std::string& text) {
  if (problem) *problem = text;
  return false;
}

// The day is taken in the local time zone, so one timestamp can give neighbouring dates on two
// machines.
uint32_t DosDateOfTime(time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  // tm_year counts from 1900. Only the year is clamped: a file stamped 1975 gets 1980 and keeps
  // its month and day.
  const uint32_t year = std::clamp<uint32_t>(local.tm_year + 1900, kDosFirstYear, kDosLastYear);
  return MakeDosDate(year, local.tm_mon + 1, local.tm_mday);
}

// The fields of a manifest line, split at spaces and tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (true) {
    // A run of separators counts as one, and those at either end of the line give no field. No
    // field is therefore empty, which the callers rely on when they look at a field's first
    // character.
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) break;
    size_t end = line.find_first_of(" \t", pos);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

std::string FolderList(const std::vector<std::string>& folders) {
  std::string list;
  for (size_t k = 0; k < folders.size(); ++k) list += (k == 0 ? "" : ", ") + folders[k];
  return list;
}

// The problem of one manifest line, or empty when it gives a file (then in *file and
// *block, the body not yet read).
std::string ManifestLineProblem(const std::vector<std::string>& fields, PackFile* file, int* block) {
  if (fields.size() < 3)
    return "expected \"BLOCK NAME DATE\", found " + std::to_string(fields.size()) + " field" +
           (fields.size() == 1 ? "" : "s");
  // The length test comes first so that "10" is refused and not read as block 1.
  if (fields[0].size() != 1 || fields[0][0] < '0' || fields[0][0] >= '0' + kPayloadBlockCount)
    return "block \"" + PrintableName(fields[0]) + "\" is not 0, 1 or 2";
  // A name with a space ends up here: "0 READ ME.TXT 10143" splits into four fields, and 10143 is
  // reported as the extra one.
  if (fields.size() > 3) {
    if (fields[3][0] == '#') return "a comment must stand on a line of its own, not after the date";
    return "extra field \"" + PrintableName(fields[3]) +
           "\" after the date (\"BLOCK NAME DATE\"; a name cannot hold a space)";
  }
  std::string problem = FileNameProblem(fields[1]);
  if (!problem.empty() && FileNameFaultOf(fields[1].data(), fields[1].size()) == FileNameSeparator) {
    // Either kind of slash ends the folder part, so for DATA\INTRO.BMP the message suggests
    // INTRO.BMP.
    const size_t last = fields[1].find_last_of("/\\");
    return problem + ": the installer puts every file into the one installation folder; write the name alone (" +
           PrintableName(fields[1].substr(last + 1)) + ") and name the folder that holds it with --from " +
           "(make's FILES=)";
  }
  if (!problem.empty()) return problem;
  if (!ParseDosDate(fields[2], &file->date, &problem)) return problem;
  // Name and block are set only after every check has passed; the date may already be set by then.
  file->name = fields[1];
  *block = fields[0][0] - '0';
  return "";
}

}  // namespace

// On false, errno holds the reason, and the callers put it into their messages through strerror.
// An empty file is a success with no bytes.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes) {
  // fopen can open a folder for reading on POSIX systems and only the read then fails, so a folder
  // is turned away first with a fitting errno.
  if (IsFolder(path)) {
    errno = EISDIR;
    return false;
  }
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes->clear();
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
  const bool ok = !std::ferror(file);
  // fclose may change errno, so the value left by the read is kept across it.
  const int readError = errno;
  std::fclose(file);
  errno = readError;
  return ok;
}

// stat follows symbolic links, so a link to a folder counts as a folder. A path that cannot be
// examined is false.
bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Pipes and devices are neither IsFile nor IsFolder, so one being false does not make the other
// true.
bool IsFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Accepts YYYY-MM-DD or the plain decimal value of a DOS date. *date is written only on success;
// problem may be null.
bool ParseDosDate(const std::string& text, uint32_t* date, std::string* problem) {
  const std::string quoted = "date \"" + PrintableName(text) + "\"";
  if (text.size() == 10 && text[4] == '-' && text[7] == '-' && AllDigits(text, 0, 4) &&
      AllDigits(text, 5, 2) && AllDigits(text, 8, 2)) {
    const uint32_t year = std::stoul(text.substr(0, 4)), month = std::stoul(text.substr(5, 2)),
                   day = std::stoul(text.substr(8, 2));
    // The checks run from year to month to day because each relies on the one before: DaysInMonth
    // and the index into kMonthNames need a month from 1 to 12.
    if (year < kDosFirstYear || year > kDosLastYear)
      return Refuse(problem, quoted + " is outside 1980-01-01 to 2107-12-31");
    if (month < 1 || month > 12) return Refuse(problem, quoted + " has no month " + std::to_string(month));
    if (day < 1 || day > DaysInMonth(year, month))
      return Refuse(problem, quoted + " is no day of the calendar: " + kMonthNames[month - 1] + " " +
                                 std::to_string(year) + " has " +
                                 std::to_string(DaysInMonth(year, month)) + " days");
    *date = MakeDosDate(year, month, day);
    return true;
  }
  // At most five digits means at most 99999, so stoul cannot overflow; the mask test below then
  // refuses 65536 and above.
  if (text.empty() || text.size() > 5 || !AllDigits(text, 0, text.size()))
    return Refuse(problem, quoted + " is neither YYYY-MM-DD nor a DOS date number");
  const uint32_t value = std::stoul(text);
  if (value > kDosDateMask) return Refuse(problem, quoted + " is larger than a DOS date (at most 65535)");
  // A number can fit 16 bits and still be no date: 65535 reads as year 2107, month 15, day 31.
  if (!IsCalendarDosDate(value)) {
    const uint16_t dos = StoredDosDate(value);
    return Refuse(problem, quoted + " is no day of the calendar: as a DOS date it reads year " +
                               std::to_string(DosDateYear(dos)) + ", month " +
                               std::to_string(DosDateMonth(dos)) + ", day " +
                               std::to_string(DosDateDay(dos)));
  }
  *date = value;
  return true;
}

namespace {

// The manifest's search folders and what each holds, listed once when a name must be
// looked up in another case.
struct SearchFolders {
  // Searched in this order; the first folder with a readable file of the name wins.
  std::vector<std::string> paths;
  bool defaulted;   // the manifest's own folder, none having been given
  std::vector<std::vector<std::string>> entries;   // per folder, listed on first need

  // The outer list is sized once, from paths, so paths must be complete before the first call.
  // References returned earlier stay valid, since later calls fill other elements in place.
  const std::vector<std::string>& Entries(size_t k) {
    if (entries.empty()) entries.resize(paths.size());
    if (entries[k].empty()) {
      // A folder that cannot be opened gives an empty list and no error, and is tried again on the
      // next call.
      if (DIR* dir = opendir(paths[k].c_str())) {
        while (struct dirent* entry = readdir(dir)) entries[k].push_back(entry->d_name);
        closedir(dir);
      }
    }
    return entries[k];
  }
};

// The path of a file of that name (in any case) in a sub-folder of a search folder,
// one level down, or empty: a maker who kept his files in folders of their own.
std::string FileInSubfolder(SearchFolders& folders, const std::string& name) {
  for (size_t k = 0; k < folders.paths.size(); ++k) {
    for (const std::string& entry : folders.Entries(k)) {
      // These two are the search folder itself and its parent, not sub-folders.
      if (entry == "." || entry == "..") continue;
      const std::string sub = folders.paths[k] + "/" + entry;
      if (!IsFolder(sub)) continue;
      DIR* dir = opendir(sub.c_str());
      if (!dir) continue;
      std::string found;
      while (struct dirent* inner = readdir(dir)) {
        const std::string innerName = inner->d_name;
        // The scan goes on after a match, so closedir is always reached; of several matches in one
        // sub-folder the last is reported.
        if (SameFileName(innerName.data(), innerName.size(), name.data(), name.size())) found = sub + "/" + innerName;
      }
      closedir(dir);
      if (!found.empty()) return found;
    }
  }
  return "";
}

// Reads the file of a manifest line from the first folder that holds it as a file.
// Empty, or why it could not: a folder of that name, a file only in another case, a
// file that cannot be read, or nothing at all.
std::string FindFile(SearchFolders& folders, PackFile* file) {
  // Near misses are only noted while the search goes on, because a later folder may still hold the
  // right file. They are used once every folder has failed.
  std::string folderOfName, otherCase, unreadable;
  for (size_t k = 0; k < folders.paths.size(); ++k) {
    const std::string path = folders.paths[k] + "/" + file->name;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) {
        if (folderOfName.empty()) folderOfName = path;
        continue;
      }
      // An unreadable copy does not end the search: a readable one in a later folder is taken
      // without complaint.
      if (ReadWholeFile(path, &file->body)) return "";
      if (unreadable.empty()) unreadable = "cannot read " + path + ": " + std::strerror(errno);
      continue;
    }
    // Reached only when this folder lacks the exact name, so a manifest whose names all match in
    // the first folder never has a folder listed.
    if (otherCase.empty()) {
      for (const std::string& entry : folders.Entries(k))
        if (SameFileName(entry.data(), entry.size(), file->name.data(), file->name.size()))
          otherCase = folders.paths[k] + "/" + entry;
    }
  }
  // The most specific finding is reported first: a file that exists but cannot be read, then a
  // folder of that name, then another case.
  if (!unreadable.empty()) return unreadable;
  if (!folderOfName.empty()) return file->name + " is a folder (" + folderOfName + "), not a file";
  if (!otherCase.empty())
    return "no file " + file->name + ", but " + otherCase +
           " differs only in case: write the name as the file has it";
  // Looked for last, since it opens every sub-folder of every search folder.
  const std::string inSubfolder = FileInSubfolder(folders, file->name);
  if (!inSubfolder.empty())
    return "cannot read " + file->name + " (looked in " + FolderList(folders.paths) + "), but " + inSubfolder +
           " lies in a sub-folder: the installer puts every file into one folder, so name that sub-folder " +
           "too with --from (make's FILES=), or move the file up";
  return "cannot read " + file->name + " (looked in " + FolderList(folders.paths) +
         (folders.defaulted ? "; name the folders that hold the files with --from DIR" : "") + ")";
}

}  // namespace

// Good lines are added to files as they are read, so after a false return files may hold part of
// the manifest and is not to be packed.
bool ReadManifest(const std::string& manifestPath, const std::vector<std::string>& searchFolders,
                  PayloadFiles& files, std::vector<std::string>* errors) {
  std::ifstream manifest(manifestPath, std::ios::binary);
  // A stream may open on a folder without failing, so folders are tested for separately.
  if (!manifest || IsFolder(manifestPath)) {
    errors->push_back("cannot read the manifest " + manifestPath + ": " +
                      std::strerror(IsFolder(manifestPath) ? EISDIR : errno));
    return false;
  }
  SearchFolders folders{searchFolders, searchFolders.empty(), {}};
  if (folders.defaulted) {
    size_t slash = manifestPath.rfind('/');
    // "packs/main.txt" gives "packs", and a bare "main.txt" gives the current folder.
    folders.paths.push_back(slash == std::string::npos ? "." : manifestPath.substr(0, slash));
  }
  struct Listed {
    std::string name;
    int line;
  };
  std::vector<Listed> listed;
  // errors may already hold entries from the caller, so success is judged by growth and not by
  // emptiness.
  const size_t errorsBefore = errors->size();
  std::string line;
  bool anyLine = false;
  for (int lineNumber = 1; std::getline(manifest, line); ++lineNumber) {
    anyLine = true;
    // Left in place, the mark would become part of the first field and spoil its block number or
    // its '#'.
    if (lineNumber == 1 && line.compare(0, 3, kUtf8ByteOrderMark) == 0) line.erase(0, 3);
    // getline leaves the '\r' of a Windows line ending, which would otherwise stick to the date.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty() || fields[0][0] == '#') continue;
    const std::string where = manifestPath + ":" + std::to_string(lineNumber) + ": ";
    PackFile file{};
    int block = 0;
    std::string problem = ManifestLineProblem(fields, &file, &block);
    if (problem.empty()) {
      for (const Listed& earlier : listed) {
        if (!SameFileName(earlier.name.data(), earlier.name.size(), file.name.data(), file.name.size()))
          continue;
        problem = earlier.name == file.name
                      ? file.name + " is listed twice (first on line " + std::to_string(earlier.line) + ")"
                      : file.name + " and " + earlier.name + " (line " + std::to_string(earlier.line) +
                            ") differ only in case: on Windows they are one file";
        break;
      }
      // A line is recorded even when it is a duplicate or its file is not found later. Since the
      // comparison stops at the first match, a third mention still names the first line.
      listed.push_back({file.name, lineNumber});
    }
    if (problem.empty()) problem = FindFile(folders, &file);
    // Runs after FindFile, which has filled the body by then.
    if (problem.empty()) problem = CompilerExecutableProblem(file);
    if (!problem.empty()) {
      errors->push_back(where + problem);
      continue;
    }
    files[block].push_back(std::move(file));
  }
  if (errors->size() != errorsBefore) return false;
  // Reached only when no line failed, so an empty list means that no line named a file.
  if (listed.empty()) {
    errors->push_back(manifestPath + (anyLine ? ": the manifest lists no file, only comments and blank lines"
                                              : ": the manifest is empty: it lists no file"));
    return false;
  }
  return true;
}

// Names are compared exactly and without their folder: a file that differs in case counts as
// unlisted, while a second copy of a listed name in another folder does not. A folder that cannot
// be opened is passed over.
std::vector<std::string> UnlistedFiles(const std::vector<std::string>& folders,
                                       const PayloadFiles& files) {
  std::set<std::string> listed;
  for (int k = 0; k < kPayloadBlockCount; ++k)
    for (const PackFile& file : files[k]) listed.insert(file.name);
  std::vector<std::string> unlisted;
  for (const std::string& folder : folders) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
      struct stat info;
      const std::string path = folder + "/" + entry->d_name;
      if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !listed.count(entry->d_name))
        names.push_back(path);
    }
    closedir(dir);
    // readdir promises no order. Sorting within each folder keeps the result steady and the
    // folders in the order given.
    std::sort(names.begin(), names.end());
    unlisted.insert(unlisted.end(), names.begin(), names.end());
  }
  return unlisted;
}

// A date of 0 or more is given to every file; a negative one means each file's own modification
// time. Files are appended to what the caller already has.
bool ReadFolder(const std::string& folder, int64_t date, std::vector<PackFile>& files,
                std::string* error) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    *error = "cannot list the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  std::vector<std::string> names;
  std::string refused;
  while (struct dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info;
    const std::string path = folder + "/" + name;
    if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
      names.push_back(name);   // a file that cannot be read is reported below
    } else if (refused.empty() || path < refused) {
      // Keeping the smallest path makes the message independent of the order in which readdir
      // returns the entries.
      refused = path;
    }
  }
  closedir(dir);
  if (!refused.empty()) {
    *error = refused + (IsFolder(refused) ? " is a folder" : " is not a file") +
             ": a block folder may hold only files, which are installed side by side";
    return false;
  }
  // Byte order fixes the order of the files in the block, with capitals before small letters,
  // whatever order the disk gives.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    PackFile file{name, 0, {}};
    struct stat info;
    // Fills info for the date below. If stat fails the read is skipped, so errno belongs to the
    // call that failed.
    if (stat(path.c_str(), &info) != 0 || !ReadWholeFile(path, &file.body)) {
      *error = "cannot read " + path + ": " + std::strerror(errno);
      return false;
    }
    file.date = date >= 0 ? static_cast<uint32_t>(date) : DosDateOfTime(info.st_mtime);
    files.push_back(std::move(file));
  }
  return true;
}
