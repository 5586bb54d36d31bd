// The vq3kpack command line: help, version, unknown commands and options, option
// values, and which stream each text goes to, as a table of command lines.
#include "pack/pack_tool.h"

namespace {

using PackCommandLine = PackToolTest;

TEST_F(PackCommandLine, ConventionsOfEveryCommand) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;   // a part of stdout ("" for an empty stdout)
    const char* err;   // a part of stderr ("" for an empty stderr)
  };
  const Case cases[] = {
      {{"--help"}, 0, "Usage: vq3kpack COMMAND", ""},
      {{"-h"}, 0, "--version", ""},
      {{"--help"}, 0, "\n'vq3kpack COMMAND --help' shows the options of one command.\n", ""},
      {{"--version"}, 0, "vq3kpack 1.", ""},
      {{"-V"}, 0, "vq3kpack 1.", ""},
      {{"help", "help"}, 0, "Usage: vq3kpack help [COMMAND]", ""},
      {{"help", "list"}, 0, "Usage: vq3kpack list SETUP.EXE|BLOCK_FILE...", ""},
      {{"help", "frob"}, 2, "", "vq3kpack help: no command frob\n"},
      {{}, 2, "", "vq3kpack: no command given\nTry 'vq3kpack --help'"},
      {{"frob"}, 2, "", "vq3kpack: unknown command frob\n"},
      {{"--frob"}, 2, "", "vq3kpack: unknown option --frob\n"},
      {{"pack", "--help"}, 0, "--manifest FILE", ""},
      {{"list", "--help"}, 0, "Usage: vq3kpack list SETUP.EXE|BLOCK_FILE...", ""},
      {{"extract", "-h"}, 0, "Usage: vq3kpack extract --out DIR [--force] SETUP.EXE [NAME...]", ""},
      {{"unpack", "--help"}, 0, "--diagnostics", ""},
      {{"pack", "--frob", "--out", "o"}, 2, "", "vq3kpack pack: unknown option --frob\nTry 'vq3kpack pack --help'"},
      {{"pack", "--manifest", "m.txt"}, 2, "", "vq3kpack pack: --out DIR is required\n"},
      {{"pack", "--manifest", "m.txt", "--out"}, 2, "", "vq3kpack pack: option --out needs a value\n"},
      {{"pack", "--manifest=", "--out=o"}, 2, "", "vq3kpack pack: option --manifest needs a value\n"},
      {{"pack", "--quiet=yes", "--out=o", "a", "b", "c"}, 2, "", "option --quiet takes no value"},
      // Short options: "-o DIR" or "-oDIR"; each one on its own.
      {{"pack", "-x", "-o", "o"}, 2, "", "vq3kpack pack: unknown option -x\n"},
      {{"pack", "-m", "m.txt"}, 2, "", "vq3kpack pack: --out DIR is required\n"},
      {{"pack", "-mm.txt", "-o"}, 2, "", "vq3kpack pack: option -o needs a value\n"},
      {{"pack", "-qv", "-o", "o", "a", "b", "c"}, 2, "", "vq3kpack pack: option -q takes no value"},
      {{"unpack", "-d"}, 2, "", "vq3kpack unpack: --out DIR is required\n"},
      {{"extract", "-d", "-o", "o", "b0"}, 2, "", "vq3kpack extract: unknown option -d\n"},
      {{"pack", "--out", "o", "a", "b"}, 2, "", "give either --manifest FILE"},
      {{"pack", "--manifest", "m.txt", "--date", "1996-03-14", "--out", "o"}, 2, "", "give either"},
      {{"pack", "--out", "o", "--from", "f", "a", "b", "c"}, 2, "", "give either"},
      {{"list"}, 2, "", "vq3kpack list: no SETUP.EXE or BLOCK_FILE given\n"},
      {{"list", "--out", "o", "b0"}, 2, "", "vq3kpack list: unknown option --out\n"},
      {{"extract", "b0"}, 2, "", "vq3kpack extract: --out DIR is required\n"},
      {{"unpack", "--out=o"}, 2, "", "vq3kpack unpack: no SETUP.EXE or BLOCK_FILE given\n"},
      {{"unpack", "--into", "o", "b0"}, 2, "", "vq3kpack unpack: unknown option --into\n"},
      {{"list", "missing.bin"}, 1, "", "vq3kpack list: cannot read missing.bin: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << line << "\n" << run;
    if (*c.out) EXPECT_NE(run.out.find(c.out), std::string::npos) << line << "\n" << run;
    else EXPECT_EQ(run.out, "") << line;
    if (*c.err) EXPECT_NE(run.err.find(c.err), std::string::npos) << line << "\n" << run;
    else EXPECT_EQ(run.err, "") << line;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{}) << "a refused command line wrote something";
}

// Each command's help names every option it takes.
TEST_F(PackCommandLine, HelpNamesEveryOption) {
  struct Case {
    const char* command;
    std::vector<std::string> options;
  };
  const Case cases[] = {
      {"pack", {"-m, --manifest", "-f, --from", "-o, --out", "--date", "-q, --quiet", "--help", "30,000,000", "03:21",
                "most 232 characters", "CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9", "differ only in case"}},
      {"unpack", {"-o, --out", "-f, --force", "-d, --diagnostics", "--help"}},
      {"extract", {"-o, --out", "-f, --force", "--help", "03:21", "[NAME...]"}},
      {"list", {"--help"}},
  };
  const std::string overview = Run({"--help"}).out;
  for (const Case& c : cases) {
    EXPECT_NE(overview.find(std::string("  ") + c.command + " "), std::string::npos) << c.command;
    ToolRun run = Run({c.command, "--help"});
    for (const std::string& option : c.options)
      EXPECT_NE(run.out.find(option), std::string::npos) << c.command << " --help lacks " << option;
  }
}

}  // namespace
