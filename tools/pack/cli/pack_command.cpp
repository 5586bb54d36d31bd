// vq3kpack pack: turns the product's files into the three PayloadBlocks.
//
//   vq3kpack pack --manifest FILE [--from DIR]... --out DIR
//   vq3kpack pack [--date DATE] --out DIR DIR0 DIR1 DIR2
//
// Everything is read and checked first (names, dates, the compiler's marker area, the
// sizes), then the output folder is made and tried, and only then are the blocks
// compressed, each decoded again by the installer's own decoder and compared, and
// written: DIR/block0.bin to DIR/block2.bin (PayloadBlocks) and DIR/payload_data.cpp
// (the source the installer links). Nothing is written unless all three blocks pass,
// and the four files replace an earlier output together or not at all.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "block_archive.h"
#include "block_compressor.h"
#include "command_line.h"
#include "commands.h"
#include "pack_progress.h"
#include "payload_output.h"
#include "product_input.h"
#include "state/compiler_executable.h"
#include "state/path_rules.h"
#include "stream_check.h"

namespace {

constexpr char kCommand[] = "pack";

// The usage; %u: kMaxFileNameLength, then kWindowsPathLimit.
const char kPackUsage[] =
    "Usage: vq3kpack pack --manifest FILE [--from DIR]... --out DIR [--quiet]\n"
    "  or:  vq3kpack pack [--date DATE] --out DIR DIR0 DIR1 DIR2 [--quiet]\n"
    "Packs a product's files into the installer's three payload blocks: writes\n"
    "DIR/block0.bin, DIR/block1.bin, DIR/block2.bin and DIR/payload_data.cpp, the source\n"
    "the installer is built with. Every name, date and size and the compiler's marker\n"
    "area are checked before packing starts, and every error is reported, each with\n"
    "its manifest line; every block is decoded again with the installer's own decoder\n"
    "before anything is written.\n"
    "\n"
    "  -m, --manifest FILE  one line \"BLOCK NAME DATE\" per file: BLOCK 0, 1 or 2 (the\n"
    "                       order of extraction), NAME the file's name in the\n"
    "                       installation folder, DATE its date, YYYY-MM-DD (1980-01-01\n"
    "                       to 2107-12-31) or a DOS date number; lines starting with\n"
    "                       '#' are comments\n"
    "  -f, --from DIR       a folder holding the manifest's files; repeat it to search\n"
    "                       several, in order (default: the manifest's own folder);\n"
    "                       files in it that the manifest does not name are reported\n"
    "  -o, --out DIR        the output folder, created when missing\n"
    "      --date DATE      with three folders: the date of every file (default: each\n"
    "                       file's modification time, as a local date)\n"
    "  -q, --quiet          no progress on stderr\n"
    "  -h, --help           show this help\n"
    "\n"
    "DIR0, DIR1, DIR2: folders whose files (no subfolders) go into blocks 0, 1 and 2.\n"
    "\n"
    "Names, as Windows creates them in the installation folder: printable ASCII, at\n"
    "most %u characters (with the suggested folder C:\\Program Files\\qolm\\VQ3K within\n"
    "Windows' path limit of %u), without spaces, \\ / : < > \" | ? * or \"..\", not\n"
    "ending in a dot, not a device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in\n"
    "any case, with any extension), and no two that differ only in case. A payload\n"
    "without VQ3K.EXE, into which the installer stamps its folder, is refused; one\n"
    "without README.TXT or INSTALL.TXT, which the completion text names, gets a warning.\n"
    "\n"
    "A block holds at most 30,000,000 bytes (its header of \"NAME DATE SIZE \" entries\n"
    "and the end mark included), its header at most 32,767 bytes. The installer gives\n"
    "every file its stored date and the time 03:21.\n";

struct PackArguments {
  std::string manifest;
  std::vector<std::string> from;
  std::string out;
  int64_t date = -1;
  std::vector<std::string> folders;
  bool quiet = false;
};

// The arguments, or kExitUsage / kExitFailure (a bad --date) with the message printed.
int ParseArguments(int argc, char** argv, PackArguments* args, bool* help) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv,
                        {{"--manifest", true, 'm'}, {"--from", true, 'f'}, {"--out", true, 'o'}, {"--date", true, 0},
                         {"--quiet", false, 'q'}},
                        &line, &error))
    return UsageError(kCommand, error);
  *help = line.help;
  if (line.help) return kExitSuccess;
  args->manifest = line.Value("--manifest");
  args->from = line.Values("--from");
  args->out = line.Value("--out");
  args->folders = line.operands;
  args->quiet = line.Has("--quiet");
  if (args->out.empty()) return UsageError(kCommand, "--out DIR is required");
  const bool manifestMode = !args->manifest.empty();
  if (manifestMode && !args->folders.empty()) {
    std::string stray;
    for (const std::string& folder : args->folders) stray += (stray.empty() ? "'" : ", '") + folder + "'";
    return UsageError(kCommand, "with --manifest no other argument is taken; unexpected " + stray +
                                    " (a folder of files goes after --from)");
  }
  if (manifestMode ? line.Has("--date")
                   : args->folders.size() != kPayloadBlockCount || !args->from.empty())
    return UsageError(kCommand, "give either --manifest FILE [--from DIR]... or --date and the three folders DIR0 DIR1 DIR2");
  if (line.Has("--date")) {
    uint32_t date;
    if (!ParseDosDate(line.Value("--date"), &date, &error)) return Failure(kCommand, "--date: " + error);
    args->date = date;
  }
  return kExitSuccess;
}

