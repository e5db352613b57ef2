#pragma once
// The program's pictures, compiled into it as Qt resources under the numbers that the Windows
// resources give them (platform/qt/CMakeLists.txt): icon 128 and bitmap 139.
#include <QIcon>
#include <QImage>

#include "platform/Paint.h"

namespace platform::qt {

// The application's icon (icon 128) with its 32 x 32 and 16 x 16 images.
QIcon ApplicationIcon();

// Bitmap `resourceId` as 24-bit pixels; empty when the program has no such bitmap.
Picture LoadBitmapResource(int resourceId);

QImage ToImage(const Picture& picture);

}  // namespace platform::qt
