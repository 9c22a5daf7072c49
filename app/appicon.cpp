/*
 * Turns a picture and its optional grey mask into an ARGB image, with alpha taken from the
 * inverted mask level, and wraps that image as a window icon.
 */
#include "app/appicon.h"

#include <QPixmap>

QImage imageWithTransparency(const platform::Picture& picture) {
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const platform::Picture* mask = picture.existingMask();
    // A mask whose size differs from the picture's is ignored, and the image stays opaque.
    if (!mask || mask->width() != image.width() || mask->height() != image.height())
        return image;
    const QImage& grey = mask->image(); // 0 opaque, 255 transparent
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* levels = grey.constScanLine(y);
        // Alpha is 255 minus the grey level, so level 0 gives 255, 255 gives 0, and 64 gives 191.
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), 255 - levels[x]);
    }
    return image;
}

QIcon appIcon(const platform::PicturePtr& picture) {
    if (!picture)
        return {};
    return QIcon(QPixmap::fromImage(imageWithTransparency(*picture)));
}
