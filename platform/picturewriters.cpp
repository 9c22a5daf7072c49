#include "platform/atomicfile.h"
#include "platform/pictureops.h"
#include "platform/pngchunks.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

namespace platform {

namespace {

// Encodes into memory and writes the bytes through a temporary file: Qt's JPEG writer, for one,
// reports success even when the file could not take all of its bytes.
bool writeWithQt(const Picture& picture, const QString& path, const char* format, int quality = -1) {
    const QImage image = picture.toImage();
    if (image.isNull())
        return false;
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, format);
        if (quality >= 0)
            writer.setQuality(quality);
        if (!writer.write(image))
            return false;
    }
    return writeBytesAtomically(path, encoded);
}

} // namespace

bool savePng(const Picture& picture, const QString& path, double gamma) {
    const QImage image = picture.toImage();
    if (image.isNull())
        return false;
    QByteArray encoded;
    {
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image))
            return false;
    }
    // Qt's writer has no gamma setting: the chunk is put in afterwards.
    const QByteArray withGamma = png::withGamma(encoded, gamma);
    if (withGamma.isEmpty())
        return false;
    return writeBytesAtomically(path, withGamma);
}

bool saveTiff(const Picture& picture, const QString& path) {
    return writeWithQt(picture, path, "tiff");
}

bool saveJpeg(const Picture& picture, const QString& path, int quality) {
    return writeWithQt(picture, path, "jpeg", std::clamp(quality, 0, 100));
}

} // namespace platform
