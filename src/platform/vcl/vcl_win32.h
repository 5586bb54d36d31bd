// What the win32 backend's files share: the records kept behind a form's and a
// control's backendData. Only the win32 backend includes this header.
#pragma once
// The toolkit's names first: windows.h defines macros (AddForm among them) that would
// otherwise rename them.
#include "platform/vcl/vcl.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Behind TForm::backendData.
struct Win32Form {
  HWND window = nullptr;
};

// Behind TControl::backendData.
struct Win32Control {
  HWND window = nullptr;         // the real control (none for an image, which the form paints)
  HFONT font = nullptr;
  BITMAPINFO pictureInfo{};      // image only: the picture as a top-down 24-bit DIB
  VclBytes pictureBits;
};

// The real window of a form; null before it is made and after it is destroyed.
HWND Win32FormWindow(const TForm* form);