// Every error of the input at once, then how many there were when more than one.
int RefuseInput(const std::vector<std::string>& errors, const std::string& input) {
  for (const std::string& error : errors) Failure(kCommand, error);
  if (errors.size() > 1)
    Failure(kCommand, std::to_string(errors.size()) + " errors in " + input + "; nothing was packed");
  return kExitFailure;
}

// The files of the three folders, each name checked; names that are one file on Windows
// (the same but for case, in any of the blocks) are refused, naming both folders.
void ReadFolders(const PackArguments& args, PayloadFiles& files, std::vector<std::string>* errors) {
  struct Seen {
    std::string name;
    int block;
  };
  std::vector<Seen> seen;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    std::string error;
    if (!ReadFolder(args.folders[k], args.date, files[k], &error)) {
      errors->push_back(error);
      continue;
    }
    for (const PackFile& file : files[k]) {
      const std::string path = args.folders[k] + "/" + PrintableName(file.name);
      std::string problem = FileNameProblem(file.name);
      for (const Seen& earlier : seen) {
        if (!problem.empty()) break;
        if (SameFileName(earlier.name.data(), earlier.name.size(), file.name.data(), file.name.size()))
          problem = (earlier.name == file.name ? "the same name as " : "differs only in case from ") +
                    args.folders[earlier.block] + "/" + earlier.name + ": on Windows they are one file";
      }
      if (problem.empty()) problem = CompilerExecutableProblem(file);
      if (!problem.empty()) errors->push_back(path + ": " + problem);
      seen.push_back({file.name, k});
    }
  }
}

// The installer's completion text names README.TXT and INSTALL.TXT as found in the
// folder; a payload without them gets a warning (a name in another case counts: Windows
// finds it).
void WarnOfMissingDocuments(const PayloadFiles& files) {
  std::string missing;
  for (const char* document : {"README.TXT", "INSTALL.TXT"}) {
    bool found = false;
    for (const std::vector<PackFile>& block : files)
      for (const PackFile& file : block)
        found = found || SameFileName(file.name.data(), file.name.size(), document, std::strlen(document));
    if (!found) missing += missing.empty() ? document : std::string(" and ") + document;
  }
  if (!missing.empty())
    Warning(kCommand, "the payload has no " + missing +
                          ", which the installer's completion text names (\"Files README.TXT and "
                          "INSTALL.TXT are found in folder ...\")");
}

// The installer stamps the folder into the compiler executable: a payload needs one.
bool HasCompilerExecutable(const PayloadFiles& files) {
  for (const std::vector<PackFile>& block : files)
    for (const PackFile& file : block)
      if (IsCompilerExecutable(file.name.c_str())) return true;
  return false;
}

