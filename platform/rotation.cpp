#include "platform/rotation.h"

#include "platform/imagebuffer.h"
#include "platform/parallelrows.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

PicturePtr rotateByAngle(const Picture& picture, double degrees, Color background) {
    const double radians = qDegreesToRadians(degrees);
    const double c = std::cos(radians), s = std::sin(radians);
    const int width = picture.width(), height = picture.height();
    // The bounding box of the turned picture; the slack keeps rounding noise from adding a pixel.
    const double boxWidth = std::ceil(std::abs(width * c) + std::abs(height * s) - 1e-6);
    const double boxHeight = std::ceil(std::abs(width * s) + std::abs(height * c) - 1e-6);
    if (!pictureSizeAllowed(qint64(boxWidth), qint64(boxHeight)))
        return nullptr;
    const int outWidth = int(boxWidth), outHeight = int(boxHeight);
    QImage dest = newImageBuffer(outWidth, outHeight, QImage::Format_RGB32);
    if (dest.isNull())
        return nullptr;
    const QImage source = picture.toImage();

    // Inverse mapping, nearest neighbour: the output pixel centre (u + 0.5, v + 0.5), taken about the
    // output centre and turned back by the angle, falls on source pixel (x, y). Positive angles turn
    // counter-clockwise on screen (y grows downwards). Along a row the source point moves by
    // (cos, sin) per pixel, stepped in 32.32 fixed point.
    constexpr double kOne = 4294967296.0;
    const qint64 stepX = qint64(std::llround(c * kOne)), stepY = qint64(std::llround(s * kOne));
    const QRgb fill = background.toRgb();
    const QRgb* const sourceBits = reinterpret_cast<const QRgb*>(source.constBits());
    const qsizetype sourceStride = source.bytesPerLine() / qsizetype(sizeof(QRgb));
    uchar* const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();

    // Per output row: the source point under its first pixel and the run of pixels that the turned
    // picture covers (first > last when none).
    struct Row {
        qint64 fixedX, fixedY, first, last;
    };
    auto coveredRun = [&](int v) {
        const double offsetX = 0.5 - outWidth / 2.0, offsetY = v + 0.5 - outHeight / 2.0;
        const double startX = width / 2.0 + offsetX * c - offsetY * s;
        const double startY = height / 2.0 + offsetX * s + offsetY * c;
        const qint64 fixedX = qint64(std::llround(startX * kOne)),
                     fixedY = qint64(std::llround(startY * kOne));
        auto inside = [&](qint64 u) {
            const qint64 x = (fixedX + u * stepX) >> 32, y = (fixedY + u * stepY) >> 32;
            return x >= 0 && x < width && y >= 0 && y < height;
        };
        // Estimate the covered run in doubles, then settle its ends exactly: along a row the covered
        // pixels form one run.
        double low = 0, high = outWidth - 1;
        auto limit = [&](double start, double step, int size) {
            if (std::abs(step) < 1e-12) {
                if (start < 0 || start >= size)
                    high = -1;
                return;
            }
            const double a = (0 - start) / step, b = (size - start) / step;
            low = std::max(low, std::min(a, b));
            high = std::min(high, std::max(a, b));
        };
        limit(startX, c, width);
        limit(startY, s, height);
        qint64 first = -1;
        if (low <= high) {
            const qint64 from = std::max<qint64>(0, qint64(std::floor(low)) - 2);
            const qint64 to = std::min<qint64>(outWidth - 1, qint64(std::ceil(high)) + 2);
            for (qint64 u = from; u <= to; ++u) {
                if (inside(u)) {
                    first = u;
                    break;
                }
            }
        }
        if (first < 0)
            return Row{fixedX, fixedY, 1, 0};
        while (first > 0 && inside(first - 1))
            --first;
        qint64 last = std::clamp<qint64>(qint64(std::ceil(high)) + 2, first, outWidth - 1);
        while (last > first && !inside(last))
            --last;
        while (last + 1 < outWidth && inside(last + 1))
            ++last;
        return Row{fixedX, fixedY, first, last};
    };

    std::vector<Row> rows(static_cast<size_t>(outHeight));
    forRowRanges(outHeight, qint64(outWidth) * 64, [&](int firstRow, int endRow) {
        for (int v = firstRow; v < endRow; ++v)
            rows[size_t(v)] = coveredRun(v);
    });
    // The copy walks the output in square tiles so that the source pixels it reads along the slanted
    // rows of one tile stay in cache.
    constexpr int kTile = 64;
    forRowRanges((outHeight + kTile - 1) / kTile, qint64(outWidth) * outHeight,
                 [&](int firstBand, int endBand) {
                     for (int band = firstBand; band < endBand; ++band) {
                         const int top = band * kTile, bottom = std::min(outHeight, top + kTile);
                         for (int v = top; v < bottom; ++v) {
                             const Row& r = rows[size_t(v)];
                             QRgb* line = reinterpret_cast<QRgb*>(destBits + v * destStride);
                             if (r.first > r.last) {
                                 std::fill(line, line + outWidth, fill);
                                 continue;
                             }
                             std::fill(line, line + r.first, fill);
                             std::fill(line + r.last + 1, line + outWidth, fill);
                         }
                         for (qint64 left = 0; left < outWidth; left += kTile) {
                             const qint64 right = std::min<qint64>(outWidth, left + kTile) - 1;
                             for (int v = top; v < bottom; ++v) {
                                 const Row& r = rows[size_t(v)];
                                 const qint64 from = std::max(r.first, left), to = std::min(r.last, right);
                                 QRgb* line = reinterpret_cast<QRgb*>(destBits + v * destStride);
                                 qint64 x = r.fixedX + from * stepX, y = r.fixedY + from * stepY;
                                 for (qint64 u = from; u <= to; ++u) {
                                     line[u] = sourceBits[(y >> 32) * sourceStride + (x >> 32)];
                                     x += stepX;
                                     y += stepY;
                                 }
                             }
                         }
                     }
                 });
    return Picture::fromImage(dest);
}

} // namespace platform
