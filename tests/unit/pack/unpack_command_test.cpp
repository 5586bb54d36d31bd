// vq3kpack unpack: blocks decoded in order in one process (the MatchHistory carries over),
// the files it writes, its report lines and exit statuses, and blocks it must not decode.
#include "codec/codec_test_support.h"
#include "commands.h"
#include "payload_input.h"
#include "support/archive_stream.h"

namespace {

class UnpackTest : public CodecTest {
 protected:
  // Each test unpacks as a new run of the tool, from a fresh MatchHistory.
  void SetUp() override {
    CodecTest::SetUp();
    StartDecoderRun();
  }
  // Writes a PayloadBlock file around a stream; returns its name.
  std::string BlockFile(const std::string& name, const std::vector<uint8_t>& block) {
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(block.data()),
                                                 static_cast<std::streamsize>(block.size()));
    return name;
  }
  // RunUnpack as it stands; a death test takes its output itself.
  static int UnpackUncaptured(std::vector<std::string> args) {
    args.insert(args.begin(), "unpack");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return RunUnpack(static_cast<int>(argv.size()), argv.data());
  }
  int Unpack(std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = UnpackUncaptured(std::move(args));
    output_ = testing::internal::GetCapturedStdout();
    errors_ = testing::internal::GetCapturedStderr();
    return status;
  }
  static int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::string output_;   // stdout: the blocks decoded
  std::string errors_;   // stderr: the blocks that failed
};

// Block 0 copies "ab" once; block 1 repeats that copy through the history (IROKode 5
// reaches slot 1, written by block 0), so it decodes only after block 0.
std::vector<uint8_t> FirstBlockStream() {
  TestStream s;
  s.Length(0x2001, 1).Length(0x1800, 1);
  s.HeaderFor("abab");
  s.Table();
  s.Symbol(0x2001);
  s.Literals("ab");
  s.Symbol(0x1800);
  s.w.Bits(1, 4);   // offset 2
  return s.w.bytes;
}
std::vector<uint8_t> SecondBlockStream() {
  TestStream s;
  s.Length(0x2001, 1).Length(0x8005, 1);
  s.HeaderFor("xyxy");
  s.Table();
  s.Symbol(0x2001);
  s.Literals("xy");
  s.Symbol(0x8005);
  return s.w.bytes;
}

TEST_F(UnpackTest, BlocksAreDecodedInOrderAsTheInstallerDoes) {
  std::string b0 = BlockFile("b0.blk", PayloadBlockOf(FirstBlockStream()));
  std::string b1 = BlockFile("b1.blk", PayloadBlockOf(SecondBlockStream()));
  std::string b2 = BlockFile("b2.blk", PayloadBlockOf(LiteralStream({})));
  ASSERT_EQ(Unpack({"--diagnostics", "--out", "out/dir", b0, b1, b2}), 0);
  EXPECT_EQ(FileText("out/dir/block0.raw"), "abab");
  EXPECT_EQ(FileText("out/dir/block1.raw"), "xyxy");
  EXPECT_TRUE(std::filesystem::exists("out/dir/block2.raw"));
  EXPECT_EQ(std::filesystem::file_size("out/dir/block2.raw"), 0u);
  EXPECT_NE(output_.find("block 0 (b0.blk): decoded to 4 bytes"), std::string::npos);
  EXPECT_NE(output_.find("block 2 (b2.blk): decoded to 0 bytes"), std::string::npos);
  // The three diagnostic files, in the current directory.
  EXPECT_NE(FileText("dekom.tmp").find(" * START DEKODING\n"), std::string::npos);
  EXPECT_EQ(FileText("kodetre.tmp").substr(0, 16), "SISTE I KODEBOK ");
  EXPECT_EQ(Occurrences(FileText("kodetx.tmp"), "FERDIG DEKODET"), 3);

  // Block 1 alone, in a fresh history, repeats a zero entry (a copy of nothing) and then
  // runs out of bits: it needs block 0 before it.
  EXPECT_FATAL_STOP({
    StartDecoderRun();
    UnpackUncaptured({"--diagnostics", "--out", "alone", b1});
  });
}

