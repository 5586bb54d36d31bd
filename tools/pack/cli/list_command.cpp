// vq3kpack list SETUP.EXE|BLOCK_FILE...: one line per file that a built installer (or a
// set of block files) carries: block, name, date (YYYY-MM-DD), size in bytes, read from
// the payload itself, so that a release can be checked without the build tree. The
// installer may come from anywhere: a name's bytes outside printable ASCII (a terminal's
// escape sequences) are shown as \xHH, never sent to the terminal.
#include <algorithm>
#include <cstdio>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "payload_listing.h"

namespace {

constexpr char kCommand[] = "list";

const char kListUsage[] =
    "Usage: vq3kpack list SETUP.EXE|BLOCK_FILE...\n"
    "Lists the files a built installer carries, one line each: block, name, date\n"
    "(YYYY-MM-DD; the installer gives every file the time 03:21) and size in bytes.\n"
    "Every block is verified and decoded as the installer does. BLOCK_FILE is a block\n"
    "file as 'vq3kpack pack' writes it (block0.bin, ...); several are taken in\n"
    "extraction order. With more than one installer or block file, each one's files\n"
    "follow a line with its name. A byte of a name outside printable ASCII is shown as\n"
    "\\xHH.\n"
    "\n"
    "  -h, --help       show this help\n";

// The lines of the files of one input, names padded to the longest.
void PrintFiles(const PayloadListing& listing, int input) {
  size_t width = 0;
  for (const PayloadFile& file : listing.files)
    if (file.input == input) width = std::max(width, PrintableName(file.entry.name).size());
  for (const PayloadFile& file : listing.files)
    if (file.input == input)
      std::printf("%d  %-*s  %s  %10u\n", file.block, static_cast<int>(width),
                  PrintableName(file.entry.name).c_str(), DosDateText(file.entry.date).c_str(), file.entry.size);
}

}  // namespace

int RunList(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(argc, argv, {}, &line, &error)) return UsageError(kCommand, error);
  if (line.help) {
    std::fputs(kListUsage, stdout);
    return kExitSuccess;
  }
  if (line.operands.empty()) return UsageError(kCommand, "no SETUP.EXE or BLOCK_FILE given");
  PayloadListing listing;
  if (!ReadPayloadListing(line.operands, &listing, &error)) return Failure(kCommand, error);
  const int inputs = static_cast<int>(line.operands.size());
  for (int input = 0; input < inputs; ++input) {
    if (inputs > 1) std::printf("%s%s:\n", input == 0 ? "" : "\n", line.operands[input].c_str());
    PrintFiles(listing, input);
  }
  return kExitSuccess;
}
