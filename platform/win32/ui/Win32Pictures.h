#pragma once
// Pictures of the program's resources as the portable painting code takes them: bitmaps read
// into 24-bit pixels, and pixels drawn back into a drawing context.
#include "platform/Paint.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

// The application's icon (icon 128) at the system's large icon size.
HICON ApplicationIcon();

// Bitmap resource `resourceId` of the program as 24-bit pixels; empty when it cannot be loaded.
Picture LoadBitmapPicture(HDC dc, int resourceId);

// Copies the whole picture into `target` of `dc`, stretched with halftone smoothing.
void StretchPicture(HDC dc, const Picture& picture, const Rect& target);

}  // namespace platform::win32
