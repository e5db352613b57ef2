/*
 * Converts dialog units to pixels, with MulDiv doing the rounding. Base units come from a measured
 * font or from a point size and dpi; a horizontal unit is then a quarter of base.x, a vertical one
 * an eighth of base.y.
 */
#include "platform/qt/DialogUnits.h"

#include <QFontMetrics>
#include <cstdint>

namespace platform::qt {

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    std::int64_t numerator = std::int64_t{a} * b;
    std::int64_t denominator = c;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Half the divisor is added away from zero before the truncating division: 7/2 gives (7+1)/2 =
    // 4, and -7/2 gives -4.
    std::int64_t half = denominator / 2;
    return static_cast<int>((numerator >= 0 ? numerator + half : numerator - half) / denominator);
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves the average letter pair, rounding up: 338 pixels give 13, then 7.
    return {(width / 26 + 1) / 2, metrics.height()};
}

DialogBaseUnits WindowsBaseUnits(int pointSize, int dpiY) {
    // Windows' dialog font at 8 pt and 96 dpi: 11 pixels high, base units 6 x 13.
    constexpr int kReferencePixels = 11, kReferenceX = 6, kReferenceY = 13;
    // At 9 pt and 96 dpi this is 12 pixels, giving base units 7 x 14.
    const int pixels = MulDiv(pointSize, dpiY, 72);
    return {MulDiv(pixels, kReferenceX, kReferencePixels), MulDiv(pixels, kReferenceY, kReferencePixels)};
}

int DialogUnitsToPixelsX(int du, DialogBaseUnits base) { return MulDiv(du, base.x, 4); }

int DialogUnitsToPixelsY(int du, DialogBaseUnits base) { return MulDiv(du, base.y, 8); }

QRect DialogRectToPixels(int x, int y, int cx, int cy, DialogBaseUnits base) {
    return {DialogUnitsToPixelsX(x, base), DialogUnitsToPixelsY(y, base), DialogUnitsToPixelsX(cx, base),
            DialogUnitsToPixelsY(cy, base)};
}

}  // namespace platform::qt
