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
#include <set>
#include <string>
#include <vector>

#include "block_archive.h"
#include "block_compressor.h"
#include "command_line.h"
#include "commands.h"
#include "pack_progress.h"
#include "payload_output.h"
#include "product_input.h"
#include "stream_check.h"

namespace {

constexpr char kCommand[] = "pack";

const char kPackUsage[] =
    "Usage: vq3kpack pack --manifest FILE [--from DIR]... --out DIR [--quiet]\n"
    "  or:  vq3kpack pack [--date DATE] --out DIR DIR0 DIR1 DIR2 [--quiet]\n"
    "Packs a product's files into the installer's three payload blocks: writes\n"
    "DIR/block0.bin, DIR/block1.bin, DIR/block2.bin and DIR/payload_data.cpp, the source\n"
    "the installer is built with. Every name, date and size and the compiler's marker\n"
    "area are checked before packing starts; every block is decoded again with the\n"
    "installer's own decoder before anything is written.\n"
    "\n"
    "  --manifest FILE  one line \"BLOCK NAME DATE\" per file: BLOCK 0, 1 or 2 (the order\n"
    "                   of extraction), NAME the file's name in the installation folder,\n"
    "                   DATE its date, YYYY-MM-DD (1980-01-01 to 2107-12-31) or a DOS\n"
    "                   date number; lines starting with '#' are comments\n"
    "  --from DIR       a folder holding the manifest's files; repeat it to search\n"
    "                   several, in order (default: the manifest's own folder); files\n"
    "                   in it that the manifest does not name are reported\n"
    "  --out DIR        the output folder, created when missing\n"
    "  --date DATE      with three folders: the date of every file (default: each\n"
    "                   file's modification time, as a local date)\n"
    "  --quiet          no progress on stderr\n"
    "  -h, --help       show this help\n"
    "\n"
    "DIR0, DIR1, DIR2: folders whose files (no subfolders) go into blocks 0, 1 and 2.\n"
    "A name must be printable ASCII without spaces, path separators, ':', '<', '>', '\"',\n"
    "'|', '?', '*' or \"..\". A block holds at most 30,000,000 bytes (its header of\n"
    "\"NAME DATE SIZE \" entries and the end mark included), its header at most 32,767\n"
    "bytes. The installer gives every file its stored date and the time 03:21.\n";

struct PackArguments {
  std::string manifest;
  std::vector<std::string> from;
  std::string out;
  // Negative means no --date was given; ReadFolder then dates each file by its own modification
  // time.
  int64_t date = -1;
  std::vector<std::string> folders;
  bool quiet = false;
};

// The arguments, or kExitUsage / kExitFailure (a bad --date) with the message printed.
int ParseArguments(int argc, char** argv, PackArguments* args, bool* help) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv,
                        {{"--manifest", true}, {"--from", true}, {"--out", true}, {"--date", true}, {"--quiet", false}},
                        &line, &error))
    return UsageError(kCommand, error);
  *help = line.help;
  // Help returns before the checks below, so it works without --out; RunPack sees *help and prints
  // the text.
  if (line.help) return kExitSuccess;
  args->manifest = line.Value("--manifest");
  args->from = line.Values("--from");
  args->out = line.Value("--out");
  args->folders = line.operands;
  args->quiet = line.Has("--quiet");
  if (args->out.empty()) return UsageError(kCommand, "--out DIR is required");
  const bool manifestMode = !args->manifest.empty();
  // With a manifest, folder operands and --date are refused, since each line carries its own date.
  // Without one, there must be exactly three folders and no --from: "--out o a b" has two folders
  // and is a usage error.
  if (manifestMode ? !args->folders.empty() || line.Has("--date")
                   : args->folders.size() != kPayloadBlockCount || !args->from.empty())
    return UsageError(kCommand, "give either --manifest FILE [--from DIR]... or --date and the three folders DIR0 DIR1 DIR2");
  if (line.Has("--date")) {
    uint32_t date;
    if (!ParseDosDate(line.Value("--date"), &date, &error)) return Failure(kCommand, "--date: " + error);
    // Widening from uint32_t to int64_t cannot give a negative value, so a parsed date is never
    // taken for the -1 that means none.
    args->date = date;
  }
  return kExitSuccess;
}

