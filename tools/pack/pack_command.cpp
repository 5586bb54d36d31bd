// vq3kpack pack: turns the product's files into the three PayloadBlocks.
//
//   vq3kpack pack --manifest FILE [--from DIR]... --out DIR
//   vq3kpack pack [--date N] --out DIR DIR0 DIR1 DIR2
//
// Each block's BlockArchive is built and checked, compressed, decoded again by the
// installer's own decoder and compared, and only then written: DIR/block0.bin to
// DIR/block2.bin (PayloadBlocks) and DIR/payload_data.cpp (the source the installer
// links). Nothing is written unless all three blocks pass.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "block_archive.h"
#include "block_compressor.h"
#include "commands.h"
#include "payload_output.h"
#include "product_input.h"
#include "stream_check.h"

namespace {

struct PackArguments {
  std::string manifest;
  std::vector<std::string> from;
  std::string out;
  int64_t date = -1;
  std::vector<std::string> folders;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "vq3kpack pack: %s\n", message.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: vq3kpack pack --manifest FILE [--from DIR]... --out DIR\n"
               "       vq3kpack pack [--date N] --out DIR DIR0 DIR1 DIR2\n");
  return 2;
}

bool ParseArguments(int argc, char** argv, PackArguments* args, std::string* error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--manifest" && hasValue) {
      args->manifest = argv[++i];
    } else if (arg == "--from" && hasValue) {
      args->from.push_back(argv[++i]);
    } else if (arg == "--out" && hasValue) {
      args->out = argv[++i];
    } else if (arg == "--date" && hasValue) {
      uint32_t date;
      if (!ParseDosDate(argv[++i], &date)) {
        *error = std::string("\"") + argv[i] + "\" is not a DOS date";
        return false;
      }
      args->date = date;
    } else if (arg.rfind("--", 0) == 0) {
      *error = "unknown or incomplete option " + arg;
      return false;
    } else {
      args->folders.push_back(arg);
    }
  }
  if (args->out.empty()) {
    *error = "--out DIR is required";
    return false;
  }
  bool manifestMode = !args->manifest.empty();
  if (manifestMode ? !args->folders.empty() || args->date >= 0
                   : args->folders.size() != kPayloadBlockCount || !args->from.empty()) {
    *error = "give either --manifest FILE or the three folders DIR0 DIR1 DIR2";
    return false;
  }
  return true;
}

std::string DuplicateName(const PayloadFiles& files) {
  std::set<std::string> seen;
  for (const std::vector<PackFile>& block : files)
    for (const PackFile& file : block)
      if (!seen.insert(file.name).second) return file.name;
  return "";
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int RunPack(int argc, char** argv) {
  PackArguments args;
  std::string error;
  if (!ParseArguments(argc, argv, &args, &error)) {
    std::fprintf(stderr, "vq3kpack pack: %s\n", error.c_str());
    return Usage();
  }

  PayloadFiles files;
  if (!args.manifest.empty()) {
    if (!ReadManifest(args.manifest, args.from, files, &error)) return Fail(error);
  } else {
    for (int k = 0; k < kPayloadBlockCount; ++k)
      if (!ReadFolder(args.folders[k], args.date, files[k], &error)) return Fail(error);
  }
  std::string duplicate = DuplicateName(files);
  if (!duplicate.empty()) return Fail(duplicate + " is in the payload twice");

  std::vector<std::vector<uint8_t>> archives, streams;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    archives.push_back(BuildArchive(files[k], &error));
    if (archives.back().empty()) return Fail("block " + std::to_string(k) + ": " + error);
  }

  CompressSettings settings;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    auto start = std::chrono::steady_clock::now();
    CompressReport report;
    const std::vector<uint8_t>& archive = archives[k];
    streams.push_back(CompressBlock(archive.data(), static_cast<uint32_t>(archive.size()), settings, &report));
    std::printf("block %d: %zu files, %zu bytes -> %zu bytes (%u passes, %.2f s)\n", k,
                files[k].size(), archive.size(), streams.back().size(), report.passes,
                SecondsSince(start));
  }
  if (!StreamsDecodeToOriginals(streams, archives, &error)) return Fail(error);

  for (int k = 0; k < kPayloadBlockCount; ++k) {
    std::vector<uint8_t> block = PayloadBlockBytes(streams[k]);
    std::string path = args.out + "/block" + std::to_string(k) + ".bin";
    if (!WriteWholeFile(path, block.data(), block.size())) return Fail("cannot write " + path);
  }
  std::string origin = args.manifest.empty() ? "three folders" : args.manifest.substr(args.manifest.rfind('/') + 1);
  std::string source = PayloadSource(streams, origin);
  std::string sourcePath = args.out + "/payload_data.cpp";
  if (!WriteWholeFile(sourcePath, source.data(), source.size())) return Fail("cannot write " + sourcePath);
  return 0;
}