// Reads and checks every file: kExitSuccess, or kExitFailure with every error printed.
int ReadProduct(const PackArguments& args, PayloadFiles& files, std::vector<std::vector<uint8_t>>* archives) {
  std::vector<std::string> errors;
  if (!args.manifest.empty()) {
    for (const std::string& folder : args.from) {
      if (IsFolder(folder)) continue;
      if (IsFile(folder))
        return Failure(kCommand, "--from " + folder + ": a file, not a folder; give the folder that holds it");
      return Failure(kCommand, "--from " + folder + ": no such folder");
    }
    if (!ReadManifest(args.manifest, args.from, files, &errors)) return RefuseInput(errors, args.manifest);
    for (const std::string& path : UnlistedFiles(args.from, files))
      Warning(kCommand, path + " is not in the manifest; it is not packed");
  } else {
    ReadFolders(args, files, &errors);
    if (!errors.empty()) return RefuseInput(errors, "the three folders");
  }
  size_t fileCount = 0;
  for (const std::vector<PackFile>& block : files) fileCount += block.size();
  if (fileCount == 0) return Failure(kCommand, "the payload holds no file: an installer would install nothing");
  if (!HasCompilerExecutable(files))
    return Failure(kCommand, "the payload has no VQ3K.EXE: the installer stamps the installation folder into "
                             "VQ3K.EXE (its marker area), and its completion and checks rely on it; list "
                             "VQ3K.EXE in the manifest (the stand-in is build/host/product/VQ3K.EXE)");
  WarnOfMissingDocuments(files);
  std::string error;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    archives->push_back(BuildArchive(files[k], &error));
    if (archives->back().empty()) return Failure(kCommand, "block " + std::to_string(k) + ": " + error);
    // The archive holds every body now; a large block need not be in memory twice.
    for (PackFile& file : files[k]) std::vector<uint8_t>().swap(file.body);
  }
  return kExitSuccess;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunPack(int argc, char** argv) {
  PackArguments args;
  bool help = false;
  if (int status = ParseArguments(argc, argv, &args, &help); status != kExitSuccess) return status;
  if (help) {
    std::printf(kPackUsage, kMaxFileNameLength, kWindowsPathLimit);
    return kExitSuccess;
  }

  PayloadFiles files;
  std::vector<std::vector<uint8_t>> archives, streams;
  if (int status = ReadProduct(args, files, &archives); status != kExitSuccess) return status;
  std::string error;
  if (!PrepareOutputFolder(args.out, &error)) return Failure(kCommand, error);

  CompressSettings settings;
  PackProgress progress;
  ProgressOnStderr(&progress, args.quiet);
  const CompressProgress callback{ProgressStep, &progress};
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    auto start = std::chrono::steady_clock::now();
    CompressReport report;
    const std::vector<uint8_t>& archive = archives[k];
    ProgressBlockStarts(&progress, k, static_cast<uint32_t>(archive.size()), settings.maxPasses);
    streams.push_back(CompressBlock(archive.data(), static_cast<uint32_t>(archive.size()), settings, &report, &callback));
    ProgressBlockEnds(&progress);
    std::printf("block %d: %zu %s, %zu bytes -> %zu bytes (%u %s, %.2f s)\n", k, files[k].size(),
                files[k].size() == 1 ? "file" : "files", archive.size(), streams.back().size(),
                report.passes, report.passes == 1 ? "pass" : "passes", SecondsSince(start));
    std::fflush(stdout);
  }
  if (!StreamsDecodeToOriginals(streams, archives, &error)) return Failure(kCommand, error);

  std::vector<std::pair<std::string, std::string>> output;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    const std::vector<uint8_t> block = PayloadBlockBytes(streams[k]);
    output.emplace_back(args.out + "/block" + std::to_string(k) + ".bin", std::string(block.begin(), block.end()));
  }
  const std::string origin = args.manifest.empty() ? "three folders" : args.manifest.substr(args.manifest.rfind('/') + 1);
  std::vector<std::string> names;
  for (const std::vector<PackFile>& block : files)
    for (const PackFile& file : block) names.push_back(file.name);
  output.emplace_back(args.out + "/payload_data.cpp",
                      PayloadSource(streams, origin) + PayloadLongestNameSource(names));
  if (!WriteFilesTogether(output, &error)) return Failure(kCommand, error);
  return kExitSuccess;
}
