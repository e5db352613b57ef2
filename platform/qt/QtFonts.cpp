/*
 * Turns point sizes into pixel-sized fonts for a given screen resolution, and shrinks the dialog
 * font until it fits the layout's base units.
 */
#include "platform/qt/QtFonts.h"

#include <QString>

#include "platform/qt/DialogUnits.h"

namespace platform::qt {

// A point is 1/72 inch: 9 points at 96 dots per inch give 12 pixels.
int PointsToPixels(int pointSize, int dpiY) { return MulDiv(pointSize, dpiY, 72); }

QFont SansFont(std::string_view face, int pixelSize) {
    QFont font(QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size())));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont DialogFont(std::string_view face, int pointSize, int dpiY, DialogBaseUnits base) {
    constexpr int kSmallestPixels = 6;
    QFont font = SansFont(face, PointsToPixels(pointSize, dpiY));
    // Each pass measures the current size before going one pixel down. The 6-pixel floor is
    // accepted even if it is still too large.
    for (int pixels = font.pixelSize() - 1; pixels >= kSmallestPixels; --pixels) {
        const DialogBaseUnits units = BaseUnitsOf(font);
        if (units.x <= base.x && units.y <= base.y) break;
        font.setPixelSize(pixels);
    }
    return font;
}

QFont BoldLookFont(int dpiY) {
    QFont font = SansFont("Microsoft Sans Serif", MulDiv(90, dpiY, 720));
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace platform::qt
