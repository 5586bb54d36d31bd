// vq3kpack unpack --out DIR [--diagnostics] SETUP.EXE|BLOCK...: the installer's decoding,
// outside the installer. Each BLOCK file is a PayloadBlock (guard byte, stored
// BlockChecksum, stream; the stream is the file's size minus 5 bytes); a built
// installer gives its three blocks. The blocks are taken in the order given, in one
// process, as the installer's extraction takes its three: each is verified (a failing
// one is reported and not decoded) and decoded, so that the codec's state (its
// MatchHistory, trace counter and code table) carries from block to block. Block K
// (counted from 0 over all blocks given) that decodes is written to DIR/blockK.bin.
// With --diagnostics the decoder's three diagnostic files are written into the current
// folder, byte for byte as the installer writes them; without, none is left behind.
//
// Exit status: 0 when every block was verified, decoded and written; 1 when one was
// not (a corrupt stream behind a good checksum stops at once, naming its block); 2 for
// a wrong command line.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "payload_input.h"
#include "payload_output.h"

namespace {

constexpr char kCommand[] = "unpack";

const char kUnpackUsage[] =
    "Usage: vq3kpack unpack --out DIR [--diagnostics] SETUP.EXE|BLOCK...\n"
    "Decodes payload blocks in the order given, in one process, as the installer does,\n"
    "and writes block K's decoded bytes (its archive: header, end mark, file bodies) to\n"
    "DIR/blockK.bin. A block that fails verification is reported and not decoded.\n"
    "SETUP.EXE is a built installer (its three blocks); BLOCK a block file as\n"
    "'vq3kpack pack' writes it.\n"
    "\n"
    "  -o, --out DIR      the output folder, created when missing\n"
    "  -d, --diagnostics  write the decoder's diagnostic files dekom.tmp, kodetre.tmp\n"
    "                     and kodetx.tmp into the current folder, as the installer does\n"
    "  -h, --help         show this help\n";

// One block: decode and write. Returns whether all went well; prints its line.
bool UnpackBlock(int k, const InputBlock& block, bool diagnostics, const std::string& outDir) {
  std::vector<uint8_t> decoded;
  std::string error;
  if (!DecodeInputBlock(block, diagnostics, &decoded, &error)) {
    Failure(kCommand, "block " + std::to_string(k) + ": " + error);
    return false;
  }
  const std::string outPath = outDir + "/block" + std::to_string(k) + ".bin";
  if (!WriteWholeFile(outPath, decoded.data(), decoded.size(), &error)) {
    Failure(kCommand, "block " + std::to_string(k) + " (" + block.label + "): " + error);
    return false;
  }
  std::printf("block %d (%s): decoded to %zu bytes -> %s\n", k, block.label.c_str(), decoded.size(),
              outPath.c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace

int RunUnpack(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, {{"--out", true, 'o'}, {"--diagnostics", false, 'd'}}, &line, &error))
    return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kUnpackUsage, stdout);
    return kExitSuccess;
  }
  if (!line.Has("--out")) return UsageError(kCommand, "--out DIR is required");
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK file given");
  const std::string outDir = line.Value("--out");
  if (!PrepareOutputFolder(outDir, &error)) return Failure(kCommand, error);

  bool allGood = true;
  int k = 0;
  for (const std::string& path : line.operands) {
    std::vector<InputBlock> blocks;
    if (!ReadPayloadInputs({path}, &blocks, &error)) {
      Failure(kCommand, "block " + std::to_string(k++) + ": " + error);
      allGood = false;
      continue;
    }
    for (const InputBlock& block : blocks)
      if (!UnpackBlock(k++, block, line.Has("--diagnostics"), outDir)) allGood = false;
  }
  return allGood ? kExitSuccess : kExitFailure;
}
