// ExtractBlock: archive header walk, end-mark search, outcome codes, written files and
// their dates, counters, and names or writes that must not succeed.
#include <sys/stat.h>

#include <ctime>

#include <cstring>

#include "payload/extract_test_fixture.h"
#include "platform/rtl/rtl.h"
#include "support/file_size_limit.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// The local DOS date and time of a file, read back through the runtime layer.
bool DosTimeOf(const std::filesystem::path& p, uint16_t* date, uint16_t* time) {
  FILE* f = RtlOpenFile(p.c_str(), "rb");
  if (!f) return false;
  bool ok = RtlGetFileDosTime(f, date, time) == 0;
  std::fclose(f);
  return ok;
}

TEST_F(ExtractTest, GoodBlockWritesEveryFileAndKeepsTheHeaderText) {
  Extract({{"A.TXT", 10785, "hello"}, {"B.H", 10786, "world!\n"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed("A.TXT")), "hello");
  EXPECT_EQ(Contents(Installed("B.H")), "world!\n");
  EXPECT_EQ(installerState.filesWritten, 2u);
  EXPECT_EQ(installerState.bytesWritten, 12u);
  const char* header = reinterpret_cast<const char*>(installerState.decodedBlocks[0]);
  ASSERT_NE(header, nullptr);
  EXPECT_STREQ(header, "A.TXT 10785 5 B.H 10786 7 ");
  // The block is the header, its end mark and the two bodies.
  EXPECT_EQ(installerState.headerLengths[0], std::strlen(header));
  EXPECT_EQ(installerState.decodedLengths[0], std::strlen(header) + 1 + 12);
  // The trace file is opened in the current directory for the decode.
  EXPECT_TRUE(std::filesystem::exists(scratch_ / "dekom.tmp"));
}

TEST_F(ExtractTest, EndMarkAloneAddsTenAndWritesNothing) {
  ExtractRaw(Bytes("<"));
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(InstalledCount(), 0u);
  EXPECT_STREQ(reinterpret_cast<const char*>(installerState.decodedBlocks[0]), "");
}

// Header faults: the outcome. Every entry is checked before the first file is
// written, so none of them writes anything, not even the entries before the fault.
struct HeaderCase {
  const char* what;
  std::string archive;
  int32_t status;
};

TEST_F(ExtractTest, HeaderFaults) {
  const HeaderCase cases[] = {
      {"last entry without its trailing space", "A 10785 2 B 10785 3<aabbb", 107},
      {"two spaces between entries", "A 10785 2  B 10785 3 <aabbb", 105},
      {"sizes sum to less than the bodies", "A 10785 2 B 10785 3 <aabbbEXTRA", 105},
      {"size larger than what is left", "A 10785 2 B 10785 9 <aabbb", 104},
      {"name runs up to the end mark", "A 10785 2 B<aa", 107},
      // The bodies are no header text, even when they read like one.
      {"name runs up to the end mark, body of digits", "A 10785 4 B<1 0 ", 107},
      {"too few numbers", "A 10785 <", 107},
      {"0xFF in the header", "A 10785 2 \xFF<aa", 103},
      {"0xFF in a name", "\xFF" "A 10785 2 <aa", 103},
      {"no end mark", "A 10785 2 aa", 103},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directory(folder_);
    installerState.extractStatus = 0;
    installerState.filesWritten = 0;
    ExtractRaw(Bytes(c.archive));
    EXPECT_EQ(installerState.extractStatus, c.status);
    EXPECT_EQ(InstalledCount(), 0u);
    EXPECT_EQ(installerState.filesWritten, 0u);
  }
}

TEST_F(ExtractTest, EndMarkMustLieWithinTheFirst32768Bytes) {
  // One entry whose date field is padded with zeros so that the end mark falls where
  // the test wants it; %u reads the padded number as it is.
  auto archiveWithEndMarkAt = [](size_t at) {
    std::string head = "A ";
    std::string tail = "10785 3 ";
    head += std::string(at - head.size() - tail.size(), '0');
    return Bytes(head + tail + "<abc");
  };
  ExtractRaw(archiveWithEndMarkAt(32767));
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed("A")), "abc");

  std::filesystem::remove(Installed("A"));
  installerState.extractStatus = 0;
  ExtractRaw(archiveWithEndMarkAt(32768));
  EXPECT_EQ(installerState.extractStatus, 103);
  EXPECT_EQ(InstalledCount(), 0u);
}

