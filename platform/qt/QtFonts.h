#pragma once
// Fonts of the dialogs: the dialog font of a layout and the bold face of the coloured lines.
#include <QFont>
#include <string_view>

#include "platform/qt/DialogUnits.h"

namespace platform::qt {

// Character height in pixels of a point size, as Windows asks for a font (negative height).
int PointsToPixels(int pointSize, int dpiY);

// The nearest available sans face when the named face is missing.
QFont SansFont(std::string_view face, int pixelSize);

// The layout's face at its point size, made smaller where the face that stands in for it is
// wider or taller than the base units the window is laid out in, so its texts fit their controls.
QFont DialogFont(std::string_view face, int pointSize, int dpiY, DialogBaseUnits base);
// "Microsoft Sans Serif" 9 pt bold: 90 tenths of a point at the screen's dots per inch.
QFont BoldLookFont(int dpiY);

}  // namespace platform::qt
