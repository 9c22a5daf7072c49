#include "platform/imagebuffer.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a buffer takes ordinary memory: rounding up to whole huge pages would waste too much.
constexpr size_t kHugePageThreshold = size_t(8) << 20;
// Pixels converted at a time by convertedImageBuffer.
constexpr qsizetype kBandPixels = 64 * 1024;

void freeBuffer(void* data) {
    std::free(data);
}

} // namespace

QImage newImageBuffer(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0 || format <= QImage::Format_Invalid || format >= QImage::NImageFormats)
        return {};
    // Rows padded to whole 32-bit words, as QImage lays them out.
    const qsizetype bitsPerPixel = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(width) * bitsPerPixel + 31) / 32 * 4;
    const size_t size = size_t(bytesPerLine) * size_t(height);
    if (size < kHugePageThreshold)
        return QImage(width, height, format);
    void* data = allocateHugePages(size);
    if (!data)
        return {};
    return QImage(static_cast<uchar*>(data), width, height, bytesPerLine, format, freeBuffer, data);
}

void* allocateHugePages(size_t bytes) {
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* data = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
    if (data)
        madvise(data, rounded, MADV_HUGEPAGE); // a hint: without it the buffer works all the same
#endif
    return data;
}

void preferHugePages(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
    if (size < kHugePageThreshold)
        return;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) / kHugePage * kHugePage;
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) / kHugePage * kHugePage;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

QImage copyImageBuffer(const QImage& image) {
    QImage copy = newImageBuffer(image.width(), image.height(), image.format());
    if (copy.isNull())
        return copy;
    const size_t rowBytes = size_t(image.width()) * size_t(image.depth() / 8);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(copy.scanLine(y), image.constScanLine(y), rowBytes);
    return copy;
}

QImage convertedImageBuffer(const QImage& image, QImage::Format format) {
    QImage result = newImageBuffer(image.width(), image.height(), format);
    if (result.isNull())
        return result;
    // Converted a band of rows at a time through a small image that stays in the cache and whose
    // memory the allocator reuses. Qt converts pixel by pixel, so bands give the same pixels.
    const int bandRows = std::max(1, int(kBandPixels / image.width()));
    const size_t rowBytes = size_t(result.width()) * size_t(result.depth() / 8);
    for (int top = 0; top < image.height(); top += bandRows) {
        const int rows = std::min(bandRows, image.height() - top);
        // A view of the rows, not a copy; the non-const constructor, so that the colour table can be
        // set without detaching. The view is only read.
        QImage band(const_cast<uchar*>(image.constScanLine(top)), image.width(), rows, image.bytesPerLine(),
                    image.format());
        band.setColorTable(image.colorTable());
        const QImage converted = band.convertToFormat(format);
        if (converted.isNull())
            return {};
        for (int y = 0; y < rows; ++y)
            std::memcpy(result.scanLine(top + y), converted.constScanLine(y), rowBytes);
    }
    copyImageMetadata(result, image);
    return result;
}

void copyImageMetadata(QImage& to, const QImage& from) {
    to.setDotsPerMeterX(from.dotsPerMeterX());
    to.setDotsPerMeterY(from.dotsPerMeterY());
    to.setOffset(from.offset());
    to.setDevicePixelRatio(from.devicePixelRatio());
    to.setColorSpace(from.colorSpace());
    for (const QString& key : from.textKeys())
        to.setText(key, from.text(key));
}

QImage inThirtyTwoBits(QImage image) {
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
        return image;
    return convertedImageBuffer(image,
                                image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

} // namespace platform
