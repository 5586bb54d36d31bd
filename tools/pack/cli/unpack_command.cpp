// vq3kpack unpack --out DIR [--force] [--diagnostics] SETUP.EXE|BLOCK_FILE...: the
// installer's decoding, outside the installer. Each BLOCK_FILE is a PayloadBlock (guard
// byte, stored BlockChecksum, stream; the stream is the file's size minus 5 bytes); a
// built installer gives its three blocks. Every file given is read and its blocks found
// before anything is written. The blocks are taken in the order given, in one process,
// as the installer's extraction takes its three: each is verified (a failing one is
// reported and not decoded) and decoded, so that the codec's state (its MatchHistory,
// trace counter and code table) carries from block to block. Block K (counted from 0
// over all blocks given) that decodes is written to DIR/blockK.raw: the decoded archive,
// named apart from the block files blockK.bin that pack writes. A file already there
// is replaced only with --force, and never written through a link (output_folder.h).
// With --diagnostics the decoder's three diagnostic files are written into the current
// folder, byte for byte as the installer writes them; without, none is left behind.
//
// Exit status: 0 when every block was verified, decoded and written; 1 when one was
// not (a corrupt stream behind a good checksum stops at once, naming its block) or a
// file given is no installer or block file (then nothing is written); 2 for a wrong
// command line.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "commands.h"
#include "output_folder.h"
#include "payload_input.h"

namespace {

constexpr char kCommand[] = "unpack";

const char kUnpackUsage[] =
    "Usage: vq3kpack unpack --out DIR [--force] [--diagnostics] SETUP.EXE|BLOCK_FILE...\n"
    "Decodes payload blocks in the order given, in one process, as the installer does,\n"
    "and writes block K's decoded bytes (its archive: header, end mark, file bodies) to\n"
    "DIR/blockK.raw. A block that fails verification is reported and not decoded.\n"
    "SETUP.EXE is a built installer (its three blocks); BLOCK_FILE a block file as\n"
    "'vq3kpack pack' writes it (block0.bin, ...).\n"
    "A file already in DIR is not replaced unless --force is given.\n"
    "\n"
    "  -o, --out DIR      the output folder, created when missing\n"
    "  -f, --force        replace files of the same names in DIR\n"
    "  -d, --diagnostics  write the decoder's diagnostic files dekom.tmp, kodetre.tmp\n"
    "                     and kodetx.tmp into the current folder, as the installer does\n"
    "  -h, --help         show this help\n";

// The name unpack gives decoded block k in DIR.
std::string DecodedBlockName(int k) { return "block" + std::to_string(k) + ".raw"; }

// One block: decode and write. Returns whether all went well; prints its line.
bool UnpackBlock(int k, const InputBlock& block, bool diagnostics, const OutputFolder& folder, bool force) {
  std::vector<uint8_t> decoded;
  std::string error;
  if (!DecodeInputBlock(block, diagnostics, &decoded, &error)) {
    Failure(kCommand, "block " + std::to_string(k) + ": " + error);
    return false;
  }
  const std::string name = DecodedBlockName(k);
  if (!WriteIntoOutputFolder(folder, name, decoded.data(), decoded.size(), nullptr, force, &error)) {
    Failure(kCommand, "block " + std::to_string(k) + " (" + block.label + "): " + error);
    return false;
  }
  std::printf("block %d (%s): decoded to %zu bytes -> %s/%s\n", k, block.label.c_str(), decoded.size(),
              folder.path.c_str(), name.c_str());
  std::fflush(stdout);
  return true;
}

}  // namespace

int RunUnpack(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv,
                        {{"--out", true, 'o'}, {"--force", false, 'f'}, {"--diagnostics", false, 'd'}}, &line,
                        &error))
    return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kUnpackUsage, stdout);
    return kExitSuccess;
  }
  if (!line.Has("--out")) return UsageError(kCommand, "--out DIR is required");
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK_FILE given");
  std::vector<InputBlock> blocks;
  if (!ReadPayloadInputs(line.operands, &blocks, &error)) return Failure(kCommand, error + "; nothing was written");
  const bool force = line.Has("--force");
  OutputFolder folder;
  if (!OpenOutputFolder(line.Value("--out"), &folder, &error)) return Failure(kCommand, error);
  std::vector<std::string> names;
  for (size_t k = 0; k < blocks.size(); ++k) names.push_back(DecodedBlockName(static_cast<int>(k)));
  const std::string refusal = force ? "" : ExistingEntriesRefusal(folder, names);
  if (!refusal.empty()) {
    CloseOutputFolder(&folder);
    return Failure(kCommand, refusal);
  }
  bool allGood = true;
  for (size_t k = 0; k < blocks.size(); ++k)
    if (!UnpackBlock(static_cast<int>(k), blocks[k], line.Has("--diagnostics"), folder, force)) allGood = false;
  CloseOutputFolder(&folder);
  return allGood ? kExitSuccess : kExitFailure;
}
