// vq3kpack unpack --out DIR BLOCK...: the installer's decoding, outside the installer.
// Each BLOCK file is a PayloadBlock (guard byte, stored BlockChecksum, stream; the
// stream is the file's size minus 5 bytes). The blocks are taken in the order given, in
// one process, as the installer's extraction takes its three: each is verified with
// VerifyPayloadBlock (a failing one is reported and not decoded), then decoded with
// "dekom.tmp" in the current directory open as the trace, so that the codec's state (its
// MatchHistory, trace counter and code table) carries from block to block and the three
// diagnostic files come out as the installer writes them. Block K (0-based position on
// the command line) that decodes is written to DIR/blockK.bin.
//
// Exit status: 0 when every block was verified, decoded and written; 1 when the decoder
// stopped the process on a corrupt stream; 2 for a usage error; 3 when a block could not
// be read, failed verification, yielded no output or could not be written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "codec/codec.h"
#include "commands.h"
#include "state/block_checksum.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kBlockFailed = 3;

int UnpackUsage() {
  std::fprintf(stderr, "usage: vq3kpack unpack --out DIR BLOCK...\n");
  return kUsageError;
}

// The whole file; false (errno telling why) when it cannot be opened or read, a folder
// included.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
  FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes->insert(bytes->end(), chunk, chunk + got);
  const bool ok = !std::ferror(file);
  std::fclose(file);
  return ok;
}

bool WriteWholeFile(const std::string& path, const uint8_t* bytes, uint32_t length) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes, 1, length, file) == length;
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

// One block: read, verify, decode, write. Returns whether all went well; prints its line.
bool UnpackBlock(int k, const char* path, const std::string& outDir) {
  std::vector<uint8_t> block;
  if (!ReadWholeFile(path, &block)) {
    std::printf("block %d (%s): cannot be read: %s\n", k, path, std::strerror(errno));
    return false;
  }
  if (block.size() < kPayloadHeaderBytes || block.size() - kPayloadHeaderBytes > UINT32_MAX) {
    std::printf("block %d (%s): %zu bytes is no PayloadBlock\n", k, path, block.size());
    return false;
  }
  const uint32_t streamLength = static_cast<uint32_t>(block.size() - kPayloadHeaderBytes);
  if (!VerifyPayloadBlock(block.data(), streamLength)) {
    std::printf("block %d (%s): fails verification (guard byte or BlockChecksum); not decoded\n",
                k, path);
    return false;
  }
  uint32_t length = 0;
  uint8_t* decoded = DecodeWithTrace(block.data() + kPayloadHeaderBytes, streamLength, &length);
  if (!decoded) {
    std::printf("block %d (%s): yielded no output (refused or failed its OutputChecksum)\n", k,
                path);
    return false;
  }
  const std::string outPath = outDir + "/block" + std::to_string(k) + ".bin";
  const bool written = WriteWholeFile(outPath, decoded, length);
  std::free(decoded);
  if (!written) {
    std::printf("block %d (%s): decoded to %u bytes, but %s cannot be written\n", k, path, length,
                outPath.c_str());
    return false;
  }
  std::printf("block %d (%s): decoded to %u bytes -> %s\n", k, path, length, outPath.c_str());
  return true;
}

}  // namespace

int RunUnpack(int argc, char** argv) {
  if (argc < 4 || std::strcmp(argv[1], "--out") != 0) return UnpackUsage();
  const std::string outDir = argv[2];
  std::error_code error;
  std::filesystem::create_directories(outDir, error);
  if (error || !std::filesystem::is_directory(outDir)) {
    std::fprintf(stderr, "vq3kpack unpack: output folder %s cannot be made\n", outDir.c_str());
    return kBlockFailed;
  }
  bool allGood = true;
  for (int i = 3; i < argc; ++i) {
    if (!UnpackBlock(i - 3, argv[i], outDir)) allGood = false;
  }
  std::fflush(stdout);
  return allGood ? 0 : kBlockFailed;
}
