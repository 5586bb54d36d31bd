// TJPEGImage in the Windows build: decodes a JPEG file held in memory with Windows' own
// image codec (the Windows Imaging Component, windowscodecs.dll, which COM loads from
// the system folder), into 24-bit RGB rows, top-down.
//
// The steps: COM initialised for this thread (released again afterwards when this call
// initialised it); the imaging factory; a stream over the caller's bytes; the JPEG
// decoder on that stream; its first frame through a format converter to 24-bit BGR;
// CopyPixels into the model's buffer, then BGR turned into the model's RGB order. Any
// failing step leaves the picture empty.
#include "platform/vcl/vcl.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>


namespace {

// The COM objects of one decode, released in reverse order of creation.
struct WicDecode {
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;

  ~WicDecode() {
    if (converter) converter->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    if (stream) stream->Release();
    if (factory) factory->Release();
  }
};

// Decodes data into picture; false when any step fails (picture then untouched).
bool DecodeWithWic(const uint8_t* data, size_t size, TPictureModel* picture) {
  if (size > MAXDWORD) return false;
  WicDecode wic;
  UINT width = 0, height = 0;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IWICImagingFactory, reinterpret_cast<void**>(&wic.factory))) ||
      FAILED(wic.factory->CreateStream(&wic.stream)) ||
      // WIC only reads through the stream; the cast is its API's.
      FAILED(wic.stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
      FAILED(wic.factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, &wic.decoder)) ||
      FAILED(wic.decoder->Initialize(wic.stream, WICDecodeMetadataCacheOnDemand)) ||
      FAILED(wic.decoder->GetFrame(0, &wic.frame)) ||
      FAILED(wic.factory->CreateFormatConverter(&wic.converter)) ||
      FAILED(wic.converter->Initialize(wic.frame, GUID_WICPixelFormat24bppBGR,
                                       WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom)) ||
      FAILED(wic.converter->GetSize(&width, &height)))
    return false;
  if (width == 0 || height == 0 || width > static_cast<UINT>(kMaxPictureSide) ||
      height > static_cast<UINT>(kMaxPictureSide))
    return false;

  const UINT stride = width * 3;
  VclBytes pixels;
  pixels.assign(static_cast<size_t>(stride) * height, 0);
  if (FAILED(wic.converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.size()),
                                       pixels.data())))
    return false;
  uint8_t* bgr = pixels.data();
  for (size_t i = 0; i < pixels.size(); i += 3) {
    const uint8_t blue = bgr[i];
    bgr[i] = bgr[i + 2];
    bgr[i + 2] = blue;
  }
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->rgb = static_cast<VclBytes&&>(pixels);
  return true;
}

}  // namespace

bool TJPEGImage::LoadFromMemory(const uint8_t* data, size_t size) {
  picture_ = TPictureModel{};
  if (!data || size == 0) return false;
  // S_FALSE: COM was initialised on this thread already; it is released either way.
  // RPC_E_CHANGED_MODE: initialised in the other mode, usable as it is, not ours to
  // release.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return false;
  const bool decoded = DecodeWithWic(data, size, &picture_);
  if (SUCCEEDED(com)) CoUninitialize();
  return decoded;
}
