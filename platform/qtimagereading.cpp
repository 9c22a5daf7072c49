#include "platform/qtimagereading.h"

#include "platform/bmprows.h"
#include "platform/gifrows.h"
#include "platform/imagebuffer.h"
#include "platform/jpegrows.h"

#include <QImageReader>

namespace platform {

namespace {

// Where a reader of the format stops short of the picture's end, it leaves the rest as it was, to
// palette index 0, black or clear (GIF), or flat grey (JPEG).
MissingPixels pixelsMissing(const QByteArray& format, QByteArrayView data) {
    if (format == "bmp")
        return bmpRowsMissing(data);
    if (format == "gif")
        return gifPixelsMissing(data);
    if (format == "jpeg" || format == "jpg")
        return jpegRowsMissing(data);
    return {};
}

bool read(QImageReader& reader, QImage* image) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    // A palette picture has no index sure to be white (Qt's readers clear those to index 0
    // themselves), and a reader that does not tell its format beforehand allocates its own image.
    if (!size.isValid() || format == QImage::Format_Invalid || format == QImage::Format_Indexed8 ||
        format == QImage::Format_Mono || format == QImage::Format_MonoLSB)
        return reader.read(image);
    *image = newImageBuffer(size.width(), size.height(), format);
    if (!image->isNull())
        image->fill(Qt::white);
    return reader.read(image);
}

} // namespace

bool readImageLeavingGapsWhite(QImageReader& reader, QByteArrayView data, QImage* image) {
    // Asked before reading: once the reader is past the picture it no longer tells.
    const QByteArray format = reader.format();
    if (!read(reader, image))
        return false;
    *image = withMissingPixelsWhite(std::move(*image), pixelsMissing(format, data));
    return !image->isNull();
}

} // namespace platform
