// The default payload that the build links, extracted natively block by block: every
// manifest file lands byte for byte with its stored date at 03:21, and VQ3K.EXE holds
// the installation folder in its MarkerArea (the rest of its image untouched).
#include <cstring>

#include "extract_test_fixture.h"
#include "format/payload_block.h"
#include "format/folder_marker.h"
#include "payload/payload_blocks.h"
#include "platform/rtl/rtl.h"
#include "product_input.h"

namespace {

constexpr uint16_t kTimeOfDay0321 = (3 << 6) | 21;   // hours and minutes of a DOS time

// The stand-in's image as installed into folder: the marker and the zeros after it
// are replaced by the folder text and its terminating zero.
std::vector<uint8_t> Stamped(std::vector<uint8_t> body, const std::string& folder) {
  const std::string marker = VQ3K_FOLDER_MARKER;
  auto at = std::search(body.begin(), body.end(), marker.begin(), marker.end());
  EXPECT_NE(at, body.end());
  if (at == body.end()) return body;
  std::copy(folder.begin(), folder.end(), at);
  at[folder.size()] = 0;
  return body;
}

TEST_F(ExtractTest, DefaultPayloadInstallsEveryManifestFileWithItsDate) {
  PayloadFiles files;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadManifest(VQ3K_SOURCE_DIR "/product/manifest.txt",
                           {VQ3K_STANDIN_DIR, VQ3K_SOURCE_DIR "/product/files"}, files, &errors))
      << errors[0];

  for (int k = 0; k < kPayloadBlockCount; ++k) {
    const PayloadBlockRef& block = payloadBlocks[k];
    ASSERT_TRUE(VerifyPayloadBlock(block.start, block.streamLength));
    ExtractBlock(installerState, installerState.chosenFolder, block.start + kPayloadHeaderBytes, block.streamLength, k);
  }
  EXPECT_EQ(installerState.extractStatus, 30);

  size_t count = 0;
  for (const auto& blockFiles : files) {
    for (const PackFile& file : blockFiles) {
      ++count;
      SCOPED_TRACE(file.name);
      const std::string installed = Contents(Installed(file.name));
      const std::vector<uint8_t> expected =
          file.name == "VQ3K.EXE" ? Stamped(file.body, folder_) : file.body;
      EXPECT_EQ(installed, std::string(expected.begin(), expected.end()));

      FILE* f = RtlOpenFile(Installed(file.name).c_str(), "rb");
      ASSERT_NE(f, nullptr);
      uint16_t date = 0, time = 0;
      EXPECT_EQ(RtlGetFileDosTime(f, &date, &time), 0);
      std::fclose(f);
      EXPECT_EQ(date, file.date);
      EXPECT_EQ(time >> 5, kTimeOfDay0321);
    }
  }
  EXPECT_EQ(InstalledCount(), count);
  EXPECT_EQ(installerState.filesWritten, count);
}

}  // namespace
