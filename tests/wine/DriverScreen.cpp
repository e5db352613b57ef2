/*
 * Reads what is on the screen through the screen device context, so results are what a user sees,
 * whichever process drew it. ParseColor and ColorName translate between RRGGBB text and COLORREF,
 * and ColorsNear is the comparison that InkOfColor applies to each copied pixel. Each function
 * gets its own GDI objects and releases them before returning, so no state is kept between calls.
 */
#include "DriverScreen.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace driver {

bool ParseColor(const std::string& text, COLORREF& color) {
    if (text == "btnface") {
        color = GetSysColor(COLOR_BTNFACE);
        return true;
    }
    char* end = nullptr;
    unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    if (text.size() != 6 || *end != '\0') return false;
    // COLORREF keeps red in its lowest byte, so the bytes are swapped: "FF8000" parses as
    // 0xFF8000, splits into red FF, green 80, blue 00, and is stored as 0x000080FF.
    color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

std::string ColorName(COLORREF color) {
    char name[8];
    std::snprintf(name, sizeof name, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    return name;
}

bool ColorsNear(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

COLORREF ScreenPixel(POINT point) {
    HDC screen = GetDC(nullptr);
    COLORREF pixel = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

RECT ScreenRect(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return rect;
}

// The rectangle is copied from the screen into 32-bit pixels (blue, green, red, unused).
InkSpan InkOfColor(const RECT& screenRect, COLORREF color, int tolerance) {
    int width = screenRect.right - screenRect.left, height = screenRect.bottom - screenRect.top;
    InkSpan span;
    if (width <= 0 || height <= 0) return span;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row 0 is the top row. At 32 bits per pixel
    // rows have no padding, which is why pixel (x, y) lies at 4 * (y * width + x).
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, screenRect.left, screenRect.top, SRCCOPY);
    // GDI may batch drawing calls; the copy must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = pixels + 4 * static_cast<std::size_t>(y * width + x);
            if (!ColorsNear(RGB(p[2], p[1], p[0]), color, tolerance)) continue;
            // The count doubles as the "nothing found yet" test, since first starts at 0 and would
            // never be lowered. Matches at columns 5, 3 and 9 give first 3, end 10, pixels 3.
            if (span.pixels++ == 0 || x < span.first) span.first = x;
            if (x + 1 > span.end) span.end = x + 1;
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return span;
}

SIZE TextExtent(const std::string& text, const char* face, int points, int weight) {
    HDC screen = GetDC(nullptr);
    LOGFONTA description{};
    // A negative height asks for the character height without internal leading: 9 points at 96
    // dots per inch gives -12.
    description.lfHeight = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    description.lfWeight = weight;
    std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ old = SelectObject(screen, font);
    RECT extent{};
    // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an ampersand as an ordinary
    // character.
    DrawTextA(screen, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_NOPREFIX);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

}  // namespace driver
