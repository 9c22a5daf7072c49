#include "platform/imagebuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a buffer takes ordinary memory: rounding up to whole huge pages would waste too much.
constexpr size_t kHugePageThreshold = size_t(8) << 20;

void freeBuffer(void* data) {
    std::free(data);
}

} // namespace

QImage newImageBuffer(int width, int height, QImage::Format format) {
    if (width <= 0 || height <= 0)
        return {};
    const int bytesPerPixel = format == QImage::Format_Grayscale8 ? 1 : 4;
    const qsizetype bytesPerLine = (qsizetype(width) * bytesPerPixel + 3) & ~qsizetype(3);
    const size_t size = size_t(bytesPerLine) * size_t(height);
    if (size < kHugePageThreshold)
        return QImage(width, height, format);
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* data = std::aligned_alloc(kHugePage, rounded);
    if (!data)
        return {};
#ifdef MADV_HUGEPAGE
    madvise(data, rounded, MADV_HUGEPAGE); // a hint: without it the buffer works all the same
#endif
    return QImage(static_cast<uchar*>(data), width, height, bytesPerLine, format, freeBuffer, data);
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

} // namespace platform
