/*
 * Moves pictures between GDI bitmaps and the portable pixel type, using one layout in both
 * directions: 24 bits a pixel, top row first, rows padded. Loading has GDI convert a bitmap
 * resource to that layout and then copies the pixels out. Drawing copies them into a temporary
 * bitmap and stretches it onto the target. The GDI objects made on the way are released before the
 * functions return.
 */
#include "platform/win32/ui/Win32Pictures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/ui/DialogTemplateBuilder.h"

namespace platform::win32 {

namespace {

// Rows of 24-bit device-independent pixels are padded to whole DWORDs.
int RowBytes(int width) { return (width * 3 + 3) & ~3; }

// A top-down 24-bit layout of the picture's size.
BITMAPINFO TopDownInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first. With a positive one GDI would use bottom-up
    // rows and the pictures would be upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Device-independent pixels are stored blue, green, red.
void ReadPixels(Picture& picture, const std::uint8_t* bits) {
    for (int y = 0; y < picture.height; ++y) {
        // Steps by the padded row size: at width 5 the 15 bytes of pixels take 16, so row 2 starts
        // at byte 32.
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * RowBytes(picture.width);
        for (int x = 0; x < picture.width; ++x) picture.At(x, y) = {row[3 * x + 2], row[3 * x + 1], row[3 * x]};
    }
}

// The reverse of ReadPixels; both must keep the same byte order and padding.
void WritePixels(const Picture& picture, std::uint8_t* bits) {
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * RowBytes(picture.width);
        for (int x = 0; x < picture.width; ++x) {
            const Color& pixel = picture.At(x, y);
            row[3 * x] = pixel.b;
            row[3 * x + 1] = pixel.g;
            row[3 * x + 2] = pixel.r;
        }
    }
}

}  // namespace

// LoadIconW returns a shared icon, which callers must not destroy.
HICON ApplicationIcon() { return LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kApplicationIconId)); }

Picture LoadBitmapPicture(HDC dc, int resourceId) {
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bitmap == nullptr) return {};
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    Picture picture(size.bmWidth, size.bmHeight, Color{});
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(RowBytes(size.bmWidth) * size.bmHeight));
    BITMAPINFO info = TopDownInfo(size.bmWidth, size.bmHeight);
    // GetDIBits converts whatever colour depth the resource has to the 24 bits described by info.
    int rows = picture.Empty() ? 0
                               : GetDIBits(dc, bitmap, 0, static_cast<UINT>(size.bmHeight), bits.data(), &info,
                                           DIB_RGB_COLORS);
    // Deleted before the result is checked, so that neither return below leaks it.
    DeleteObject(bitmap);
    // A partly copied bitmap counts as not loaded.
    if (rows != size.bmHeight) return {};
    ReadPixels(picture, bits.data());
    return picture;
}

// The pixels go into a bitmap of a memory context, which is copied as a plain source copy;
// halftone stretching wants the brush origin set after the mode.
void StretchPicture(HDC dc, const Picture& picture, const Rect& target) {
    // A negative width or height would make StretchBlt mirror the picture; here such a target
    // draws nothing.
    if (picture.Empty() || target.Width() <= 0 || target.Height() <= 0) return;
    BITMAPINFO info = TopDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) return;
    WritePixels(picture, static_cast<std::uint8_t*>(bits));
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    RealizePalette(dc);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, target.left, target.top, target.Width(), target.Height(), memory, 0, 0, picture.width,
               picture.height, SRCCOPY);
    // The bitmap has to leave the memory context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

}  // namespace platform::win32
