// TJPEGImage in the host build: decodes a JPEG file held in memory with libjpeg into
// 24-bit RGB rows, top-down. (The Windows build decodes with the system's own codec,
// jpeg_image_win32.cpp.)
//
// libjpeg reports a fatal error through error_exit, which by default ends the process;
// here it jumps back to the decode function instead, so damaged data only leaves the
// picture empty. Between setjmp and longjmp the decode function holds nothing that
// needs a destructor: the pixels go into a malloc'd buffer, freed on the error path.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "platform/vcl/vcl.h"

namespace {

struct JumpingErrorManager {
  jpeg_error_mgr base;   // first, so libjpeg's pointer to it is ours too
  jmp_buf resume;
};

void JumpOnError(j_common_ptr info) {
  JumpingErrorManager* errors = reinterpret_cast<JumpingErrorManager*>(info->err);
  longjmp(errors->resume, 1);
}

void StayQuiet(j_common_ptr, int) {}

struct DecodedPixels {
  int width;
  int height;
  unsigned char* rgb;    // malloc'd, width * 3 * height bytes
};

// 0 on success (pixels filled in), -1 when the data cannot be decoded.
int DecodeJpeg(const uint8_t* data, size_t size, DecodedPixels* out) {
  jpeg_decompress_struct info;
  JumpingErrorManager errors;
  // volatile: read after a longjmp back into this frame.
  unsigned char* volatile rgb = nullptr;

  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JumpOnError;
  errors.base.emit_message = StayQuiet;
  if (setjmp(errors.resume)) {
    jpeg_destroy_decompress(&info);
    free(rgb);
    return -1;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) longjmp(errors.resume, 1);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || info.output_width > static_cast<unsigned>(kMaxPictureSide) ||
      info.output_height > static_cast<unsigned>(kMaxPictureSide))
    longjmp(errors.resume, 1);

  const size_t stride = static_cast<size_t>(info.output_width) * 3;
  rgb = static_cast<unsigned char*>(malloc(stride * info.output_height));
  if (!rgb) longjmp(errors.resume, 1);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);

  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->rgb = rgb;
  jpeg_destroy_decompress(&info);
  return 0;
}

}  // namespace

bool TJPEGImage::LoadFromMemory(const uint8_t* data, size_t size) {
  picture_ = TPictureModel{};
  if (!data || size == 0) return false;
  DecodedPixels pixels{};
  if (DecodeJpeg(data, size, &pixels) != 0) return false;
  picture_.width = pixels.width;
  picture_.height = pixels.height;
  picture_.rgb.assign(pixels.rgb, pixels.rgb + static_cast<size_t>(pixels.width) * 3 * pixels.height);
  free(pixels.rgb);
  return true;
}
