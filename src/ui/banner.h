// The main window's banner: a 733 x 189 colour JPEG (banner.jpg beside this file,
// drawn by scripts/make-banner.sh), embedded at build time by cmake/embed-file.cmake.
#pragma once
#include <cstddef>
#include <cstdint>

extern const uint8_t kBannerJpeg[];
extern const size_t kBannerJpegSize;
