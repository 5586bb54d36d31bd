// vq3kpack list, extract and unpack read a payload back: from the block files pack
// wrote, from an installer image that carries them in its payload section, and from
// blocks that are damaged in each way the installer would notice.
#include <sys/stat.h>
#include <time.h>

#include "codec/codec_test_support.h"
#include "format/little_endian.h"
#include "format/payload_block.h"
#include "pack/pack_tool.h"
#include "payload/payload_blocks.h"
#include "payload_image.h"
#include "payload_input.h"
#include "payload_output.h"
#include "support/archive_stream.h"
#include "support/test_payload.h"

namespace {

// A minimal PE image: DOS header with e_lfanew, "PE\0\0", a COFF header without an
// optional header, one section table entry per section, then the sections' bytes.
std::string PeImage(const std::vector<std::pair<std::string, std::string>>& sections) {
  std::string image(0x40, '\0');
  image[0] = 'M';
  image[1] = 'Z';
  image[0x3C] = 0x40;
  image += std::string("PE\0\0", 4);
  std::string coff(20, '\0');
  coff[0] = 0x64;   // machine x86-64
  coff[1] = static_cast<char>(0x86);
  coff[2] = static_cast<char>(sections.size());
  image += coff;
  size_t data = image.size() + 40 * sections.size();
  std::string table, bodies;
  auto put32 = [](std::string& s, size_t at, uint32_t v) {
    StoreLittle32(reinterpret_cast<uint8_t*>(s.data()) + at, v);
  };
  for (const auto& [name, body] : sections) {
    std::string entry(40, '\0');
    entry.replace(0, name.size(), name);
    put32(entry, 8, static_cast<uint32_t>(body.size()));        // VirtualSize
    put32(entry, 16, static_cast<uint32_t>(body.size() + 7));   // SizeOfRawData, padded
    put32(entry, 20, static_cast<uint32_t>(data));              // PointerToRawData
    table += entry;
    bodies += body + std::string(7, '\0');
    data += body.size() + 7;
  }
  return image + table + bodies;
}

std::string Str(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class PayloadReading : public PackToolTest {
 protected:
  void SetUp() override {
    PackToolTest::SetUp();
    Write("files/README.TXT", "read me\n");
    Write("files/EMPTY.TXT", "");
    Write("files/LIB.H", std::string(3000, 'h'));
    Write("files/VQ3K.EXE", CompilerExecutableBody());
    Write("m.txt", "0 README.TXT 1996-03-14\n0 EMPTY.TXT 1980-01-01\n1 VQ3K.EXE 1996-03-12\n2 LIB.H 2107-12-31\n");
    ToolRun run = Run({"pack", "--quiet", "--manifest", "m.txt", "--from", "files", "--out", "out"});
    ASSERT_EQ(run.status, 0) << run;
    std::vector<std::vector<uint8_t>> streams;
    std::string section;
    for (int k = 0; k < kPayloadBlockCount; ++k) {
      std::string block = Read("out/block" + std::to_string(k) + ".bin");
      streams.emplace_back(block.begin() + kPayloadHeaderBytes, block.end());
      section += block;
    }
    Write("SETUP.EXE", PeImage({{".text", "code"}, {kPayloadSectionName, Str(PayloadDirectory(streams)) + section}}));
  }
  static constexpr const char* kListing =
      "0  README.TXT  1996-03-14           8\n"
      "0  EMPTY.TXT   1980-01-01           0\n"
      "1  VQ3K.EXE    1996-03-12         256\n"
      "2  LIB.H       2107-12-31        3000\n";
};

TEST_F(PayloadReading, ListShowsEachFileOfAnInstallerOrOfBlockFiles) {
  ToolRun fromExe = Run({"list", "SETUP.EXE"});
  EXPECT_EQ(fromExe.status, 0) << fromExe;
  EXPECT_EQ(fromExe.out, kListing);
  // Several inputs: each one's files under its name.
  ToolRun fromBlocks = Run({"list", "out/block0.bin", "out/block1.bin", "out/block2.bin"});
  EXPECT_EQ(fromBlocks.status, 0) << fromBlocks;
  EXPECT_EQ(fromBlocks.out,
            "out/block0.bin:\n"
            "0  README.TXT  1996-03-14           8\n"
            "0  EMPTY.TXT   1980-01-01           0\n"
            "\n"
            "out/block1.bin:\n"
            "1  VQ3K.EXE  1996-03-12         256\n"
            "\n"
            "out/block2.bin:\n"
            "2  LIB.H  2107-12-31        3000\n");
  EXPECT_EQ(fromBlocks.err, "");
  ToolRun twice = Run({"list", "SETUP.EXE", "SETUP.EXE"});
  EXPECT_EQ(twice.status, 0) << twice;
  EXPECT_EQ(twice.out, std::string("SETUP.EXE:\n") + kListing + "\nSETUP.EXE:\n" + kListing);
  // Reading a payload leaves no diagnostic file behind.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SETUP.EXE", "files", "m.txt", "out"}));
  // A block file alone is listed under the block its name says.
  ToolRun second = Run({"list", "out/block1.bin"});
  EXPECT_EQ(second.status, 0) << second;
  EXPECT_EQ(second.out, "1  VQ3K.EXE  1996-03-12         256\n");
}

TEST_F(PayloadReading, ExtractWritesTheFilesWithTheirDatesAt0321) {
  ToolRun run = Run({"extract", "--out", "x/y", "SETUP.EXE"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.out, "4 files, 3264 bytes -> x/y\n");
  struct Case {
    const char* name;
    int year, month, day;
  };
  for (const Case& c : {Case{"README.TXT", 1996, 3, 14}, Case{"EMPTY.TXT", 1980, 1, 1}, Case{"LIB.H", 2107, 12, 31}}) {
    EXPECT_EQ(Read(std::string("x/y/") + c.name), Read(std::string("files/") + c.name)) << c.name;
    struct stat info;
    ASSERT_EQ(stat((dir_ / "x/y" / c.name).c_str(), &info), 0) << c.name;
    struct tm local;
    localtime_r(&info.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, c.year) << c.name;
    EXPECT_EQ(local.tm_mon + 1, c.month) << c.name;
    EXPECT_EQ(local.tm_mday, c.day) << c.name;
    EXPECT_EQ(local.tm_hour, 3) << c.name;
    EXPECT_EQ(local.tm_min, 21) << c.name;
  }
}

// Names after the inputs pick the files (in any case); -o is --out. A name the payload
// does not hold refuses the extraction before anything is written.
TEST_F(PayloadReading, ExtractWritesOnlyTheFilesNamed) {
  Write("README.TXT", "a file of the same name in the current folder");
  ToolRun run = Run({"extract", "-o", "sel", "SETUP.EXE", "README.TXT", "lib.h"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.out, "2 files, 3008 bytes -> sel\n");
  EXPECT_EQ(Entries("sel"), (std::vector<std::string>{"LIB.H", "README.TXT"}));
  EXPECT_EQ(Read("sel/README.TXT"), "read me\n");

  run = Run({"extract", "-osel2", "out/block0.bin", "out/block1.bin", "out/block2.bin", "EMPTY.TXT"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_EQ(Entries("sel2"), std::vector<std::string>{"EMPTY.TXT"});

  run = Run({"extract", "--out", "none", "SETUP.EXE", "README.TXT", "NOTES.TXT", "X.H"});
  EXPECT_EQ(run.status, 1) << run;
  EXPECT_EQ(run.err, "vq3kpack extract: no file NOTES.TXT, X.H in SETUP.EXE (names are listed by 'vq3kpack list'); "
                     "nothing was written\n");
  EXPECT_FALSE(Exists("none"));
}

// An installer image around three streams, as the build links them.
std::string InstallerOf(const std::vector<std::vector<uint8_t>>& streams) {
  std::string section = Str(PayloadDirectory(streams));
  for (const std::vector<uint8_t>& stream : streams) section += Str(PayloadBlockOf(stream));
  return PeImage({{".text", "code"}, {kPayloadSectionName, section}});
}

// Each installer given is read as its own run reads it, from an empty history: a block
// that refers to a history entry it has not written finds it zero, whatever an earlier
// installer in the same command left there.
TEST_F(PayloadReading, EachInstallerDecodesFromANewRunsHistory) {
  constexpr uint32_t kRunLong = 0x2007, kCopy10 = 0x1010, kHistory5 = 0x4005;
  const std::vector<uint8_t> empty = LiteralStream(BuildBlockArchive({}));
  // A: "A 33 4 <x", then a copy of class (1, 0), count 3 at offset 1; it lands in slot 1.
  TestStream a;
  a.Length(kRunLong, 2).Length(kCopy10, 2);
  a.HeaderFor("A 33 4 <xxxx");
  a.Table();
  a.Symbol(kRunLong);
  a.w.Number(1);
  a.Literals("A 33 4 <x");
  a.Symbol(kCopy10);
  a.w.Bits(0, 4);   // offset 1
  // B: "B 33 4 <yy", then the class of the entry in slot 1: in a new run zero, class
  // (0, 0), count 2 (after A's block it would be (1, 0), count 3: past the end).
  TestStream b;
  b.Length(kRunLong, 2).Length(kHistory5, 2);
  b.HeaderFor("B 33 4 <yyyy");
  b.Table();
  b.Symbol(kRunLong);
  b.w.Number(2);
  b.Literals("B 33 4 <yy");
  b.Symbol(kHistory5);
  b.w.Bits(0, 4);   // offset 1
  Write("A.EXE", InstallerOf({a.w.bytes, empty, empty}));
  Write("B.EXE", InstallerOf({b.w.bytes, empty, empty}));
  ToolRun run = Run({"list", "A.EXE", "B.EXE"});
  EXPECT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.out, "A.EXE:\n0  A  1980-01-01           4\n\nB.EXE:\n0  B  1980-01-01           4\n");
}

TEST_F(PayloadReading, UnpackWritesDiagnosticFilesOnlyWhenAsked) {
  ToolRun run = Run({"unpack", "--out", "u", "SETUP.EXE"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_NE(run.out.find("block 2 (SETUP.EXE block 2): decoded to "), std::string::npos) << run;
  EXPECT_EQ(Read("u/block0.raw"), "README.TXT 8302 8 EMPTY.TXT 33 0 <read me\n");
  for (const char* name : {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"}) EXPECT_FALSE(Exists(name)) << name;
  run = Run({"unpack", "--diagnostics", "--out", "u2", "out/block0.bin", "out/block1.bin", "out/block2.bin"});
  ASSERT_EQ(run.status, 0) << run;
  EXPECT_NE(Read("dekom.tmp").find(" * START DEKODING\n"), std::string::npos);
  EXPECT_EQ(Read("kodetre.tmp").substr(0, 16), "SISTE I KODEBOK ");
  EXPECT_NE(Read("kodetx.tmp").find("FERDIG DEKODET"), std::string::npos);
}

TEST_F(PayloadReading, DamagedInputsAreNamedWithExitStatus1) {
  // A stream cut short behind a checksum that matches it: the decoder stops inside it.
  std::vector<uint8_t> cut = LiteralStream(std::vector<uint8_t>(40, 'c'));
  cut.resize(cut.size() - 2);
  Write("cut.bin", Str(PayloadBlockOf(cut)));
  std::string badSum = Read("out/block0.bin");
  badSum[1] ^= 1;
  Write("badsum.bin", badSum);
  Write("archive.bin", Str(PayloadBlockOf(LiteralStream({'A', ' ', '1', ' ', '0', ' ', '<', 'x'}))));
  Write("leaving.bin", Str(PayloadBlockOf(ArchiveStream({{"..", 33, "x"}}))));
  Write("NOPAY.EXE", PeImage({{".text", "code"}}));
  Write("BADDIR.EXE", PeImage({{kPayloadSectionName, "VQ3KPAY0"}}));
  Write("TRUNC.EXE", Read("SETUP.EXE").substr(0, 0x60));
  Write("tiny.bin", "abc");
  // The cut stream ends at its last bit; a file's block number is its place in the list.
  const std::string cutEnds = "the stream ends early at bit " + GroupedDecimal(cut.size() * 8);
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"list", "out/block0.bin", "cut.bin"},
       "vq3kpack: cut.bin: the stream is corrupt: " + cutEnds +
           " of block 1 (its BlockChecksum is right, but it does not decode)\n"},
      {{"unpack", "--out", "u", "cut.bin"}, "vq3kpack: cut.bin: the stream is corrupt: " + cutEnds + " of block 0"},
      {{"extract", "--out", "x", "SETUP.EXE", "cut.bin"},
       "vq3kpack: cut.bin: the stream is corrupt: " + cutEnds + " of block 1"},
      {{"list", "badsum.bin"}, "vq3kpack list: badsum.bin: fails verification (guard byte or BlockChecksum)"},
      {{"list", "archive.bin"}, "vq3kpack list: archive.bin: 1 bytes after the last file body\n"},
      {{"extract", "--out", "x", "leaving.bin"}, "vq3kpack extract: block 0: file name with \"..\""},
      {{"list", "NOPAY.EXE"}, "vq3kpack list: NOPAY.EXE: it has no section .vq3kpay"},
      {{"list", "BADDIR.EXE"}, "vq3kpack list: BADDIR.EXE: its section .vq3kpay holds no payload directory\n"},
      {{"list", "TRUNC.EXE"},
       "vq3kpack list: TRUNC.EXE: its section table (2 sections at 0x58) runs past the end of the file of 96 bytes\n"},
      {{"list", "tiny.bin"}, "vq3kpack list: tiny.bin: not an installer or a block file\n"},
      {{"list", "SETUP.EXE", "m.txt"}, "vq3kpack list: m.txt: not an installer or a block file\n"},
      {{"list", "/bin/ls"}, "vq3kpack list: /bin/ls: not an installer or a block file\n"},
      {{"extract", "-o", "x", "/bin/ls"}, "vq3kpack extract: /bin/ls: not an installer or a block file\n"},
      {{"unpack", "-o", "u", "/bin/ls"}, "vq3kpack unpack: /bin/ls: not an installer or a block file; nothing was written\n"},
  };
  for (const Case& c : cases) {
    ToolRun run = Run(c.args);
    EXPECT_EQ(run.status, 1) << c.message << "\n" << run;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run;
    EXPECT_FALSE(Exists("x")) << c.message << ": extract wrote files";
    for (const char* name : {"dekom.tmp", "kodetre.tmp", "kodetx.tmp"}) EXPECT_FALSE(Exists(name)) << name;
  }
}

// Installers crafted against the reader (a maker runs list on what he downloaded): each
// offset or size is held against the file in 64 bits, so none wraps past the check.
// Every command refuses the file with exit status 1, names it and what is wrong, and
// writes nothing.
TEST_F(PayloadReading, CraftedInstallersAreRefusedWithoutWritingAnything) {
  const std::string good = Read("SETUP.EXE");
  auto crafted = [&good](std::initializer_list<std::pair<size_t, uint32_t>> fields) {
    std::string image = good;
    for (const auto& [at, value] : fields) StoreLittle32(reinterpret_cast<uint8_t*>(image.data()) + at, value);
    return image;
  };
  // The image of PeImage: e_lfanew at 0x3C, "PE" at 0x40, the COFF header's section count
  // at 0x46 (16 bits), the section table at 0x58, the payload section's entry at 0x80
  // (VirtualSize 0x88, SizeOfRawData 0x90, PointerToRawData 0x94).
  const uint32_t payloadOffset = LoadLittle32(reinterpret_cast<const uint8_t*>(good.data()) + 0x94);
  const std::string size = std::to_string(good.size()) + " bytes";
  struct Case {
    const char* file;
    std::string image;
    std::string problem;
  };
  const Case cases[] = {
      {"WRAPPED.EXE", crafted({{0x3C, 0xFFFFFFFC}}),
       "not an installer or a block file (its PE header offset 0xFFFFFFFC lies outside the file of " + size + ")"},
      {"OUTSIDE.EXE", crafted({{0x3C, 0x100000}}),
       "not an installer or a block file (its PE header offset 0x100000 lies outside the file of " + size + ")"},
      {"NOTPE.EXE", crafted({{0x3C, 0x10}}),
       "not an installer or a block file (no PE signature at its PE header offset 0x10)"},
      {"TABLE.EXE", crafted({{0x44, 0xFFFF8664}}),
       "its section table (65535 sections at 0x58) runs past the end of the file of " + size},
      {"OPTIONAL.EXE", crafted({{0x54, 0xFFFF}}),
       "its section table (2 sections at 0x10057) runs past the end of the file of " + size},
      {"WRAPSIZE.EXE", crafted({{0x88, 0}, {0x90, 0x200}, {0x94, 0xFFFFFF00}}),
       "its section .vq3kpay (512 bytes at 0xFFFFFF00) runs past the end of the file of " + size},
      {"LONGSECT.EXE", crafted({{0x88, 0}, {0x90, 0xFFFFFFFF}}),
       "its section .vq3kpay (4294967295 bytes at 0x" + [payloadOffset] {
         char hex[16];
         std::snprintf(hex, sizeof hex, "%X", payloadOffset);
         return std::string(hex);
       }() + ") runs past the end of the file of " + size},
      {"LONGBLOCK.EXE", crafted({{payloadOffset + 12, 0xFFFFFFFF}}),
       "its block 0 (4294967300 bytes) runs past the end of its payload section"},
      {"MANYBLOCKS.EXE", crafted({{payloadOffset + 8, 0xFFFFFFFF}}), "its section .vq3kpay holds no payload directory"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.image);
    const std::string named = std::string(c.file) + ": " + c.problem;
    const struct {
      std::vector<std::string> args;
      std::string message;
    } runs[] = {
        {{"list", c.file}, "vq3kpack list: " + named + "\n"},
        {{"extract", "-o", "x", c.file}, "vq3kpack extract: " + named + "\n"},
        {{"unpack", "-o", "u", c.file}, "vq3kpack unpack: " + named + "; nothing was written\n"},
    };
    for (const auto& r : runs) {
      ToolRun run = Run(r.args);
      EXPECT_EQ(run.status, 1) << r.args[0] << " " << c.file << "\n" << run;
      EXPECT_EQ(run.err, r.message) << run;
      EXPECT_EQ(run.out, "") << run;
    }
    std::filesystem::remove(dir_ / c.file);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"SETUP.EXE", "files", "m.txt", "out"})) << c.file;
  }
}

// extract and unpack replace no file of DIR unless told to (-f, --force), and never
// write through a link standing at an output name: the link is refused like a file,
// and with --force replaced by the file, its target untouched.
TEST_F(PayloadReading, ExtractAndUnpackNeitherReplaceNorFollowUnlessForced) {
  Write("victim.txt", "the user's own file");
  Write("x/README.TXT", "an earlier extraction");
  Write("u/block1.raw", "an earlier unpack");
  ASSERT_EQ(symlink((dir_ / "victim.txt").c_str(), (dir_ / "x/LIB.H").c_str()), 0);
  ASSERT_EQ(symlink((dir_ / "victim.txt").c_str(), (dir_ / "u/block0.raw").c_str()), 0);
  ASSERT_EQ(symlink((dir_ / "nowhere").c_str(), (dir_ / "x/EMPTY.TXT").c_str()), 0);

  ToolRun run = Run({"extract", "-o", "x", "SETUP.EXE"});
  EXPECT_EQ(run.status, 1) << run;
  EXPECT_EQ(run.err, "vq3kpack extract: x already holds EMPTY.TXT, LIB.H, README.TXT; nothing was written "
                     "(give -f or --force to replace)\n");
  run = Run({"unpack", "-o", "u", "SETUP.EXE"});
  EXPECT_EQ(run.status, 1) << run;
  EXPECT_EQ(run.err, "vq3kpack unpack: u already holds block0.raw, block1.raw; nothing was written "
                     "(give -f or --force to replace)\n");
  EXPECT_EQ(Read("x/README.TXT"), "an earlier extraction");
  EXPECT_EQ(Entries("x"), (std::vector<std::string>{"EMPTY.TXT", "LIB.H", "README.TXT"}));
  EXPECT_EQ(Read("u/block1.raw"), "an earlier unpack");
  // Names not in DIR are written alone.
  run = Run({"extract", "-o", "x", "SETUP.EXE", "VQ3K.EXE"});
  EXPECT_EQ(run.status, 0) << run;
  EXPECT_EQ(Read("x/VQ3K.EXE"), Read("files/VQ3K.EXE"));

  for (const char* force : {"-f", "--force"}) {
    run = Run({"extract", force, "-o", "x", "SETUP.EXE"});
    EXPECT_EQ(run.status, 0) << run;
    run = Run({"unpack", force, "-o", "u", "SETUP.EXE"});
    EXPECT_EQ(run.status, 0) << run;
  }
  EXPECT_EQ(Read("victim.txt"), "the user's own file");
  EXPECT_FALSE(Exists("nowhere"));
  for (const char* path : {"x/LIB.H", "x/EMPTY.TXT", "u/block0.raw"}) {
    struct stat info;
    ASSERT_EQ(lstat((dir_ / path).c_str(), &info), 0) << path;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << path << ": the link was not replaced by the file";
  }
  EXPECT_EQ(Read("x/LIB.H"), Read("files/LIB.H"));
  EXPECT_EQ(Read("x/README.TXT"), "read me\n");
  EXPECT_EQ(Read("u/block0.raw"), "README.TXT 8302 8 EMPTY.TXT 33 0 <read me\n");
  // No temporary file is left beside them.
  EXPECT_EQ(Entries("x"), (std::vector<std::string>{"EMPTY.TXT", "LIB.H", "README.TXT", "VQ3K.EXE"}));
  EXPECT_EQ(Entries("u"), (std::vector<std::string>{"block0.raw", "block1.raw", "block2.raw"}));
}

// A name with a terminal's escape sequence or other control bytes is listed escaped;
// a decoded block given to list is named as such.
TEST_F(PayloadReading, ListShowsControlCharactersEscapedAndNamesDecodedBlocks) {
  Write("esc.bin", Str(PayloadBlockOf(ArchiveStream({{"A\x1b]0;pwned\x07\x9b" "2J.TXT", 33, "x"}}))));
  ToolRun run = Run({"list", "esc.bin"});
  EXPECT_EQ(run.status, 0) << run;
  EXPECT_EQ(run.out, "0  A\\x1B]0;pwned\\x07\\x9B2J.TXT  1980-01-01           1\n");
  ASSERT_EQ(Run({"unpack", "-o", "u", "out/block0.bin"}).status, 0);
  run = Run({"list", "u/block0.raw"});
  EXPECT_EQ(run.status, 1) << run;
  EXPECT_EQ(run.err, "vq3kpack list: u/block0.raw: a decoded block (the archive that 'vq3kpack unpack' writes), "
                     "not an installer or a block file: give the installer or the block file it came from\n");
}

}  // namespace
