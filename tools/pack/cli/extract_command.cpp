// vq3kpack extract --out DIR SETUP.EXE|BLOCK... [NAME...]: the files a built installer
// carries (or those of them named), written into DIR as stored, each dated with its
// stored date at 03:21 by the installer's own date stamp. Unlike the installer it
// stamps no folder into the compiler's marker area, so the files are byte for byte
// those that were packed. Every block is decoded and every name checked before the
// first file is written: a name that could leave DIR or that the installer could not
// create, or a NAME the payload does not hold, refuses the whole extraction.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "format/payload_block.h"
#include "payload/file_date_stamp.h"
#include "payload_listing.h"
#include "payload_output.h"
#include "product_input.h"
#include "state/path_rules.h"

namespace {

constexpr char kCommand[] = "extract";

const char kExtractUsage[] =
    "Usage: vq3kpack extract --out DIR SETUP.EXE|BLOCK... [NAME...]\n"
    "Writes the files a built installer carries into DIR, each with its stored date\n"
    "and the time 03:21, as the installer does, but without the installation folder\n"
    "stamped into the compiler's marker area. A name that occurs twice is written\n"
    "twice, the later replacing the earlier, as in the installer.\n"
    "NAMEs after the installer or block files pick the files to write (in any case, as\n"
    "Windows finds them); the first operand that is not an installer or a block file\n"
    "starts them.\n"
    "\n"
    "  -o, --out DIR    the output folder, created when missing\n"
    "  -h, --help       show this help\n";

// Writes one file and stamps its date; false with *error naming the system's reason.
bool WriteFile(const std::string& path, const PayloadFile& file, std::string* error) {
  return WriteNewFile(path, path, file.archive->data() + file.entry.offset, file.entry.size,
                      [&file](FILE* out) { StampFileDate(out, file.entry.date); }, error);
}

// Whether path is a file that starts as an installer or a block file starts: the
// operands up to the first that is not are the inputs.
bool LooksLikeInput(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t head[2] = {};
  const size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return !IsFolder(path) && PayloadFileKindOf(head, got) != PayloadFileKind::Neither;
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
  if (!ParseCommandLine(argc, argv, {{"--out", true, 'o'}}, &line, &error)) return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kExtractUsage, stdout);
    return kExitSuccess;
  }
  if (!line.Has("--out")) return UsageError(kCommand, "--out DIR is required");
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK file given");
  size_t inputs = 1;
  while (inputs < line.operands.size() && LooksLikeInput(line.operands[inputs])) ++inputs;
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
  if (!PrepareOutputFolder(outDir, &error)) return Failure(kCommand, error);
  uint64_t bytes = 0;
  size_t written = 0;
  for (const PayloadFile& file : listing.files) {
    if (!Named(names, file.entry.name)) continue;
    if (!WriteFile(outDir + "/" + file.entry.name, file, &error)) return Failure(kCommand, error);
    bytes += file.entry.size;
    ++written;
  }
  std::printf("%zu %s, %llu bytes -> %s\n", written, written == 1 ? "file" : "files",
              static_cast<unsigned long long>(bytes), outDir.c_str());
  return kExitSuccess;
}