// Reads and checks every file: kExitSuccess, or kExitFailure with the message printed.
int ReadProduct(const PackArguments& args, PayloadFiles& files, std::vector<std::vector<uint8_t>>* archives) {
  std::string error;
  if (!args.manifest.empty()) {
    for (const std::string& folder : args.from) {
      if (!IsFolder(folder)) return Failure(kCommand, "--from " + folder + ": no such folder");
    }
    if (!ReadManifest(args.manifest, args.from, files, &error)) return Failure(kCommand, error);
    // Looks only at the --from folders: when the manifest's own folder is used by default,
    // args.from is empty and nothing is reported. Extra files cause a warning, not a failure.
    for (const std::string& path : UnlistedFiles(args.from, files))
      Warning(kCommand, path + " is not in the manifest; it is not packed");
  } else {
    for (int k = 0; k < kPayloadBlockCount; ++k)
      if (!ReadFolder(args.folders[k], args.date, files[k], &error)) return Failure(kCommand, error);
  }
  // One set spans all three blocks, because ReadFolder sees a single folder at a time and cannot
  // notice the same name in DIR0 and DIR2. A manifest's repeated names were already refused by
  // ReadManifest.
  std::set<std::string> seen;
  size_t fileCount = 0;
  for (const std::vector<PackFile>& block : files) {
    fileCount += block.size();
    for (const PackFile& file : block)
      if (!seen.insert(file.name).second)
        return Failure(kCommand, file.name + " is in the payload twice");
  }
  // This matters for three empty folders, as ReadManifest itself refuses a manifest that lists no
  // file. One empty folder beside a filled one gets past this test.
  if (fileCount == 0) return Failure(kCommand, "the payload holds no file: an installer would install nothing");
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    // Archives are appended in block order, so archives[k] belongs to files[k]. An empty archive
    // is the sign of failure, with the reason in error.
    archives->push_back(BuildArchive(files[k], &error));
    if (archives->back().empty()) return Failure(kCommand, "block " + std::to_string(k) + ": " + error);
    // The archive holds every body now; a large block need not be in memory twice.
    for (PackFile& file : files[k]) std::vector<uint8_t>().swap(file.body);
  }
  return kExitSuccess;
}

// The steady clock keeps the elapsed time right even if the system's date is changed during a long
// compression.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunPack(int argc, char** argv) {
  PackArguments args;
  bool help = false;
  if (int status = ParseArguments(argc, argv, &args, &help); status != kExitSuccess) return status;
  if (help) {
    std::fputs(kPackUsage, stdout);
    return kExitSuccess;
  }

  // Shared by the steps below: ReadProduct fills files and archives, the loop adds one stream per
  // archive, and index k means the same block in all three.
  PayloadFiles files;
  std::vector<std::vector<uint8_t>> archives, streams;
  if (int status = ReadProduct(args, files, &archives); status != kExitSuccess) return status;
  std::string error;
  // Comes after ReadProduct so that bad input does not create a folder, and before compression so
  // that an unusable folder is reported without waiting for the packing to finish.
  if (!PrepareOutputFolder(args.out, &error)) return Failure(kCommand, error);

  CompressSettings settings;
  PackProgress progress;
  ProgressOnStderr(&progress, args.quiet);
  // Holds a pointer to progress, which must therefore outlive every CompressBlock call that is
  // given this callback.
  const CompressProgress callback{ProgressStep, &progress};
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    auto start = std::chrono::steady_clock::now();
    CompressReport report;
    const std::vector<uint8_t>& archive = archives[k];
    ProgressBlockStarts(&progress, k, static_cast<uint32_t>(archive.size()), settings.maxPasses);
    // The cast to 32 bits loses nothing, as a block is limited to 30,000,000 bytes.
    streams.push_back(CompressBlock(archive.data(), static_cast<uint32_t>(archive.size()), settings, &report, &callback));
    ProgressBlockEnds(&progress);
    // The file count is still right here: ReadProduct emptied the bodies of the entries but kept
    // the entries themselves.
    std::printf("block %d: %zu files, %zu bytes -> %zu bytes (%u passes, %.2f s)\n", k,
                files[k].size(), archive.size(), streams.back().size(), report.passes,
                SecondsSince(start));
    // Output to a pipe or file is buffered, so without the flush the line of a finished block
    // could stay unseen while the next one is compressed.
    std::fflush(stdout);
  }
  // Runs once over all blocks rather than inside the loop, because its second round needs the
  // other blocks to have passed through the same decoder. The archives serve as originals, so they
  // must be kept unchanged until here.
  if (!StreamsDecodeToOriginals(streams, archives, &error)) return Failure(kCommand, error);

  // Pairs of path and contents, gathered in full before any is written so that WriteFilesTogether
  // can treat the four files as one set.
  std::vector<std::pair<std::string, std::string>> output;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    // The .bin files get the bytes that PayloadBlockBytes makes from a stream, while PayloadSource
    // below is given the streams themselves.
    const std::vector<uint8_t> block = PayloadBlockBytes(streams[k]);
    output.emplace_back(args.out + "/block" + std::to_string(k) + ".bin", std::string(block.begin(), block.end()));
  }
  // Keeps only the file name: "lists/full.txt" gives "full.txt". Without a slash rfind returns
  // npos, and npos + 1 wraps to 0, so the whole string is taken.
  const std::string origin = args.manifest.empty() ? "three folders" : args.manifest.substr(args.manifest.rfind('/') + 1);
  output.emplace_back(args.out + "/payload_data.cpp", PayloadSource(streams, origin));
  if (!WriteFilesTogether(output, &error)) return Failure(kCommand, error);
  return kExitSuccess;
}
