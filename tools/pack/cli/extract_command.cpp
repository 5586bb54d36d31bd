// vq3kpack extract --out DIR SETUP.EXE|BLOCK... [NAME...]: the files a built installer
// carries (or those of them named), written into DIR as stored, each dated with its
// stored date at 03:21 by the installer's own date stamp. Unlike the installer it
// stamps no folder into the compiler's marker area, so the files are byte for byte
// those that were packed. Every block is decoded and every name checked before the
// first file is written: a name that could leave DIR or that the installer could not
// create, or a NAME the payload does not hold, refuses the whole extraction; so does a
// file already in DIR, unless --force is given, as gzip and tar refuse it. Files are
// written through the folder held open (output_folder.h): never through a link.
#include <cstdio>
#include <set>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "output_folder.h"
#include "payload/file_date_stamp.h"
#include "payload_listing.h"
#include "state/path_rules.h"

namespace {

constexpr char kCommand[] = "extract";

const char kExtractUsage[] =
    "Usage: vq3kpack extract --out DIR [--force] SETUP.EXE [NAME...]\n"
    "  or:  vq3kpack extract --out DIR [--force] BLOCK_FILE... [NAME...]\n"
    "Writes the files a built installer carries into DIR, each with its stored date\n"
    "and the time 03:21, as the installer does, but without the installation folder\n"
    "stamped into the compiler's marker area. A name that occurs twice is written\n"
    "twice, the later replacing the earlier, as in the installer. BLOCK_FILE is a\n"
    "block file as 'vq3kpack pack' writes it (block0.bin, ...).\n"
    "NAMEs after the installer or block files pick the files to write (in any case, as\n"
    "Windows finds them); the first operand that is not an installer or a block file\n"
    "starts them.\n"
    "A file already in DIR is not replaced: nothing is written unless --force is given.\n"
    "No file is written through a link.\n"
    "\n"
    "  -o, --out DIR    the output folder, created when missing\n"
    "  -f, --force      replace files of the same names in DIR\n"
    "  -h, --help       show this help\n";

// Writes one file and stamps its date; false with *error naming the file and the reason.
bool WriteFile(const OutputFolder& folder, const PayloadFile& file, bool replace, std::string* error) {
  return WriteIntoOutputFolder(folder, file.entry.name, file.archive->data() + file.entry.offset, file.entry.size,
                               [&file](FILE* out) { StampFileDate(out, file.entry.date); }, replace, error);
}

bool Named(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& wanted : names)
    if (SameFileName(wanted.data(), wanted.size(), name.data(), name.size())) return true;
  return names.empty();
}

}  // namespace

int RunExtract(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, {{"--out", true, 'o'}, {"--force", false, 'f'}}, &line, &error))
    return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kExtractUsage, stdout);
    return kExitSuccess;
  }
  if (!line.Has("--out")) return UsageError(kCommand, "--out DIR is required");
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK_FILE given");
  size_t inputs = 1;
  while (inputs < line.operands.size() && LooksLikePayloadInput(line.operands[inputs])) ++inputs;
  const std::vector<std::string> paths(line.operands.begin(), line.operands.begin() + inputs);
  const std::vector<std::string> names(line.operands.begin() + inputs, line.operands.end());
  PayloadListing listing;
  if (!ReadPayloadListing(paths, &listing, &error)) return Failure(kCommand, error);
  for (const PayloadFile& file : listing.files) {
    const std::string problem = FileNameProblem(file.entry.name);
    if (!problem.empty()) return Failure(kCommand, "block " + std::to_string(file.block) + ": " + problem);
  }
  std::string missing;
  for (const std::string& name : names) {
    bool found = false;
    for (const PayloadFile& file : listing.files) found = found || Named({name}, file.entry.name);
    if (!found) missing += (missing.empty() ? "" : ", ") + name;
  }
  if (!missing.empty())
    return Failure(kCommand, "no file " + missing + " in " + (inputs == 1 ? paths[0] : "the payload") +
                                 " (names are listed by 'vq3kpack list'); nothing was written");
  const std::string outDir = line.Value("--out");
  const bool force = line.Has("--force");
  OutputFolder folder;
  if (!OpenOutputFolder(outDir, &folder, &error)) return Failure(kCommand, error);
  // Every file that would be replaced is named before anything is written.
  std::vector<std::string> wanted;
  for (const PayloadFile& file : listing.files)
    if (Named(names, file.entry.name)) wanted.push_back(file.entry.name);
  const std::string refusal = force ? "" : ExistingEntriesRefusal(folder, wanted);
  if (!refusal.empty()) {
    CloseOutputFolder(&folder);
    return Failure(kCommand, refusal);
  }
  uint64_t bytes = 0;
  size_t written = 0;
  std::set<std::string> writtenNames;   // a name the payload holds twice replaces its first file
  for (const PayloadFile& file : listing.files) {
    if (!Named(names, file.entry.name)) continue;
    const bool replace = force || writtenNames.count(file.entry.name) != 0;
    if (!WriteFile(folder, file, replace, &error)) {
      CloseOutputFolder(&folder);
      return Failure(kCommand, error);
    }
    writtenNames.insert(file.entry.name);
    bytes += file.entry.size;
    ++written;
  }
  CloseOutputFolder(&folder);
  std::printf("%zu %s, %llu bytes -> %s\n", written, written == 1 ? "file" : "files",
              static_cast<unsigned long long>(bytes), outDir.c_str());
  return kExitSuccess;
}
