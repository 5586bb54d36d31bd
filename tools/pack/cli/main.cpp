// vq3kpack: the build-time packer of the installer's payload and the tool that reads a
// built payload back. Dispatches to a command; see command_line.h for the conventions
// all commands share.
#include <cstdio>
#include <cstring>

#include "codec/fatal_stop.h"
#include "command_line.h"
#include "commands.h"
#include "payload_input.h"

namespace {

const char kUsage[] =
    "Usage: vq3kpack COMMAND [OPTION]... [ARGUMENT]...\n"
    "Packs a product's files into the three payload blocks of the VQ3K installer, and\n"
    "reads them back out of a built installer.\n"
    "\n"
    "Commands:\n"
    "  pack      pack the files named by a manifest (or three folders) into the payload\n"
    "  list      list the files a built installer or block files carry\n"
    "  extract   write those files into a folder, with their stored dates\n"
    "  unpack    decode blocks as the installer does, with its diagnostic files on request\n"
    "\n"
    "  help      show this help, or with a COMMAND that command's options\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help\n"
    "  -V, --version  show the version\n"
    "'vq3kpack COMMAND --help' shows the options of one command.\n"
    "\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

const char kHelpUsage[] =
    "Usage: vq3kpack help [COMMAND]\n"
    "Shows the overview of vq3kpack's commands, or with a COMMAND (pack, list, extract,\n"
    "unpack, help) that command's usage and options, as 'vq3kpack COMMAND --help' does.\n";

struct Command {
  const char* name;
  int (*run)(int argc, char** argv);
};

constexpr Command kCommands[] = {
    {"pack", RunPack}, {"list", RunList}, {"extract", RunExtract}, {"unpack", RunUnpack}};

}  // namespace

int main(int argc, char** argv) {
  // The decoder ends the process on a corrupt stream (FatalStop, after writing the trace
  // texts gathered so far, so that unpack --diagnostics leaves the trace up to the stop
  // as the installer does); vq3kpack names the block it was in.
  SetFatalStopHandler(StopOnCorruptStream);
  if (argc < 2) {
    std::fputs("vq3kpack: no command given\nTry 'vq3kpack --help' for more information.\n", stderr);
    return kExitUsage;
  }
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
    std::fputs(kUsage, stdout);
    return kExitSuccess;
  }
  if (std::strcmp(name, "--version") == 0 || std::strcmp(name, "-V") == 0) {
    std::printf("%s\n", kPackVersion);
    return kExitSuccess;
  }
  // "help COMMAND" is "COMMAND --help"; "help" alone the overview.
  if (std::strcmp(name, "help") == 0) {
    if (argc == 2) {
      std::fputs(kUsage, stdout);
      return kExitSuccess;
    }
    if (argc == 3 && (std::strcmp(argv[2], "help") == 0 || std::strcmp(argv[2], "--help") == 0 ||
                      std::strcmp(argv[2], "-h") == 0)) {
      std::fputs(kHelpUsage, stdout);
      return kExitSuccess;
    }
    for (const Command& command : kCommands)
      if (argc == 3 && std::strcmp(argv[2], command.name) == 0) {
        char help[] = "--help";
        char* helpArgs[] = {argv[2], help, nullptr};
        return command.run(2, helpArgs);
      }
    std::fprintf(stderr, "vq3kpack help: no command %s\nTry 'vq3kpack --help' for more information.\n",
                 argc == 3 ? argv[2] : "of that form (give one COMMAND)");
    return kExitUsage;
  }
  for (const Command& command : kCommands)
    if (std::strcmp(name, command.name) == 0) return command.run(argc - 1, argv + 1);
  std::fprintf(stderr, "vq3kpack: unknown %s %s\nTry 'vq3kpack --help' for more information.\n",
               name[0] == '-' ? "option" : "command", name);
  return kExitUsage;
}
