#pragma once
// What the program's windows show on the screen, read from outside: pixels, ink of a colour,
// and the width that text takes in a font described as the program describes its fonts.
#include <string>

#include "DriverWindows.h"

namespace driver {

// "btnface" (the system's button-face colour) or six hex digits RRGGBB; false when neither.
bool ParseColor(const std::string& text, COLORREF& color);
std::string ColorName(COLORREF color);
bool ColorsNear(COLORREF a, COLORREF b, int tolerance);

COLORREF ScreenPixel(POINT point);
// The control's rectangle on the screen.
RECT ScreenRect(HWND control);

// The columns of the rectangle's pixels that come within `tolerance` of `color`: the first
// and one past the last; first == end when there are none.
struct InkSpan {
    int first = 0;
    int end = 0;
    int pixels = 0;
};
InkSpan InkOfColor(const RECT& screenRect, COLORREF color, int tolerance);

// The size in pixels of `text` in a font of this face, size and weight at the screen's dots per
// inch: its widest line, and its lines' height.
SIZE TextExtent(const std::string& text, const char* face, int points, int weight);

}  // namespace driver
