#include "codecs/tiffoldjpeg.h"

#include "codecs/embeddedimage.h"

namespace codecs {

QImage readOldJpegStream(TIFF* tiff, QByteArrayView file, uint32_t width, uint32_t height) {
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    uint64_t offset = 0;
    if (compression != COMPRESSION_OJPEG || !TIFFGetField(tiff, TIFFTAG_JPEGIFOFFSET, &offset) ||
        offset == 0 || offset >= uint64_t(file.size()))
        return {};
    // Without a length, or with one past the end, the stream runs to the end of the file: the JPEG
    // decoder stops at its end marker.
    const uint64_t available = uint64_t(file.size()) - offset;
    uint64_t length = 0;
    if (!TIFFGetField(tiff, TIFFTAG_JPEGIFBYTECOUNT, &length) || length == 0 || length > available)
        length = available;
    QImage image = readEmbeddedImage(file.sliced(qsizetype(offset), qsizetype(length)), "jpeg");
    if (image.width() != qsizetype(width) || image.height() != qsizetype(height))
        return {};
    return image;
}

} // namespace codecs
