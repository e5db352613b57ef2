#include "platform/qt/QtPictures.h"

#include <QString>

// The pictures live in a static library: nothing would pull them into the program by itself.
static int RegisterPictureResources() {
    Q_INIT_RESOURCE(pictures);
    return 0;
}

static void LoadPictureResources() { [[maybe_unused]] static const int registered = RegisterPictureResources(); }

namespace platform::qt {

QIcon ApplicationIcon() {
    LoadPictureResources();
    return QIcon(QStringLiteral(":/zelt/icon/128.ico"));
}

Picture LoadBitmapResource(int resourceId) {
    LoadPictureResources();
    QImage image(QStringLiteral(":/zelt/bitmap/%1.bmp").arg(resourceId));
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
