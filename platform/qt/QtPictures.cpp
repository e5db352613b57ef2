#include "platform/qt/QtPictures.h"

#include <QString>

// The program compiles its pictures in under :/pictures/, with the numbers of the Windows
// resources: the icon as icon/<id>.ico, bitmaps as bitmap/<id>.bmp.
namespace platform::qt {

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/pictures/icon/128.ico"));
}

Picture LoadBitmapResource(int resourceId) {
    QImage image(QStringLiteral(":/pictures/bitmap/%1.bmp").arg(resourceId));
    if (image.isNull()) return {};
    image = image.convertToFormat(QImage::Format_RGB888);
    Picture picture(image.width(), image.height(), Color{});
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) picture.At(x, y) = {line[3 * x], line[3 * x + 1], line[3 * x + 2]};
    }
    return picture;
}

QImage ToImage(const Picture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    for (int y = 0; y < picture.height; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < picture.width; ++x) {
            const Color& pixel = picture.At(x, y);
            line[3 * x] = pixel.r;
            line[3 * x + 1] = pixel.g;
            line[3 * x + 2] = pixel.b;
        }
    }
    return image;
}

}  // namespace platform::qt
