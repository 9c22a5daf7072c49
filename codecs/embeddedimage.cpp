#include "codecs/embeddedimage.h"

#include "codecs/bytereader.h"
#include "codecs/decodesupport.h"
#include "platform/qtimagereading.h"

#include <QBuffer>
#include <QImageReader>

#include <utility>

namespace codecs {
namespace {

// Qt refuses to allocate images past its own limit (128 MB by default), which is lower than what
// the picture size cap allows. For one read, raise it just enough for the picture at hand, and
// put it back afterwards. Decoding happens on the user-interface thread only, so nothing else
// sees the raised value.
class AllocationLimitScope {
public:
    explicit AllocationLimitScope(QSize size) : previous_(QImageReader::allocationLimit()) {
        if (previous_ == 0 || !size.isValid())
            return;
        // Eight bytes a pixel covers the widest format Qt decodes into (16 bits per channel).
        const qint64 neededMb = qint64(size.width()) * size.height() * 8 / (1024 * 1024) + 1;
        if (neededMb > previous_) {
            QImageReader::setAllocationLimit(int(neededMb));
            raised_ = true;
        }
    }
    ~AllocationLimitScope() {
        if (raised_)
            QImageReader::setAllocationLimit(previous_);
    }
    AllocationLimitScope(const AllocationLimitScope&) = delete;
    AllocationLimitScope& operator=(const AllocationLimitScope&) = delete;

private:
    int previous_;
    bool raised_ = false;
};

// libpng allocates the length a chunk declares before it reads the chunk, so a few bytes claiming a
// 2 GB text chunk cost 2 GB. Every chunk up to the end marker must fit in the data.
bool pngChunksFit(QByteArrayView png) {
    ByteReader r(png);
    r.skip(8); // signature
    while (r.ok() && !r.atEnd()) {
        const quint32 length = r.u32be();
        const QByteArrayView type = r.bytes(4);
        r.skip(quint64(length) + 4); // data and CRC
        if (type == QByteArrayView("IEND"))
            break;
    }
    return r.ok();
}

} // namespace

QImage readEmbeddedImage(QByteArrayView data, const char* format, QString* error) {
    const QString what = QStringLiteral("embedded %1 picture").arg(QLatin1StringView(format));
    if (qstrcmp(format, "png") == 0 && !pngChunksFit(data))
        return decodeFailure(error, QStringLiteral("broken %1: a chunk runs past its end").arg(what));
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);

    const QSize size = reader.size();
    if (size.isValid() && !pictureSizeWithinCap(size.width(), size.height()))
        return decodeFailure(error, QStringLiteral("picture too large"));
    QImage image;
    {
        const AllocationLimitScope scope(size);
        if (!platform::readImageLeavingGapsWhite(reader, data, &image))
            return decodeFailure(error, QStringLiteral("broken %1").arg(what));
    }
    if (!pictureSizeWithinCap(image.width(), image.height()))
        return decodeFailure(error, QStringLiteral("picture too large"));
    QImage opaque = toOpaqueRgb32(std::move(image));
    if (opaque.isNull())
        return decodeFailure(error, QStringLiteral("not enough memory for the picture"));
    return opaque;
}

} // namespace codecs
