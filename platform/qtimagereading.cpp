#include "platform/qtimagereading.h"

#include "platform/imagebuffer.h"

#include <QImageReader>

namespace platform {

bool readImageLeavingGapsWhite(QImageReader& reader, QImage* image) {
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

} // namespace platform
