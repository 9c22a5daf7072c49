/*
 * Reads and writes single pixels of a picture's image. RGB pictures hold a QRgb per pixel, and
 * other kinds hold one byte that shownColor and storedValue translate.
 */
#include "platform/rgbsurface.h"

#include "platform/picture.h"

#include <utility>

namespace platform {

Color RGBSurface::pixel(int x, int y) const {
    const QImage& image = std::as_const(target_).image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return RGB(255, 255, 255);
    const uchar* line = image.constScanLine(y);
    if (target_.kind() == pixels::Kind::Rgb)
        return Color::fromRgb(reinterpret_cast<const QRgb*>(line)[x]);
    return pixels::shownColor(target_.kind(), line[x]);
}

void RGBSurface::setPixel(int x, int y, Color color) {
    QImage& image = target_.image();
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    const quint32 value = pixels::storedValue(target_.kind(), color);
    uchar* line = image.scanLine(y);
    // Byte kinds keep only the low byte of the stored value.
    if (target_.kind() == pixels::Kind::Rgb)
        reinterpret_cast<QRgb*>(line)[x] = value;
    else
        line[x] = uchar(value);
}

} // namespace platform
