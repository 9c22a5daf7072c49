#include "codecs/decodesupport.h"

#include "codecs/flatten.h"
#include "platform/imagebuffer.h"
#include "platform/picture.h"

#include <utility>

namespace codecs {

bool pictureSizeWithinCap(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= platform::kMaxPictureSide &&
           height <= platform::kMaxPictureSide && width * height <= platform::kMaxPicturePixels;
}

QImage decodeFailure(QString* error, const QString& reason) {
    if (error)
        *error = reason;
    return {};
}

QImage newOpaqueImage(qint64 width, qint64 height, QString* error) {
    if (!pictureSizeWithinCap(width, height))
        return decodeFailure(error, QStringLiteral("picture too large"));
    // Huge pages: faulting in a big picture 4 KB at a time costs more than decoding it.
    QImage image = platform::newImageBuffer(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return decodeFailure(error, QStringLiteral("not enough memory for the picture"));
    // White, as a new picture is: rows a cut-off file never reaches must not show earlier memory.
    image.fill(0xffffffffu);
    return image;
}

QImage toOpaqueRgb32(QImage image) {
    if (image.isNull() || image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return platform::convertedImageBuffer(image, QImage::Format_RGB32);
    QImage result = image.format() == QImage::Format_ARGB32
                        ? std::move(image)
                        : platform::convertedImageBuffer(image, QImage::Format_ARGB32);
    if (!result.isNull())
        flattenOverWhite(result);
    return result;
}

} // namespace codecs
