#pragma once
// Dialog units to pixels, the way Windows maps a dialog template for its font.
#include <QRect>

class QFont;

namespace platform::qt {

// a * b / c rounded half away from zero without overflow; -1 when c is 0.
int MulDiv(int a, int b, int c);

struct DialogBaseUnits {
    int x = 0;  // average character width of the dialog font
    int y = 0;  // height of the dialog font
};

// Average width of "A".."Z" + "a".."z" rounded, and the font's height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// The base units of a Windows dialog whose template asks for this point size: its dialog font
// measures 6 x 13 pixels at 8 pt and 96 dots per inch, and grows with its pixel size. Laid out
// from them, a window has about the Win32 window's size at the same dots per inch, whatever
// face stands in for the font here.
DialogBaseUnits WindowsBaseUnits(int pointSize, int dpiY);

int DialogUnitsToPixelsX(int du, DialogBaseUnits base);
int DialogUnitsToPixelsY(int du, DialogBaseUnits base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, DialogBaseUnits base);

}  // namespace platform::qt
