// The payload that the build generated and linked: every block verifies and decodes to
// an archive of exactly the files of the manifest it was packed from (the default
// product's, or a maker's given with MANIFEST=), VQ3K.EXE carries its
// MarkerArea, and PayloadTotalKB matches the streams.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "format/payload_block.h"
#include "format/folder_marker.h"
#include "payload/payload_blocks.h"
#include "product_input.h"
#include "stream_check.h"

namespace {

// Splits each decoded archive into its entries and compares their names and dates, in order, with
// the manifest read at run time. The blocks are verified and their streams decoded together before
// any archive is parsed. Entry bodies serve only the marker check on VQ3K.EXE.
struct Entry {
  std::string name;
  uint32_t date;
  std::vector<uint8_t> body;
};

// The entries of a decoded archive; the test fails on a malformed one.
std::vector<Entry> Entries(const std::vector<uint8_t>& archive) {
  std::vector<Entry> entries;
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(archive.data(), '<', archive.size()));
  EXPECT_NE(end, nullptr);
  if (!end) return entries;
  std::istringstream header(std::string(archive.data(), end));
  // Bodies start right after the '<' and follow each other in header order. With "A.TXT 10785 5
  // <hello" the '<' is at 14, so the body runs from 15 to 20, the archive's size.
  size_t body = end - archive.data() + 1;
  std::string name;
  uint32_t date;
  size_t size;
  while (header >> name >> date >> size) {
    EXPECT_LE(body + size, archive.size());
    // EXPECT_LE records a failure but does not return, so this break keeps the iterators below
    // inside the archive.
    if (body + size > archive.size()) break;
    entries.push_back({name, date, {archive.begin() + body, archive.begin() + body + size}});
    body += size;
  }
  EXPECT_EQ(body, archive.size());
  return entries;
}

TEST(DefaultPayload, BlocksHoldTheManifestsFiles) {
  std::vector<std::vector<uint8_t>> streams;
  uint32_t streamBytes = 0;
  for (const PayloadBlockRef& block : payloadBlocks) {
    EXPECT_TRUE(VerifyPayloadBlock(block.start, block.streamLength));
    streams.emplace_back(block.start + kPayloadHeaderBytes, block.start + kPayloadHeaderBytes + block.streamLength);
    streamBytes += block.streamLength;
  }
  // The sum is divided once, rounding down: two streams of 1536 bytes give 3, where dividing each
  // first would give 2.
  EXPECT_EQ(PayloadTotalKB, streamBytes / 1024);

  std::vector<DecodedStream> decoded;
  std::string error;
  ASSERT_TRUE(DecodeStreams(streams, &decoded, &error)) << error;

  std::ifstream manifest(VQ3K_PAYLOAD_MANIFEST);
  ASSERT_TRUE(manifest) << VQ3K_PAYLOAD_MANIFEST;
  std::vector<std::string> expected[kPayloadBlockCount];
  std::vector<uint32_t> expectedDates[kPayloadBlockCount];
  std::string line;
  while (std::getline(manifest, line)) {
    std::istringstream fields(line);
    std::string block, name, date;
    // Blank lines and lines with fewer than three fields are skipped like comments; further fields
    // are ignored.
    if (!(fields >> block >> name >> date) || block[0] == '#') continue;
    uint32_t dosDate = 0;
    ASSERT_TRUE(ParseDosDate(date, &dosDate)) << line;
    expected[block[0] - '0'].push_back(name);
    expectedDates[block[0] - '0'].push_back(dosDate);
  }

  int executables = 0;
  for (int k = 0; k < kPayloadBlockCount; ++k) {
    ASSERT_TRUE(decoded[k].decoded) << "block " << k;
    std::vector<Entry> entries = Entries(decoded[k].bytes);
    // Must stop the test on a mismatch, since the loop indexes the expected lists by i.
    ASSERT_EQ(entries.size(), expected[k].size()) << "block " << k;
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].name, expected[k][i]);
      EXPECT_EQ(entries[i].date, expectedDates[k][i]);
      if (entries[i].name == "VQ3K.EXE") {
        ++executables;
        std::string body(entries[i].body.begin(), entries[i].body.end());
        size_t at = body.find(VQ3K_FOLDER_MARKER);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(body.find(VQ3K_FOLDER_MARKER, at + 1), std::string::npos);
        // substr shortens at the end of the body, so a file that ends inside the area fails too.
        EXPECT_EQ(body.substr(at + VQ3K_FOLDER_MARKER_BYTES, VQ3K_MARKER_AREA_BYTES - VQ3K_FOLDER_MARKER_BYTES),
                  std::string(VQ3K_MARKER_AREA_BYTES - VQ3K_FOLDER_MARKER_BYTES, '\0'));
      }
    }
  }
  // Without this count, a payload lacking VQ3K.EXE would skip the marker checks unnoticed.
  EXPECT_EQ(executables, 1);
}

}  // namespace
