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

int DialogUnitsToPixelsX(int du, DialogBaseUnits base);
int DialogUnitsToPixelsY(int du, DialogBaseUnits base);
QRect DialogRectToPixels(int x, int y, int cx, int cy, DialogBaseUnits base);

}  // namespace platform::qt
