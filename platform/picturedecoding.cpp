#include "platform/picturedecoding.h"

#include "platform/orientation.h"
#include "platform/qtimagereading.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

std::vector<PictureDecoder>& decoders() {
    static std::vector<PictureDecoder> registered;
    return registered;
}

struct PreferredDecoder {
    PictureSignature signature;
    PictureDecoder decode;
};

std::vector<PreferredDecoder>& preferredDecoders() {
    static std::vector<PreferredDecoder> registered;
    return registered;
}

// Only the formats the program declares and reads with nothing of its own are left to Qt: its
// other readers (WBMP, TGA, ICO ...) recognise too much, and a broken file must not turn into a
// picture of noise. BMP is read by our own reader alone.
bool isQtFormat(const QByteArray& format) {
    static const QByteArray accepted[] = {"png", "jpeg", "jpg", "gif", "tiff", "tif"};
    for (const QByteArray& name : accepted)
        if (format == name)
            return true;
    return false;
}

// How a JPEG file says its picture is to be turned for showing (the Orientation value of its EXIF
// data, as Qt's reader reports it): cameras store the pixels as the sensor read them. 1, as
// stored, for every other format and for a JPEG without a meaningful value.
int orientationOf(QImageReader& reader) {
    if (reader.format() != "jpeg" && reader.format() != "jpg")
        return 1;
    // Qt's transformations in the order of their values: none, mirror, flip, half turn, quarter
    // turn clockwise, mirrored and turned, flipped and turned, three quarters.
    static constexpr int orientations[] = {1, 2, 4, 3, 6, 7, 5, 8};
    const int transformation = int(reader.transformation());
    return transformation >= 0 && transformation < 8 ? orientations[transformation] : 1;
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

void initialisePictureSupport() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Four bytes a pixel, plus room for one converted copy while decoding.
        const qint64 megabytes = kMaxPicturePixels * 4 / (1024 * 1024) * 2;
        QImageReader::setAllocationLimit(int(megabytes));
    });
}

void registerPictureDecoder(PictureDecoder decoder) {
    if (decoder)
        decoders().push_back(std::move(decoder));
}

void registerPreferredPictureDecoder(PictureSignature signature, PictureDecoder decoder) {
    if (signature && decoder)
        preferredDecoders().push_back({std::move(signature), std::move(decoder)});
}

PicturePtr decodePicture(QByteArrayView data, QString* error) {
    initialisePictureSupport();
    setError(error, QString());
    if (data.isEmpty()) {
        setError(error, QStringLiteral("the file is empty"));
        return nullptr;
    }
    for (const PreferredDecoder& preferred : preferredDecoders()) {
        if (!preferred.signature(data))
            continue;
        QString message;
        QImage image = preferred.decode(data, &message);
        if (image.isNull()) {
            setError(error, message);
            return nullptr;
        }
        return Picture::fromImage(std::move(image));
    }
    {
        // QBuffer needs a QByteArray; fromRawData wraps the bytes without copying them.
        QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // A JPEG is turned below, after the rows a cut-off file lacks, found as stored, are white.
        reader.setAutoTransform(false);
        if (reader.canRead() && isQtFormat(reader.format())) {
            const QSize size = reader.size();
            if (size.isValid() && !pictureSizeAllowed(size.width(), size.height())) {
                setError(error, QStringLiteral("the picture is too large"));
                return nullptr;
            }
            // Asked before reading: the reader may not tell once past the picture.
            const int orientation = orientationOf(reader);
            QImage image;
            if (!readImageLeavingGapsWhite(reader, data, &image))
                image = QImage();
            if (!image.isNull()) {
                if (!pictureSizeAllowed(image.width(), image.height())) {
                    setError(error, QStringLiteral("the picture is too large"));
                    return nullptr;
                }
                image = orientedImage(std::move(image), orientation);
                if (image.isNull()) {
                    setError(error, QStringLiteral("not enough memory for the picture"));
                    return nullptr;
                }
                return Picture::fromImage(std::move(image));
            }
            setError(error, reader.errorString());
        }
    }
    for (const PictureDecoder& decode : decoders()) {
        QString message;
        QImage image = decode(data, &message);
        if (!image.isNull()) {
            setError(error, QString());
            return Picture::fromImage(std::move(image));
        }
        if (!message.isEmpty())
            setError(error, message);
    }
    return nullptr;
}

} // namespace platform
