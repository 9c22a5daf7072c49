#include "platform/pictureops.h"

#include "platform/parallelrows.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Builds a picture of the given size whose image (and mask, when the source has one) are filled by
// fill(destImage, sourceImage) with matching pixel types: RGB32 for the picture, grey for the mask.
template <typename Fill> PicturePtr transformed(const Picture& picture, int width, int height, Fill&& fill) {
    if (!pictureSizeAllowed(width, height))
        return nullptr;
    const QImage source = picture.toImage();
    QImage dest(width, height, QImage::Format_RGB32);
    if (dest.isNull())
        return nullptr;
    fill.template operator()<QRgb>(dest, source);
    PicturePtr result = Picture::fromImage(dest);
    if (!result)
        return nullptr;
    if (const Picture* mask = picture.existingMask()) {
        PicturePtr resultMask = result->mask(true);
        if (!resultMask)
            return nullptr;
        fill.template operator()<uchar>(resultMask->image(), mask->image());
    }
    return result;
}

// dest(u, v) = source(sourceX(u, v), sourceY(u, v)), walked in square tiles so that the column
// reads of a quarter turn stay in cache.
template <typename T, typename Map> void quarterTurn(QImage& dest, const QImage& source, Map&& map) {
    constexpr int kTile = 64;
    const int width = dest.width(), height = dest.height();
    uchar* const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const uchar* const sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    for (int tileV = 0; tileV < height; tileV += kTile) {
        for (int tileU = 0; tileU < width; tileU += kTile) {
            const int endV = std::min(height, tileV + kTile), endU = std::min(width, tileU + kTile);
            for (int v = tileV; v < endV; ++v) {
                T* row = reinterpret_cast<T*>(destBits + v * destStride);
                for (int u = tileU; u < endU; ++u) {
                    const auto [x, y] = map(u, v);
                    row[u] = reinterpret_cast<const T*>(sourceBits + y * sourceStride)[x];
                }
            }
        }
    }
}

template <typename T> void copyRow(T* dest, const T* source, int width, bool reversed) {
    if (!reversed) {
        std::memcpy(dest, source, size_t(width) * sizeof(T));
        return;
    }
    std::reverse_copy(source, source + width, dest);
}

// Row by row: dest row v = source row (flipRows ? height - 1 - v : v), reversed when flipColumns.
PicturePtr mirrored(const Picture& picture, bool flipColumns, bool flipRows) {
    const int width = picture.width(), height = picture.height();
    return transformed(picture, width, height, [&]<typename T>(QImage& dest, const QImage& source) {
        for (int v = 0; v < height; ++v) {
            const int y = flipRows ? height - 1 - v : v;
            copyRow(reinterpret_cast<T*>(dest.scanLine(v)),
                    reinterpret_cast<const T*>(source.constScanLine(y)), width, flipColumns);
        }
    });
}

} // namespace

PicturePtr clonePicture(const Picture& picture) {
    return picture.clone();
}

PicturePtr rotate90(const Picture& picture) {
    const int width = picture.width();
    return transformed(picture, picture.height(), width, [&]<typename T>(QImage& dest, const QImage& source) {
        // (x, y) goes to (y, width - 1 - x).
        quarterTurn<T>(dest, source, [&](int u, int v) { return std::pair{width - 1 - v, u}; });
    });
}

PicturePtr rotate270(const Picture& picture) {
    const int height = picture.height();
    return transformed(picture, height, picture.width(), [&]<typename T>(QImage& dest, const QImage& source) {
        // (x, y) goes to (height - 1 - y, x).
        quarterTurn<T>(dest, source, [&](int u, int v) { return std::pair{v, height - 1 - u}; });
    });
}

PicturePtr rotate180(const Picture& picture) {
    return mirrored(picture, true, true);
}
PicturePtr mirrorHorizontal(const Picture& picture) {
    return mirrored(picture, true, false);
}
PicturePtr mirrorVertical(const Picture& picture) {
    return mirrored(picture, false, true);
}

PicturePtr rotate(const Picture& picture, double degrees, Color background) {
    double angle = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
    if (angle < 0)
        angle += 360.0;
    if (angle == 0.0)
        return mirrored(picture, false, false);
    if (angle == 90.0)
        return rotate90(picture);
    if (angle == 180.0)
        return rotate180(picture);
    if (angle == 270.0)
        return rotate270(picture);

    const double radians = qDegreesToRadians(angle);
    const double c = std::cos(radians), s = std::sin(radians);
    const int width = picture.width(), height = picture.height();
    // The bounding box of the turned picture; the slack keeps rounding noise from adding a pixel.
    const double boxWidth = std::ceil(std::abs(width * c) + std::abs(height * s) - 1e-6);
    const double boxHeight = std::ceil(std::abs(width * s) + std::abs(height * c) - 1e-6);
    if (!pictureSizeAllowed(qint64(boxWidth), qint64(boxHeight)))
        return nullptr;
    const int outWidth = int(boxWidth), outHeight = int(boxHeight);
    QImage dest(outWidth, outHeight, QImage::Format_RGB32);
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

    forRowRanges(outHeight, qint64(outWidth) * outHeight, [&](int firstRow, int endRow) {
        for (int v = firstRow; v < endRow; ++v) {
            QRgb* row = reinterpret_cast<QRgb*>(destBits + v * destStride);
            const double offsetX = 0.5 - outWidth / 2.0, offsetY = v + 0.5 - outHeight / 2.0;
            const double startX = width / 2.0 + offsetX * c - offsetY * s;
            const double startY = height / 2.0 + offsetX * s + offsetY * c;
            const qint64 fixedX = qint64(std::llround(startX * kOne)),
                         fixedY = qint64(std::llround(startY * kOne));
            auto inside = [&](qint64 u) {
                const qint64 x = (fixedX + u * stepX) >> 32, y = (fixedY + u * stepY) >> 32;
                return x >= 0 && x < width && y >= 0 && y < height;
            };
            // Estimate the covered span in doubles, then settle its ends exactly: along a row the
            // covered pixels form one run.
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
            if (first < 0) {
                std::fill(row, row + outWidth, fill);
                continue;
            }
            while (first > 0 && inside(first - 1))
                --first;
            qint64 last = std::clamp<qint64>(qint64(std::ceil(high)) + 2, first, outWidth - 1);
            while (last > first && !inside(last))
                --last;
            while (last + 1 < outWidth && inside(last + 1))
                ++last;
            std::fill(row, row + first, fill);
            qint64 x = fixedX + first * stepX, y = fixedY + first * stepY;
            for (qint64 u = first; u <= last; ++u) {
                row[u] = sourceBits[(y >> 32) * sourceStride + (x >> 32)];
                x += stepX;
                y += stepY;
            }
            std::fill(row + last + 1, row + outWidth, fill);
        }
    });
    return Picture::fromImage(dest);
}

} // namespace platform
