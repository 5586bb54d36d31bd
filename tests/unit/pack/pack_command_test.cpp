// vq3kpack pack refuses, before any work and writing nothing, what would install
// wrongly; it warns on files it leaves out, makes its output folder, reports progress
// and names the system's reason when a write fails. Tables of manifests and folders
// with the message each must give.
#include "pack/pack_tool.h"
#include "support/test_payload.h"

namespace {

constexpr char kCompilerLine[] = "1 VQ3K.EXE 1996-03-12\n";

class PackRefusals : public PackToolTest {
 protected:
  void SetUp() override {
    PackToolTest::SetUp();
    Write("files/A.TXT", "alpha\n");
    Write("files/B.TXT", "bravo bravo bravo\n");
    Write("files/VQ3K.EXE", CompilerExecutableBody());
  }
  // The manifest, with the compiler executable that every payload needs in block 1
  // when withCompiler.
  ToolRun PackManifest(const std::string& manifest, std::vector<std::string> extra = {"--from", "files"},
                       bool withCompiler = true) {
    Write("m.txt", manifest + (withCompiler ? kCompilerLine : ""));
    std::vector<std::string> args = {"pack", "--manifest", "m.txt", "--out", "out"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
};

TEST_F(PackRefusals, ManifestLinesThatWouldInstallWrongly) {
  Write("files/a.txt", "another alpha\n");   // beside A.TXT: one file on Windows
  const std::string longName = std::string(229, 'L') + ".TXT";
  struct Case {
    const char* manifest;
    const char* message;   // follows "vq3kpack pack: m.txt:"
  };
  const Case cases[] = {
      // Dates that name no day: the file would get the date of the day it is installed.
      {"0 A.TXT 1996-02-30\n", "1: date \"1996-02-30\" is no day of the calendar: February 1996 has 29 days"},
      {"0 A.TXT 1996-02-31\n", "1: date \"1996-02-31\" is no day of the calendar"},
      {"0 A.TXT 1996-04-31\n", "1: date \"1996-04-31\" is no day of the calendar: April 1996 has 30 days"},
      {"0 A.TXT 2100-02-29\n", "1: date \"2100-02-29\" is no day of the calendar: February 2100 has 28 days"},
      {"0 A.TXT 1996-13-01\n", "1: date \"1996-13-01\" has no month 13"},
      {"0 A.TXT 1979-12-31\n", "1: date \"1979-12-31\" is outside 1980-01-01 to 2107-12-31"},
      {"0 A.TXT 0\n", "1: date \"0\" is no day of the calendar: as a DOS date it reads year 1980, month 0, day 0"},
      {"0 A.TXT 65535\n", "1: date \"65535\" is no day of the calendar: as a DOS date it reads year 2107, month 15, day 31"},
      {"0 A.TXT 32\n", "1: date \"32\" is no day of the calendar: as a DOS date it reads year 1980, month 1, day 0"},
      {"0 A.TXT 65536\n", "1: date \"65536\" is larger than a DOS date"},
      {"0 A.TXT 14.3.1996\n", "1: date \"14.3.1996\" is neither YYYY-MM-DD nor a DOS date number"},
      // Names the installer cannot create as written.
      {"0 R\xC3\x89SUM\xC3\x89.TXT 1996-03-14\n",
       "1: file name with the byte 0xC3, which is not printable ASCII (the installer writes names byte for byte): "
       "\"R\\xC3\\x89SUM\\xC3\\x89.TXT\""},
      {"0 A\x7F.TXT 1996-03-14\n", "1: file name with the byte 0x7F"},
      {"0 SUB/A.TXT 1996-03-14\n",
       "1: file name with a path separator: \"SUB/A.TXT\": the installer puts every file into the one "
       "installation folder; write the name alone (A.TXT) and name the folder that holds it with --from "
       "(make's FILES=)\n"},
      {"0 A<B 1996-03-14\n", "1: file name with the archive end mark '<'"},
      // Names that Windows takes for another file, or for none.
      {"0 A.TXT 1996-03-14\n1 a.txt 1996-03-14\n",
       "2: a.txt and A.TXT (line 1) differ only in case: on Windows they are one file\n"},
      {"0 CON 1996-03-14\n", "1: \"CON\" is a device name on Windows (CON, PRN, AUX, NUL, COM1-COM9, "
                             "LPT1-LPT9, with any extension): no file can be created under it\n"},
      {"0 nul.txt 1996-03-14\n", "1: \"nul.txt\" is a device name on Windows"},
      {"0 Aux.Tar.Gz 1996-03-14\n", "1: \"Aux.Tar.Gz\" is a device name on Windows"},
      {"0 PRN 1996-03-14\n", "1: \"PRN\" is a device name on Windows"},
      {"0 com1.h 1996-03-14\n", "1: \"com1.h\" is a device name on Windows"},
      {"0 LPT9 1996-03-14\n", "1: \"LPT9\" is a device name on Windows"},
      {"0 NOTES. 1996-03-14\n",
       "1: \"NOTES.\" ends in a dot, which Windows drops: the file would be installed as another name\n"},
      {"0 A.. 1996-03-14\n", "1: file name with \"..\""},
      {nullptr, nullptr},   // the long name, below
      // Fields.
      {"# blocks\n3 A.TXT 1996-03-14\n", "2: block \"3\" is not 0, 1 or 2"},
      {"00 A.TXT 1996-03-14\n", "1: block \"00\" is not 0, 1 or 2"},
      {"0 A.TXT\n", "1: expected \"BLOCK NAME DATE\", found 2 fields"},
      {"0 A.TXT 1996-03-14 B.TXT\n", "1: extra field \"B.TXT\" after the date"},
      {"0 A.TXT 1996-03-14 # the readme\n", "1: a comment must stand on a line of its own, not after the date"},
      {"0 A.TXT 1996-03-14\n1 A.TXT 1996-03-14\n", "2: A.TXT is listed twice"},
      {"0 C.TXT 1996-03-14\n", "1: cannot read C.TXT (looked in files)"},
  };
  const std::string longLine = "0 " + longName + "L 1996-03-14\n";
  const std::string longMessage = "1: file name of 234 characters: at most 232 fit Windows' path limit of 259 "
                                  "characters beside the suggested folder C:\\Program Files\\qolm\\VQ3K\n";
  for (Case c : cases) {
    if (!c.manifest) c = {longLine.c_str(), longMessage.c_str()};
    ToolRun run = PackManifest(c.manifest);
    EXPECT_EQ(run.status, 1) << c.manifest << run;
    EXPECT_EQ(run.err.find(std::string("vq3kpack pack: m.txt:") + c.message), 0u) << c.manifest << run;
    EXPECT_EQ(run.out, "") << c.manifest;
    EXPECT_FALSE(Exists("out")) << c.manifest << ": something was written";
  }
}

// A file kept in a sub-folder of a folder searched is pointed out, with the fix.
TEST_F(PackRefusals, AFileInASubfolderIsPointedOut) {
  Write("files/docs/Guide.txt", "a guide");
  ToolRun run = PackManifest("0 GUIDE.TXT 1996-03-14\n");
  EXPECT_EQ(run.status, 1) << run;
  EXPECT_EQ(run.err.find("vq3kpack pack: m.txt:1: cannot read GUIDE.TXT (looked in files), but "
                         "files/docs/Guide.txt lies in a sub-folder: the installer puts every file into one "
                         "folder, so name that sub-folder too with --from (make's FILES=), or move the file up\n"),
            0u)
      << run;
}

// Names beside the rules: not a device name, a dot inside, the longest name that fits.
TEST_F(PackRefusals, NamesBesideTheRulesAreAccepted) {
  const std::vector<std::string> names = {"README.TXT", "INSTALL.TXT", "COM0", "LPT10.TXT", "CONSOLE.H", "NULL",
                                          "AUXX.C", "CON_.TXT", ".PROFILE", "A.B.C",
                                          std::string(228, 'L') + ".TXT"};
  std::string manifest;
  for (const std::string& name : names) {
    Write("files/" + name, name);
    manifest += "0 " + name + " 1996-03-14\n";
  }
  ToolRun run = PackManifest(manifest, {"--from", "files", "--quiet"});
  EXPECT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.err.find("error"), std::string::npos) << run;
  EXPECT_EQ(run.err.find("the payload has no"), std::string::npos) << run;
  EXPECT_NE(run.out.find("block 0: 11 files"), std::string::npos) << run;
}

// Every bad line of a manifest is reported, each with its line, then how many there
// were; nothing is packed. A manifest without a file line says so and names itself.
TEST_F(PackRefusals, EveryErrorOfAManifestAtOnce) {
  Write("files/DOCS/INDEX.TXT", "index");
  struct Case {
    const char* manifest;
    const char* err;   // all of stderr
  };
  const Case cases[] = {
      {"0 A.TXT 1996-03-14\n0 NOTES. 1996-03-14\n# fine\n1 CON.TXT 1996-03-14\n2 B.TXT 1996-02-30\n"
       "2 B.TXT 1996-03-14\n",
       "vq3kpack pack: m.txt:2: \"NOTES.\" ends in a dot, which Windows drops: the file would be installed as "
       "another name\n"
       "vq3kpack pack: m.txt:4: \"CON.TXT\" is a device name on Windows (CON, PRN, AUX, NUL, COM1-COM9, "
       "LPT1-LPT9, with any extension): no file can be created under it\n"
       "vq3kpack pack: m.txt:5: date \"1996-02-30\" is no day of the calendar: February 1996 has 29 days\n"
       "vq3kpack pack: 3 errors in m.txt; nothing was packed\n"},
      {"0 DOCS 1996-03-14\n", "vq3kpack pack: m.txt:1: DOCS is a folder (files/DOCS), not a file\n"},
      {"0 b.txt 1996-03-14\n",
       "vq3kpack pack: m.txt:1: no file b.txt, but files/B.TXT differs only in case: write the name as the "
       "file has it\n"},
      {"0 B.TXT 1996-03-14\n1 A.TXT 1996-03-14\n2 b.TXT 1996-03-14\n2 B.TXT 1996-03-14\n",
       "vq3kpack pack: m.txt:3: b.TXT and B.TXT (line 1) differ only in case: on Windows they are one file\n"
       "vq3kpack pack: m.txt:4: B.TXT is listed twice (first on line 1)\n"
       "vq3kpack pack: 2 errors in m.txt; nothing was packed\n"},
      {"", "vq3kpack pack: m.txt: the manifest is empty: it lists no file\n"},
      {"# nothing yet\n\n  \n", "vq3kpack pack: m.txt: the manifest lists no file, only comments and blank lines\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = PackManifest(c.manifest, {"--from", "files"}, false);
    EXPECT_EQ(run.status, 1) << c.manifest << run;
    EXPECT_EQ(run.err, c.err) << c.manifest;
    EXPECT_EQ(run.out, "") << c.manifest;
    EXPECT_FALSE(Exists("out")) << c.manifest << ": something was written";
  }
}

TEST_F(PackRefusals, InputsThatWouldInstallWrongly) {
  Write("d0/A.TXT", "a");
  Write("d1/SUB/B.TXT", "b");
  Write("d2/C.TXT", "c");
  std::filesystem::create_directories(dir_ / "e0");
  std::filesystem::create_directories(dir_ / "e1");
  std::filesystem::create_directories(dir_ / "e2");
  Write("u/R\xC3\x89SUM\xC3\x89.TXT", "r");
  Write("v/a.txt", "v");
  Write("w/NUL", "w");
  Write("comments.txt", "# nothing yet\n\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;   // follows "vq3kpack pack: "
  };
  const Case cases[] = {
      {{"--manifest", "comments.txt"}, "comments.txt: the manifest lists no file"},
      {{"e0", "e1", "e2"}, "the payload holds no file"},
      {{"--manifest", "comments.txt", "--from", "files", "--from", "nowhere"}, "--from nowhere: no such folder"},
      {{"--manifest", "none.txt"}, "cannot read the manifest none.txt: No such file or directory"},
      {{"d0", "d1", "d2"}, "d1/SUB is a folder: a block folder may hold only files"},
      {{"d0", "missing", "d2"}, "cannot list the folder missing: No such file or directory"},
      {{"d0", "u", "d2"}, "u/R\\xC3\\x89SUM\\xC3\\x89.TXT: file name with the byte 0xC3"},
      {{"d0", "e1", "v"}, "v/a.txt: differs only in case from d0/A.TXT: on Windows they are one file\n"},
      {{"d0", "w", "v"},
       "w/NUL: \"NUL\" is a device name on Windows (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, with any "
       "extension): no file can be created under it\n"
       "vq3kpack pack: v/a.txt: differs only in case from d0/A.TXT: on Windows they are one file\n"
       "vq3kpack pack: 2 errors in the three folders; nothing was packed\n"},
      {{"--date", "1996-02-30", "d0", "e1", "d2"}, "--date: date \"1996-02-30\" is no day of the calendar"},
      {{"--date", "0", "d0", "e1", "d2"}, "--date: date \"0\" is no day of the calendar"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"pack", "--out", "out"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ToolRun run = Run(args);
    EXPECT_EQ(run.status, 1) << c.message << run;
    EXPECT_EQ(run.err.find(std::string("vq3kpack pack: ") + c.message), 0u) << run;
    EXPECT_FALSE(Exists("out")) << c.message << ": something was written";
  }
}

// The default folder is the manifest's own; a file not found there says which folders
// were searched and how to name others.
TEST_F(PackRefusals, MissingFileNamesTheFoldersSearched) {
  Write("product/m.txt", "0 A.TXT 1996-03-14\n");
  ToolRun run = Run({"pack", "--manifest", "product/m.txt", "--out", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "vq3kpack pack: product/m.txt:1: cannot read A.TXT (looked in product; "
                     "name the folders that hold the files with --from DIR)\n");
  run = Run({"pack", "--manifest", "product/m.txt", "--from", "build", "--from", "files", "--out", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--from build: no such folder"), std::string::npos) << run;
  std::filesystem::create_directories(dir_ / "build");
  Write("product/m.txt", "0 A.TXT 1996-03-14\n0 X.TXT 1996-03-14\n");
  run = Run({"pack", "--manifest", "product/m.txt", "--from", "build", "--from", "files", "--out", "out"});
  EXPECT_EQ(run.err, "vq3kpack pack: product/m.txt:2: cannot read X.TXT (looked in build, files)\n");
}

TEST_F(PackRefusals, AcceptedManifestWarnsOfFilesItLeavesOut) {
  Write("files/EXTRA.TXT", "not listed");
  // A byte order mark, CR line ends, tabs and a comment line are all fine.
  ToolRun run = PackManifest("\xEF\xBB\xBF# the product\r\n0\tA.TXT\t1996-03-14\r\n\r\n2 B.TXT 10785\r\n");
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_NE(run.err.find("vq3kpack pack: warning: files/EXTRA.TXT is not in the manifest; it is not packed\n"),
            std::string::npos) << run;
  EXPECT_EQ(run.err.find("files/A.TXT is not"), std::string::npos) << run;
  EXPECT_NE(run.err.find("vq3kpack pack: warning: the payload has no README.TXT and INSTALL.TXT, which the "
                         "installer's completion text names (\"Files README.TXT and INSTALL.TXT are found in "
                         "folder ...\")\n"),
            std::string::npos)
      << run;
  EXPECT_NE(run.out.find("block 0: 1 file,"), std::string::npos) << run;
  EXPECT_NE(run.out.find("block 2: 1 file,"), std::string::npos) << run;
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{"block0.bin", "block1.bin", "block2.bin", "payload_data.cpp"}));
}

TEST_F(PackRefusals, OutputFolderIsMadeAndCheckedBeforePacking) {
  Write("m.txt", std::string("0 A.TXT 1996-03-14\n1 B.TXT 1996-03-14\n") + kCompilerLine);
  ToolRun run = Run({"pack", "--manifest=m.txt", "--from=files", "--out=deep/er/out", "--quiet"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.err.find("packing"), std::string::npos) << "--quiet shows no progress\n" << run;
  EXPECT_TRUE(Exists("deep/er/out/payload_data.cpp"));

  Write("plain", "a file where the folder should be");
  run = Run({"pack", "--manifest", "m.txt", "--from", "files", "--out", "plain/out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("vq3kpack pack: cannot create the output folder plain/out: "), std::string::npos) << run;
  EXPECT_EQ(run.out, "") << "nothing was packed";

  // A write that fails names the file and the system's reason, and leaves the earlier
  // output as it was: no file of the new one, no temporary file.
  std::filesystem::create_directories(dir_ / "out/block1.bin.tmp/x");
  Write("out/block0.bin", "earlier");
  run = Run({"pack", "--manifest", "m.txt", "--from", "files", "--out", "out"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("vq3kpack pack: cannot write out/block1.bin: Is a directory\n"), std::string::npos) << run;
  EXPECT_EQ(Entries("out"), (std::vector<std::string>{"block0.bin", "block1.bin.tmp"}));
  EXPECT_EQ(Read("out/block0.bin"), "earlier");
}

// Not on a terminal, progress is a few plain lines on stderr; results are on stdout.
TEST_F(PackRefusals, ProgressGoesToStderrResultsToStdout) {
  ToolRun run = PackManifest("0 A.TXT 1996-03-14\n1 B.TXT 1996-03-14\n");
  ASSERT_EQ(run.status, 0) << run;
  for (int k = 0; k < 3; ++k) {
    const std::string block = "block " + std::to_string(k) + ": ";
    EXPECT_NE(run.err.find(block + "packing "), std::string::npos) << run;
    EXPECT_NE(run.out.find(block), std::string::npos) << run;
  }
  EXPECT_EQ(run.err.find('\r'), std::string::npos) << "a line rewritten in place, but stderr is no terminal";
  EXPECT_EQ(run.out.find("packing"), std::string::npos);
}

// On a terminal the progress of a block is one line, rewritten in place.
TEST_F(PackRefusals, ProgressOnATerminalIsOneLineRewritten) {
  Write("m.txt", std::string("0 A.TXT 1996-03-14\n") + kCompilerLine);
  const std::string seen = RunOnTerminal({"pack", "--manifest", "m.txt", "--from", "files", "--out", "out"});
  EXPECT_NE(seen.find("\r\033[Kblock 0: packing "), std::string::npos) << seen;
  EXPECT_NE(seen.find("parse pass 1 of at most"), std::string::npos) << seen;
  // The line is cleared before the block's result is printed over it.
  EXPECT_NE(seen.find("\r\033[Kblock 0: 1 file,"), std::string::npos) << seen;
  EXPECT_TRUE(Exists("out/payload_data.cpp"));
}

// Mistakes of a maker's command line and payload, each named with what to do.
TEST_F(PackRefusals, MistakesAreNamedWithTheirCause) {
  Write("m.txt", "0 A.TXT 1996-03-14\n");
  Write("c.txt", std::string("0 A.TXT 1996-03-14\n") + kCompilerLine);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;   // a part of stderr
  } cases[] = {
      {{"pack", "-m", "m.txt", "-f", "files", "-o", "out"}, 1,
       "vq3kpack pack: the payload has no VQ3K.EXE: the installer stamps the installation folder into VQ3K.EXE"},
      {{"pack", "-m", "c.txt", "-f", "files", "-o", "out", "extra", "more"}, 2,
       "vq3kpack pack: with --manifest no other argument is taken; unexpected 'extra', 'more'"},
      {{"pack", "-m", "c.txt", "-f", "files/A.TXT", "-o", "out"}, 1,
       "vq3kpack pack: --from files/A.TXT: a file, not a folder; give the folder that holds it\n"},
      {{"pack", "-m", "c.txt", "-f", "nothing", "-o", "out"}, 1, "vq3kpack pack: --from nothing: no such folder\n"},
      {{"help", "nothing"}, 2, "vq3kpack help: no command nothing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << run;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run;
    EXPECT_FALSE(Exists("out")) << "nothing was packed";
  }
  ToolRun help = Run({"help"});
  EXPECT_EQ(help.status, 0) << help;
  EXPECT_NE(help.out.find("Usage: vq3kpack COMMAND"), std::string::npos) << help;
  help = Run({"help", "list"});
  EXPECT_EQ(help.status, 0) << help;
  EXPECT_NE(help.out.find("Usage: vq3kpack list"), std::string::npos) << help;
}

}  // namespace
