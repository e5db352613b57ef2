#include "platform/qt/QtFonts.h"

#include <QString>

#include "platform/qt/DialogUnits.h"

namespace platform::qt {

int PointsToPixels(int pointSize, int dpiY) { return MulDiv(pointSize, dpiY, 72); }

QFont SansFont(std::string_view face, int pixelSize) {
    QFont font(QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size())));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}

QFont DialogFont(std::string_view face, int pointSize, int dpiY) {
    return SansFont(face, PointsToPixels(pointSize, dpiY));
}

QFont BoldLookFont(int dpiY) {
    QFont font = SansFont("Microsoft Sans Serif", MulDiv(90, dpiY, 720));
    font.setWeight(QFont::Bold);
    return font;
}

}  // namespace platform::qt