TEST_F(ExtractTest, EmptyFileIsCreatedDatedAndCounted) {
  Extract({{"EMPTY.TXT", 10785, ""}});
  EXPECT_EQ(installerState.extractStatus, 10);
  ASSERT_TRUE(std::filesystem::exists(Installed("EMPTY.TXT")));
  EXPECT_EQ(std::filesystem::file_size(Installed("EMPTY.TXT")), 0u);
  EXPECT_EQ(installerState.filesWritten, 1u);
  uint16_t date = 0, time = 0;
  ASSERT_TRUE(DosTimeOf(Installed("EMPTY.TXT"), &date, &time));
  EXPECT_EQ(date, 10785);
}

TEST_F(ExtractTest, DateStampIsStoredDateAt0321) {
  // 10785 is 1 January 2001; a value above 16 bits keeps only its low 16 bits.
  Extract({{"A.TXT", 10785, "x"}, {"B.TXT", 0x10000 + 10785, "y"}});
  ASSERT_EQ(installerState.extractStatus, 10);
  for (const char* name : {"A.TXT", "B.TXT"}) {
    SCOPED_TRACE(name);
    struct stat st;
    ASSERT_EQ(stat(Installed(name).c_str(), &st), 0);
    struct tm local;
    ASSERT_NE(localtime_r(&st.st_mtime, &local), nullptr);
    EXPECT_EQ(local.tm_year, 101);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 3);
    EXPECT_EQ(local.tm_min, 21);
    EXPECT_EQ(local.tm_sec % 2, 0);
  }
}