TEST_F(UnpackTest, BlocksThatFailVerificationAreReportedAndTheRestStillDecoded) {
  std::vector<uint8_t> badSum = PayloadBlockOf(LiteralStream({'s'}));
  badSum[1] ^= 1;
  std::string b = BlockFile("sum.blk", badSum);
  std::string good = BlockFile("good.blk", PayloadBlockOf(LiteralStream({'o', 'k'})));
  EXPECT_EQ(Unpack({"--diagnostics", "--out", "out", b, good}), 1);
  EXPECT_NE(errors_.find("block 0: sum.blk: fails verification"), std::string::npos) << errors_;
  EXPECT_NE(output_.find("block 1 (good.blk): decoded to 2 bytes"), std::string::npos) << output_;
  EXPECT_EQ(FileText("out/block1.raw"), "ok");
  EXPECT_FALSE(std::filesystem::exists("out/block0.raw"));
  // Nothing that failed verification reached the decoder: one summary only.
  EXPECT_EQ(Occurrences(FileText("kodetx.tmp"), "FERDIG DEKODET"), 1);
}

// A file that is no installer or block file, or cannot be read, refuses the whole run
// before anything is written or decoded.
TEST_F(UnpackTest, InputsThatAreNoBlocksRefuseTheRunBeforeAnythingIsWritten) {
  std::vector<uint8_t> guarded = PayloadBlockOf(LiteralStream({'g'}));
  guarded[0] = 1;
  std::string good = BlockFile("good.blk", PayloadBlockOf(LiteralStream({'o', 'k'})));
  std::string a = BlockFile("guard.blk", guarded);
  std::string c = BlockFile("short.blk", {0, 0, 0, 0});
  std::filesystem::create_directory("folder.blk");
  struct Case {
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {a, "vq3kpack unpack: guard.blk: not an installer or a block file; nothing was written\n"},
      {c, "vq3kpack unpack: short.blk: not an installer or a block file; nothing was written\n"},
      {"missing.blk", "vq3kpack unpack: cannot read missing.blk: No such file or directory; nothing was written\n"},
      {"folder.blk", "vq3kpack unpack: folder.blk: a folder, not an installer or a block file; nothing was written\n"},
      {"/dev/zero", "vq3kpack unpack: /dev/zero: not a regular file, not an installer or a block file; nothing was written\n"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Unpack({"--diagnostics", "--out", "out", good, k.input}), 1) << k.input;
    EXPECT_EQ(errors_, k.message) << k.input;
    EXPECT_EQ(output_, "") << k.input;
    EXPECT_FALSE(std::filesystem::exists("out")) << k.input;
    EXPECT_FALSE(std::filesystem::exists("kodetx.tmp")) << k.input;
  }
}

TEST_F(UnpackTest, CorruptStreamEndsWithTheCodecsStatus) {
  std::vector<uint8_t> stream = LiteralStream({'a', 'b', 'c'});
  stream.pop_back();   // the last literal bits are missing
  std::string block = BlockFile("cut.blk", PayloadBlockOf(stream));
  EXPECT_FATAL_STOP(UnpackUncaptured({"--diagnostics", "--out", "out", block}));
}

TEST_F(UnpackTest, UsageErrors) {
  EXPECT_EQ(Unpack({}), 2);
  EXPECT_EQ(Unpack({"--out", "out"}), 2);
  EXPECT_EQ(Unpack({"out", "b0.blk"}), 2);
  EXPECT_EQ(Unpack({"--into", "out", "b0.blk"}), 2);
  // An output folder that cannot be made.
  BlockFile("file", {});
  BlockFile("b0.blk", PayloadBlockOf(LiteralStream({})));
  EXPECT_EQ(Unpack({"--out", "file", "b0.blk"}), 1);
}

}  // namespace
