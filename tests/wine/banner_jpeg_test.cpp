// The banner picture decoded in the Windows build: the toolkit's JPEG decoding linked
// against the cross-built static libjpeg-turbo, and its error path (a longjmp out of
// libjpeg) on Windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/vcl/vcl.h"
#include "ui/banner.h"

namespace {

struct Pixel {
  int x, y;
  int r, g, b;   // as an independent decoder (ImageMagick) reads the banner
};

TEST(BannerJpegOnWindows, DecodesToTheExpectedColours) {
  TJPEGImage jpeg;
  ASSERT_TRUE(jpeg.LoadFromMemory(kBannerJpeg, kBannerJpegSize));
  const TPictureModel& picture = jpeg.Picture();
  ASSERT_EQ(picture.width, 733);
  ASSERT_EQ(picture.height, 189);
  ASSERT_EQ(picture.rgb.size(), 733u * 189 * 3);

  // Corners of the gradient, the yellow rule and the dark field; a small tolerance lets
  // another IDCT than the reference decoder's round differently.
  const Pixel samples[] = {
      {0, 0, 10, 42, 91},     {732, 188, 62, 151, 219}, {200, 130, 248, 196, 48},
      {60, 80, 45, 79, 117},  {400, 20, 15, 52, 104},   {100, 70, 20, 83, 134},
  };
  constexpr int kTolerance = 4;
  for (const Pixel& p : samples) {
    const uint8_t* rgb = &picture.rgb[(static_cast<size_t>(p.y) * 733 + p.x) * 3];
    EXPECT_NEAR(rgb[0], p.r, kTolerance) << "red at " << p.x << "," << p.y;
    EXPECT_NEAR(rgb[1], p.g, kTolerance) << "green at " << p.x << "," << p.y;
    EXPECT_NEAR(rgb[2], p.b, kTolerance) << "blue at " << p.x << "," << p.y;
  }
}

// libjpeg reports a broken stream by a jump back into the decoder; on Windows that
// jump unwinds through libjpeg's frames and must leave a usable, empty picture.
TEST(BannerJpegOnWindows, DamagedDataLeavesThePictureEmpty) {
  std::vector<uint8_t> badHeader(kBannerJpeg, kBannerJpeg + kBannerJpegSize);
  badHeader[3] ^= 0xFF;
  std::vector<uint8_t> junk(400, 0x55);
  for (const std::vector<uint8_t>* data : {&badHeader, &junk}) {
    TJPEGImage jpeg;
    EXPECT_FALSE(jpeg.LoadFromMemory(data->data(), data->size()));
    EXPECT_EQ(jpeg.Picture().width, 0);
    EXPECT_TRUE(jpeg.Picture().rgb.empty());
  }
  // The decoder still works after the failures.
  TJPEGImage again;
  EXPECT_TRUE(again.LoadFromMemory(kBannerJpeg, kBannerJpegSize));
}

}  // namespace