TEST_F(ExtractTest, ExistingFileIsReplacedAndRedated) {
  { std::ofstream(Installed("A.TXT")) << "an older and longer text"; }
  Extract({{"A.TXT", 10785, "new"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed("A.TXT")), "new");
  uint16_t date = 0, time = 0;
  ASSERT_TRUE(DosTimeOf(Installed("A.TXT"), &date, &time));
  EXPECT_EQ(date, 10785);
  EXPECT_EQ(time >> 5, (3 << 6) | 21);
}

// Names that the packer refuses are refused by the installer too, with the same rules,
// while the block is read: nothing of the block is written. Two names of one file in a
// Windows folder (equal but for case) would leave one file for two entries.
TEST_F(ExtractTest, NamesThePackerRefusesAreRefusedBeforeAnythingIsWritten) {
  const std::vector<std::vector<std::string>> refused = {
      {"A.TXT", "A.TXT"}, {"DUP.TXT", "dup.txt"}, {"SUB\\NESTED.H"}, {"A>B.H"}, {"NUL"},
      {"con.txt"}, {"COM1.H"}, {"A..B"}, {"D."}, {"Q?.TXT"}, {std::string(233, 'N')}};
  for (const std::vector<std::string>& names : refused) {
    SCOPED_TRACE(names.back());
    installerState.extractStatus = 0;
    installerState.filesWritten = 0;
    std::vector<ArchiveEntry> entries = {{"OK.TXT", 10785, "ok"}};
    for (const std::string& name : names) entries.push_back({name, 10785, "x"});
    Extract(entries);
    EXPECT_EQ(installerState.extractStatus, 106);
    EXPECT_EQ(installerState.filesWritten, 0u);
    EXPECT_FALSE(std::filesystem::exists(Installed("OK.TXT")));
  }
}

TEST_F(ExtractTest, NameThatIsAnExistingFolderCannotBeCreated) {
  std::filesystem::create_directory(Installed("DIR"));
  Extract({{"DIR", 10785, "x"}});
  EXPECT_EQ(installerState.extractStatus, 106);
  EXPECT_EQ(installerState.filesWritten, 0u);
  EXPECT_EQ(installerState.bytesWritten, 0u);
}

TEST_F(ExtractTest, NamesLeavingTheInstallationFolderAreRefused) {
  // A victim file beside the installation folder proves nothing outside is touched.
  { std::ofstream(scratch_ / "victim") << "keep"; }
  const std::string absolute = (scratch_ / "abs").string();
  const std::vector<std::string> refused = {
      "..\\victim", "../victim", "..", "...\\victim", "SUB\\..\\..\\victim", "a/../../victim",
      "\\" + absolute, absolute, "C:victim", "C:\\victim"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    installerState.extractStatus = 0;
    installerState.filesWritten = 0;
    Extract({{"OK.TXT", 10785, "ok"}, {name, 10785, "evil"}});
    EXPECT_EQ(installerState.extractStatus, 106);
    // Refused while the block is read: not even the good name before it is written.
    EXPECT_EQ(installerState.filesWritten, 0u);
    EXPECT_EQ(Contents(scratch_ / "victim"), "keep");
    EXPECT_FALSE(std::filesystem::exists(absolute));
  }
  // Single dots inside a name are ordinary.
  installerState.extractStatus = 0;
  Extract({{"A.B.C", 10785, "1"}, {".C", 10785, "2"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed(".C")), "2");
}

TEST_F(ExtractTest, FileThatCannotBeWrittenInFullIsNotCounted) {
  // A large body fails inside the write itself, a small one only when it is flushed.
  const std::string large(200000, 'L');
  const std::string small(100, 'S');
  for (const std::string* body : {&large, &small}) {
    SCOPED_TRACE(body->size());
    installerState.extractStatus = 0;
    installerState.filesWritten = 0;
    installerState.bytesWritten = 0;
    std::vector<uint8_t> archive =
        BuildBlockArchive({{"OK.TXT", 10785, "ok"}, {"BIG.BIN", 10785, *body}});
    std::vector<uint8_t> stream = LiteralStream(archive);
    {
      FileSizeLimit limit(50);
      ExtractBlock(installerState, installerState.chosenFolder, stream.data(), static_cast<uint32_t>(stream.size()), 0);
    }
    EXPECT_EQ(installerState.extractStatus, 106);
    EXPECT_EQ(installerState.filesWritten, 1u);
    EXPECT_EQ(installerState.bytesWritten, 2u);
    EXPECT_FALSE(std::filesystem::exists(Installed("BIG.BIN")));
  }
}

TEST_F(ExtractTest, TraceFileThatCannotBeOpenedDoesNotStopTheBlock) {
  std::filesystem::create_directory(scratch_ / "dekom.tmp");
  Extract({{"A.TXT", 10785, "hello"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed("A.TXT")), "hello");
}

TEST_F(ExtractTest, StreamThatFailsVerificationAdds101) {
  std::vector<uint8_t> stream = ArchiveStream({{"A.TXT", 10785, "hello"}});
  stream[0] ^= 1;   // the stored checksum no longer matches
  ExtractBlock(installerState, installerState.chosenFolder, stream.data(), static_cast<uint32_t>(stream.size()), 1);
  EXPECT_EQ(installerState.extractStatus, 101);
  EXPECT_EQ(installerState.decodedBlocks[1], nullptr);
  EXPECT_EQ(InstalledCount(), 0u);
}

TEST_F(ExtractTest, StatusAddsUpOverThreeBlocksAndStopsAt100) {
  Extract({{"A0", 10785, "0"}}, 0);
  Extract({{"A1", 10785, "1"}}, 1);
  Extract({{"A2", 10785, "2"}}, 2);
  EXPECT_EQ(installerState.extractStatus, 30);
  for (int k = 0; k < 3; ++k) EXPECT_NE(installerState.decodedBlocks[k], nullptr);

  // Two good blocks, then a failing third: 20 plus the failure's own code.
  struct { const char* archive; int32_t status; } thirdBlock[] = {
      {"B2 10785 9 <2", 124},   // entry larger than what is left
      {"B2 10785 1<2", 127},    // header not used up
  };
  for (const auto& c : thirdBlock) {
    SCOPED_TRACE(c.archive);
    installerState.extractStatus = 0;
    Extract({{"B0", 10785, "0"}}, 0);
    Extract({{"B1", 10785, "1"}}, 1);
    ExtractRaw(Bytes(c.archive), 2);
    EXPECT_EQ(installerState.extractStatus, c.status);
  }

  // Once at 100 or more, a call does nothing: no decode, no file.
  uint8_t* kept = installerState.decodedBlocks[0];
  Extract({{"C0", 10785, "0"}}, 0);
  EXPECT_EQ(installerState.extractStatus, 127);
  EXPECT_EQ(installerState.decodedBlocks[0], kept);
  EXPECT_FALSE(std::filesystem::exists(Installed("C0")));
}

}  // namespace

namespace {

// The decoder's diagnostic files in the current folder, placed beforehand as links (to
// a file of the user's, dangling, or a second name of it): a write never goes through
// a link, so the file it points to keeps its bytes, no file appears where a dangling one
// points, and the decoding goes on without that diagnostic file.
TEST_F(ExtractTest, DiagnosticFilesPlacedAsLinksAreNotWrittenThrough) {
  namespace fs = std::filesystem;
  const fs::path victim = scratch_ / "victim.txt";
  { std::ofstream(victim) << "precious"; }
  fs::create_symlink(victim, scratch_ / "dekom.tmp");
  fs::create_symlink(scratch_ / "nowhere.txt", scratch_ / "kodetre.tmp");
  fs::create_hard_link(victim, scratch_ / "kodetx.tmp");
  Extract({{"A.TXT", 10785, "text of a"}});
  EXPECT_EQ(installerState.extractStatus, 10);
  EXPECT_EQ(Contents(Installed("A.TXT")), "text of a");
  EXPECT_EQ(Contents(victim), "precious");
  EXPECT_FALSE(fs::exists(scratch_ / "nowhere.txt"));
  EXPECT_TRUE(fs::is_symlink(scratch_ / "dekom.tmp"));
}

}  // namespace
