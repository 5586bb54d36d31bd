// vq3kpack extract --out DIR SETUP.EXE|BLOCK...: the files a built installer carries,
// written into DIR as stored, each dated with its stored date at 03:21 by the
// installer's own date stamp. Unlike the installer it stamps no folder into the
// compiler's marker area, so the files are byte for byte those that were packed. Every
// block is decoded and every name checked before the first file is written: a name
// that could leave DIR or that the installer could not create refuses the whole
// extraction.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "payload/file_date_stamp.h"
#include "payload_listing.h"
#include "payload_output.h"

namespace {

constexpr char kCommand[] = "extract";

const char kExtractUsage[] =
    "Usage: vq3kpack extract --out DIR SETUP.EXE|BLOCK...\n"
    "Writes the files a built installer carries into DIR, each with its stored date\n"
    "and the time 03:21, as the installer does, but without the installation folder\n"
    "stamped into the compiler's marker area. A name that occurs twice is written\n"
    "twice, the later replacing the earlier, as in the installer.\n"
    "\n"
    "  --out DIR        the output folder, created when missing\n"
    "  -h, --help       show this help\n";

// Writes one file and stamps its date; false with *error naming the system's reason.
bool WriteFile(const std::string& path, const PayloadFile& file, std::string* error) {
  return WriteNewFile(path, path, file.archive->data() + file.entry.offset, file.entry.size,
                      [&file](FILE* out) { StampFileDate(out, file.entry.date); }, error);
}

}  // namespace

int RunExtract(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, {{"--out", true}}, &line, &error)) return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kExtractUsage, stdout);
    return kExitSuccess;
  }
  if (!line.Has("--out")) return UsageError(kCommand, "--out DIR is required");
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK file given");
  PayloadListing listing;
  if (!ReadPayloadListing(line.operands, &listing, &error)) return Failure(kCommand, error);
  for (const PayloadFile& file : listing.files) {
    const std::string problem = FileNameProblem(file.entry.name);
    if (!problem.empty()) return Failure(kCommand, "block " + std::to_string(file.block) + ": " + problem);
  }
  const std::string outDir = line.Value("--out");
  if (!PrepareOutputFolder(outDir, &error)) return Failure(kCommand, error);
  uint64_t bytes = 0;
  for (const PayloadFile& file : listing.files) {
    if (!WriteFile(outDir + "/" + file.entry.name, file, &error)) return Failure(kCommand, error);
    bytes += file.entry.size;
  }
  std::printf("%zu files, %llu bytes -> %s\n", listing.files.size(), static_cast<unsigned long long>(bytes),
              outDir.c_str());
  return kExitSuccess;
}
