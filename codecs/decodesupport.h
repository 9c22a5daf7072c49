#pragma once

#include <QImage>
#include <QString>

#include <algorithm>

namespace codecs {

// Whether a decoded picture of this size stays within the picture size cap.
bool pictureSizeWithinCap(qint64 width, qint64 height);

// Sets *error (when asked for) and returns a null image, so a reader can `return decodeFailure(...)`.
QImage decodeFailure(QString* error, const QString& reason);

// A new opaque QImage::Format_RGB32 image, or a null one (with *error set) when the size is past the
// cap or memory runs out. The pixels are white.
QImage newOpaqueImage(qint64 width, qint64 height, QString* error);

// The image as opaque QImage::Format_RGB32; partly transparent pixels are composited over white.
QImage toOpaqueRgb32(QImage image);

// A colour with straight (not premultiplied) alpha, composited over white.
inline QRgb overWhite(QRgb color, uint alpha) {
    const uint white = (255 - alpha) * 255 + 127; // with the rounding
    return 0xff000000u | (((qRed(color) * alpha + white) / 255) << 16) |
           (((qGreen(color) * alpha + white) / 255) << 8) | ((qBlue(color) * alpha + white) / 255);
}

// A colour premultiplied by the alpha in its top byte, composited over white: the white that shows
// through is added. A broken file may hold colour past its alpha, hence the clamp.
inline QRgb premultipliedOverWhite(QRgb color) {
    const uint white = 255 - uint(qAlpha(color));
    return 0xff000000u | (std::min(uint(qRed(color)) + white, 255u) << 16) |
           (std::min(uint(qGreen(color)) + white, 255u) << 8) | std::min(uint(qBlue(color)) + white, 255u);
}

} // namespace codecs
