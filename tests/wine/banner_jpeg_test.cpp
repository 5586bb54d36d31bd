// The banner picture decoded in the Windows build by the system's image codec (WIC),
// compared with the host build's libjpeg decode of the same bytes, and its refusal of
// data that is not a JPEG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "banner_reference.h"
#include "platform/vcl/vcl.h"
#include "ui/banner.h"

namespace {

// Two correct JPEG decoders differ where the picture has sharp edges (each may use its
// own inverse DCT and chroma upsampling): libjpeg's own variants (fast or floating-point
// DCT, with or without its smooth chroma upsampling) differ from its default decode of
// the banner by up to 103 per channel at single pixels and by at most 2.6 on average.
// Swapped colours, a wrong stride or a broken decode show as mean differences of tens.
constexpr int kMaxChannelDifference = 112;
constexpr double kMaxMeanChannelDifference = 4.0;

TEST(BannerJpegOnWindows, DecodesLikeLibjpegWithinTheToleranceOfRealDecoders) {
  TJPEGImage jpeg;
  ASSERT_TRUE(jpeg.LoadFromMemory(kBannerJpeg, kBannerJpegSize));
  const TPictureModel& picture = jpeg.Picture();
  ASSERT_EQ(picture.width, kBannerReferenceWidth);
  ASSERT_EQ(picture.height, kBannerReferenceHeight);
  const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
  ASSERT_EQ(picture.rgb.size(), pixels * 3);

  static const char* const kChannel[] = {"red", "green", "blue"};
  for (int channel = 0; channel < 3; ++channel) {
    int worst = 0;
    size_t worstAt = 0;
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i) {
      const int difference = std::abs(picture.rgb[i * 3 + channel] - kBannerReferenceRgb[i * 3 + channel]);
      sum += difference;
      if (difference > worst) worst = difference, worstAt = i;
    }
    const double mean = sum / pixels;
    EXPECT_LE(worst, kMaxChannelDifference)
        << kChannel[channel] << ": largest difference at x=" << worstAt % picture.width
        << " y=" << worstAt / picture.width << " (mean " << mean << ")";
    EXPECT_LE(mean, kMaxMeanChannelDifference)
        << kChannel[channel] << ": mean difference (largest " << worst << ")";
  }
}

// Data that is not a JPEG leaves an empty picture, and the codec still works after it.
TEST(BannerJpegOnWindows, DamagedDataLeavesThePictureEmpty) {
  std::vector<uint8_t> badHeader(kBannerJpeg, kBannerJpeg + kBannerJpegSize);
  badHeader[3] ^= 0xFF;
  std::vector<uint8_t> junk(400, 0x55);
  std::vector<uint8_t> nothing;
  for (const std::vector<uint8_t>* data : {&badHeader, &junk, &nothing}) {
    TJPEGImage jpeg;
    EXPECT_FALSE(jpeg.LoadFromMemory(data->data(), data->size())) << data->size() << " bytes";
    EXPECT_EQ(jpeg.Picture().width, 0);
    EXPECT_TRUE(jpeg.Picture().rgb.empty());
  }
  // The decoder still works after the failures.
  TJPEGImage again;
  EXPECT_TRUE(again.LoadFromMemory(kBannerJpeg, kBannerJpegSize));
}

}  // namespace
