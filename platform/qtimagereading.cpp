#include "platform/qtimagereading.h"

#include "platform/gifrows.h"
#include "platform/imagebuffer.h"
#include "platform/jpegrows.h"
#include "platform/picture.h"

#include <QImageReader>

#include <optional>

namespace platform {

namespace {

// Where a reader of the format stops short of the picture's end, it leaves the rest as it was,
// black or clear (GIF), or flat grey (JPEG).
MissingPixels pixelsMissing(const QByteArray& format, QByteArrayView data,
                            const std::optional<GifFrame>& frame) {
    if (frame)
        return {frame->area, frame->present, frame->order};
    if (format == "jpeg" || format == "jpg")
        return jpegRowsMissing(data);
    return {};
}

// A damaged header can leave a reader telling a format number that is none of Qt's.
QImage::Format reportedFormat(const QImageReader& reader) {
    const int value = int(reader.imageFormat());
    return value > QImage::Format_Invalid && value < QImage::NImageFormats ? QImage::Format(value)
                                                                           : QImage::Format_Invalid;
}

bool read(QImageReader& reader, QImage* image) {
    const QSize size = reader.size();
    const QImage::Format format = reportedFormat(reader);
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
    std::optional<GifFrame> frame;
    if (format == "gif") {
        // Qt's reader shows a screen of its background colour for a file whose first picture
        // holds no pixels (or that has none), however large the screen claims to be.
        frame = gifFirstFrame(data);
        if (!frame || frame->present <= 0)
            return false;
    }
    if (!read(reader, image))
        return false;
    // A reader that could not tell the size beforehand may have read a picture past the cap: the
    // caller refuses it, so it is not made any larger here.
    if (!pictureSizeAllowed(image->width(), image->height()))
        return !image->isNull();
    *image = withMissingPixelsWhite(std::move(*image), pixelsMissing(format, data, frame));
    // The screen a GIF's first picture does not cover shows white, as every other missing pixel.
    if (frame)
        *image = withWhiteOutside(std::move(*image), frame->area);
    return !image->isNull();
}

} // namespace platform
