#include "platform/pictureops.h"

#include "platform/imagebuffer.h"
#include "platform/parallelrows.h"
#include "platform/pixelmoves.h"
#include "platform/rotation.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Builds a picture of the given size whose image (and mask, when the source has one) are filled by
// fill(destImage, sourceImage) with matching pixel types: RGB32 for the picture, grey for the mask.
template <typename Fill> PicturePtr transformed(const Picture& picture, int width, int height, Fill&& fill) {
    if (!pictureSizeAllowed(width, height) || !picture.storageIntact())
        return nullptr;
    const QImage source = picture.toImage();
    QImage dest = newImageBuffer(width, height, QImage::Format_RGB32);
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
// reads of a quarter turn stay in cache. For the 8-bit mask; 32-bit pixels take turnPixels.
template <typename T, typename Map> void quarterTurn(QImage& dest, const QImage& source, Map&& map) {
    constexpr int kTile = 64;
    const int width = dest.width(), height = dest.height();
    uchar* const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const uchar* const sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    const int bands = (height + kTile - 1) / kTile;
    forRowRanges(bands, qint64(width) * height, [&](int firstBand, int endBand) {
        for (int tileV = firstBand * kTile; tileV < std::min(height, endBand * kTile); tileV += kTile) {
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
    });
}

// dest row v = source row (flipRows ? height - 1 - v : v), reversed when flipColumns.
PicturePtr mirrored(const Picture& picture, bool flipColumns, bool flipRows) {
    return transformed(picture, picture.width(), picture.height(),
                       [&]<typename>(QImage& dest, const QImage& source) {
                           mirrorPixels(dest, source, flipColumns, flipRows);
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
        if constexpr (sizeof(T) == 4)
            turnPixels(dest, source, false);
        else
            quarterTurn<T>(dest, source, [&](int u, int v) { return std::pair{width - 1 - v, u}; });
    });
}

PicturePtr rotate270(const Picture& picture) {
    const int height = picture.height();
    return transformed(picture, height, picture.width(), [&]<typename T>(QImage& dest, const QImage& source) {
        // (x, y) goes to (height - 1 - y, x).
        if constexpr (sizeof(T) == 4)
            turnPixels(dest, source, true);
        else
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

    return rotateByAngle(picture, angle, background);
}

} // namespace platform
