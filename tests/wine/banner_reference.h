// The banner as the host build's libjpeg decodes it (generated at build time by
// tests/wine/reference/make_banner_reference.cpp): 24-bit RGB rows, top-down.
#pragma once
#include <cstdint>

extern const int kBannerReferenceWidth;
extern const int kBannerReferenceHeight;
extern const uint8_t kBannerReferenceRgb[];
