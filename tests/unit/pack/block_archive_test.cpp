// BlockArchive assembly and the refusal of everything the installer could not extract.
#include <gtest/gtest.h>

#include <string>

#include "block_archive.h"
#include "format/dos_date.h"
#include "format/stream_format.h"
#include "format/folder_marker.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Lays out before filler bytes, then each marker followed by its zeros, then one nonzero byte, so
// that a marker area one byte too long would run into the 'y'.
std::vector<uint8_t> StandInBody(size_t before, size_t zeros, int markers = 1) {
  std::vector<uint8_t> body(before, 'x');
  for (int k = 0; k < markers; ++k) {
    body.insert(body.end(), VQ3K_FOLDER_MARKER, VQ3K_FOLDER_MARKER + VQ3K_FOLDER_MARKER_BYTES);
    body.insert(body.end(), zeros, 0);
  }
  body.push_back('y');
  return body;
}

TEST(BlockArchive, HeaderEntriesEndMarkAndBodies) {
  std::string error;
  // As DOS dates (year since 1980 times 512, month times 32, day) 33 is 1 January 1980, the first
  // day there is, and 65439 is 127 * 512 + 12 * 32 + 31, 31 December 2107, the last.
  std::vector<PackFile> files = {{"ABC.TXT", 10785, Bytes("hello")}, {"E.H", 33, {}}, {"Z", 65439, Bytes("z")}};
  EXPECT_EQ(BuildArchive(files, &error), Bytes("ABC.TXT 10785 5 E.H 33 0 Z 65439 1 <helloz"));
  // No files still give the end mark, so a successful result is never empty; the refusal tests
  // below can take an empty result as failure.
  EXPECT_EQ(BuildArchive({}, &error), Bytes("<"));
}

TEST(BlockArchive, RefusesNamesTheInstallerCannotWrite) {
  // A space or '<' inside a name would read as the end of a header field or of the whole header.
  const char* bad[] = {"",    "A B", "A\xff", "SUB\\A", "SUB/A", "C:A", "..",   "A..B",         "A<B",
                       "A>B", "A\"B", "A|B",   "A?B",    "A*B",   "A\tB", "A\x7f", "R\xc3\x89SUM\xc3\x89", "\x80"};
  for (const char* name : bad) {
    std::string error;
    EXPECT_TRUE(BuildArchive({{name, 33, {}}}, &error).empty()) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  for (const char* name : {"A", "A.B.C", "~$X.TXT", "#1", "a.exe"}) EXPECT_EQ(FileNameProblem(name), "") << name;
}

TEST(BlockArchive, RefusesDatesThatAreNoDayOfTheCalendar) {
  // 0 has neither month nor day, 1 has no month, 32 has no day, and 65535 has month 15. 33 + 65536
  // has a valid day in its low 16 bits, so a check made after cutting the date to 16 bits would
  // let it through.
  for (uint32_t date : {0u, 1u, 32u, 65535u, 65536u, 33u + 65536u, uint32_t{MakeDosDate(1996, 2, 30)}}) {
    std::string error;
    EXPECT_TRUE(BuildArchive({{"A", date, {}}}, &error).empty()) << date;
    EXPECT_NE(error.find("is no day of the calendar"), std::string::npos) << error;
  }
}

TEST(BlockArchive, HeaderOfAtMost32767Bytes) {
  // Entries of 20 bytes: a name of 14 characters plus " 33 0 ".
  auto entries = [](size_t headerBytes) {
    std::vector<PackFile> files;
    for (size_t k = 0; k * 20 < headerBytes; ++k) {
      char name[24];
      // Zero padding keeps each name at 14 characters and distinct, so the header length depends
      // on the count alone.
      std::snprintf(name, sizeof name, "F%013zu", k);
      files.push_back({name, 33, {}});
    }
    return files;
  };
  std::vector<PackFile> files = entries(32760);   // 1638 entries: 32760 bytes
  files.push_back({"ABCDEF", 33, {}});             // + 12: 32772 bytes
  std::string error;
  EXPECT_TRUE(BuildArchive(files, &error).empty());
  EXPECT_NE(error.find("header"), std::string::npos);
  files.back().name = "AB";                        // "AB 33 0 " 8 bytes: 32768
  EXPECT_TRUE(BuildArchive(files, &error).empty());
  files.back().name = "A";                         // 32767, the most allowed
  // The bodies are empty, so the block is the 32767 header bytes and the end mark, which the limit
  // does not count.
  EXPECT_EQ(BuildArchive(files, &error).size(), 32768u);
}

TEST(BlockArchive, BlockOfAtMost30000000Bytes) {
  const size_t header = std::string("A 33 29999985 ").size();   // 14, plus the end mark
  // 30000000 - 14 - 1 = 29999985, the size written in the string above. The two must agree in
  // their number of digits, or the block misses the limit it is meant to meet exactly.
  std::vector<PackFile> files = {{"A", 33, std::vector<uint8_t>(kMaxOutputLength - header - 1)}};
  std::string error;
  EXPECT_EQ(BuildArchive(files, &error).size(), size_t{kMaxOutputLength});
  files[0].body.push_back(0);   // the size field keeps its width: one byte too many
  EXPECT_TRUE(BuildArchive(files, &error).empty());
  EXPECT_NE(error.find("block"), std::string::npos);
}

TEST(BlockArchive, CompilerExecutableCarriesItsMarkerArea) {
  struct Case {
    const char* name;
    std::vector<uint8_t> body;
    bool accepted;
  };
  const size_t rest = VQ3K_MARKER_AREA_BYTES - VQ3K_FOLDER_MARKER_BYTES;   // 238
  // Byte 100 of the 238 that must be zero, counted from 0 after the marker, is set, so the fault
  // lies well inside the area.
  std::vector<uint8_t> dirtyArea = StandInBody(100, rest);
  dirtyArea[100 + VQ3K_FOLDER_MARKER_BYTES + 100] = 1;
  // One zero fewer, and the closing 'y' removed, so the body ends one byte before the area does.
  // With the 'y' left on, the area would fit and be refused for a nonzero byte instead.
  std::vector<uint8_t> cutShort = StandInBody(100, rest - 1);
  cutShort.pop_back();
  const Case cases[] = {
      {"VQ3K.EXE", StandInBody(100, rest), true},
      {"VQ3K.EXE", std::vector<uint8_t>(400, 0), false},          // no marker
      {"VQ3K.EXE", StandInBody(100, rest, 2), false},             // marker twice
      {"VQ3K.EXE", dirtyArea, false},                            // area not zero
      {"VQ3K.EXE", cutShort, false},                             // area past the end
      {"VQXX.EXE", std::vector<uint8_t>(10, 0), false},           // any VQ??.EXE
      {"VQ3KX.EXE", std::vector<uint8_t>(10, 0), true},           // V, Q not 8 and 7 from the end
      {"VQ3K.exe", std::vector<uint8_t>(10, 0), true},            // lower case is no executable
      {"VQ3K.EXX", std::vector<uint8_t>(10, 0), true},
  };
  for (const Case& c : cases) {
    std::string error;
    // Names and date are valid in each case, so the marker rule alone decides; the message is
    // printed to show which reason was given.
    EXPECT_EQ(!BuildArchive({{c.name, 33, c.body}}, &error).empty(), c.accepted) << c.name << ": " << error;
  }
}

}  // namespace
