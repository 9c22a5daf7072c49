/*
 * Saves a Picture as PNG, TIFF or JPEG. Each path first turns the picture into a QImage, and a
 * null image or a failed encode gives false. The PNG bytes are built whole in memory and handed
 * over at once, while TIFF and JPEG are encoded straight into the device that writeFileAtomically
 * supplies.
 */
#include "platform/atomicfile.h"
#include "platform/pictureops.h"
#include "platform/pngwriter.h"
#include "platform/tiffwriter.h"

#include <QFile>
#include <QImageWriter>

#include <algorithm>

namespace platform {

namespace {

// Qt's encoders do not all report a device that refused their bytes (the JPEG writer does not):
// writeFileAtomically notices the refusal itself.
bool writeWithQt(const Picture& picture, const QString& path, const char* format, int quality = -1) {
    const QImage image = picture.toImage();
    if (image.isNull())
        return false;
    return writeFileAtomically(path, [&](QIODevice& device) {
        QImageWriter writer(&device, format);
        if (quality >= 0)
            writer.setQuality(quality);
        return writer.write(image);
    });
}

} // namespace

bool savePng(const Picture& picture, const QString& path, double gamma) {
    const QByteArray encoded = png::encode(picture.toImage(), gamma);
    return !encoded.isEmpty() && writeBytesAtomically(path, encoded);
}

bool saveTiff(const Picture& picture, const QString& path) {
    const QImage image = picture.toImage();
    return !image.isNull() &&
           writeFileAtomically(path, [&](QIODevice& device) { return tiff::write(image, device); });
}

bool saveJpeg(const Picture& picture, const QString& path, int quality) {
    // Clamping means a quality is always set: 120 becomes 100 and -5 becomes 0, rather than the
    // encoder default that -1 selects.
    return writeWithQt(picture, path, "jpeg", std::clamp(quality, 0, 100));
}

} // namespace platform
