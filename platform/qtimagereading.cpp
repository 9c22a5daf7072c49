#include "platform/qtimagereading.h"

#include "platform/bmprows.h"
#include "platform/gifrows.h"
#include "platform/imagebuffer.h"
#include "platform/jpegrows.h"
#include "platform/picture.h"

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

constexpr int kUnwrittenIndex = 255;

// A damaged header can leave a reader telling a format number that is none of Qt's.
QImage::Format reportedFormat(const QImageReader& reader) {
    const int value = int(reader.imageFormat());
    return value > QImage::Format_Invalid && value < QImage::NImageFormats ? QImage::Format(value)
                                                                           : QImage::Format_Invalid;
}

bool read(QImageReader& reader, QImage* image) {
    const QSize size = reader.size();
    const QImage::Format format = reportedFormat(reader);
    if (format == QImage::Format_Indexed8 && size.isValid()) {
        // No palette index is sure to be white, but the last one lies past the palette of all
        // but the fullest: pixels the reader never writes keep it (a run-length BMP cut off, or
        // skipping pixels), and once the reader has set its palette that index is made white.
        *image = newImageBuffer(size.width(), size.height(), format);
        image->fill(uint(kUnwrittenIndex));
        if (!reader.read(image))
            return false;
        if (image->format() == QImage::Format_Indexed8 && image->colorCount() <= kUnwrittenIndex) {
            QList<QRgb> table = image->colorTable();
            table.resize(kUnwrittenIndex, qRgb(0, 0, 0)); // what an index past the palette shows
            table.append(0xffffffffu);
            image->setColorTable(table);
        }
        return true;
    }
    // A reader that does not tell its format or size beforehand allocates its own image, and Qt's
    // one-bit readers clear theirs to index 0 themselves.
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
    // A reader that could not tell the size beforehand may have read a picture past the cap: the
    // caller refuses it, so it is not made any larger here.
    if (!pictureSizeAllowed(image->width(), image->height()))
        return !image->isNull();
    *image = withMissingPixelsWhite(std::move(*image), pixelsMissing(format, data));
    return !image->isNull();
}

} // namespace platform
