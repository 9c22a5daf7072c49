#include "commands/pixelblend.h"

#include "commands/imagemath.h"
#include "platform/parallelrows.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace commands {

namespace {

QRgb* rowOf(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.bits() + qsizetype(y) * image.bytesPerLine());
}
const QRgb* rowOf(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constBits() + qsizetype(y) * image.bytesPerLine());
}

// Two channels at once in the 16-bit lanes of a 32-bit word (0x00RR00BB or 0x00AA00GG): each lane
// holds at most 255 * 255 + 255 + 127, so nothing carries into the next lane.
inline quint32 lanesDiv255(quint32 v) {
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

inline QRgb mix(QRgb a, QRgb b, quint32 keep, quint32 take) {
    const quint32 redBlue = lanesDiv255((a & 0x00ff00ffu) * keep + (b & 0x00ff00ffu) * take);
    const quint32 green = lanesDiv255(((a >> 8) & 0x00ff00ffu) * keep + ((b >> 8) & 0x00ff00ffu) * take);
    return 0xff000000u | redBlue | ((green & 0xffu) << 8);
}

} // namespace

void blendTowardGrey(const QImage& source, QRect area, QImage& dest, QPoint at, int level, bool towardWhite,
                     QImage* copyTo, QPoint copyAt) {
    if (area.isEmpty())
        return;
    // Every channel maps through the same table.
    std::array<quint32, 256> table{};
    const int k = towardWhite ? 255 : 0;
    for (int c = 0; c < 256; ++c)
        table[size_t(c)] = quint32(blendChannel(c, k, level));
    const int width = area.width();
    // Detach once, before the threads take row pointers.
    dest.bits();
    if (copyTo)
        copyTo->bits();
    platform::forRowRanges(area.height(), qint64(width) * area.height(), [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const QRgb* in = rowOf(source, area.top() + j) + area.left();
            QRgb* out = rowOf(dest, at.y() + j) + at.x();
            for (int i = 0; i < width; ++i) {
                const QRgb c = in[i];
                out[i] = 0xff000000u | (table[(c >> 16) & 0xff] << 16) | (table[(c >> 8) & 0xff] << 8) |
                         table[c & 0xff];
            }
            if (copyTo)
                std::memcpy(rowOf(*copyTo, copyAt.y() + j) + copyAt.x(), out, size_t(width) * sizeof(QRgb));
        }
    });
}

void blendPictures(const QImage& older, const QImage& newer, QImage& dest, QRect area, int level) {
    if (area.isEmpty())
        return;
    const quint32 take = quint32(std::clamp(level, 0, 255)), keep = 255 - take;
    const int width = area.width();
    dest.bits();
    platform::forRowRanges(area.height(), qint64(width) * area.height(), [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const int y = area.top() + j;
            const QRgb* a = rowOf(older, y) + area.left();
            const QRgb* b = rowOf(newer, y) + area.left();
            QRgb* out = rowOf(dest, y) + area.left();
            for (int i = 0; i < width; ++i)
                out[i] = mix(a[i], b[i], keep, take);
        }
    });
}

QRect differingArea(const QImage& a, const QImage& b) {
    const int width = a.width(), height = a.height();
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    auto rowDiffers = [&](int y) { return std::memcmp(rowOf(a, y), rowOf(b, y), rowBytes) != 0; };
    int top = 0;
    while (top < height && !rowDiffers(top))
        ++top;
    if (top == height)
        return {};
    int bottom = height - 1;
    while (!rowDiffers(bottom))
        --bottom;
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* ra = rowOf(a, y);
        const QRgb* rb = rowOf(b, y);
        int x = 0;
        while (x < left && ra[x] == rb[x])
            ++x;
        left = std::min(left, x);
        int r = width - 1;
        while (r > right && ra[r] == rb[r])
            --r;
        right = std::max(right, r);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void copyArea(const QImage& source, QRect area, QImage& dest, QPoint at) {
    if (area.isEmpty())
        return;
    const size_t rowBytes = size_t(area.width()) * sizeof(QRgb);
    dest.bits();
    platform::forRowRanges(area.height(), qint64(area.width()) * area.height(), [&](int first, int end) {
        for (int j = first; j < end; ++j)
            std::memcpy(rowOf(dest, at.y() + j) + at.x(), rowOf(source, area.top() + j) + area.left(),
                        rowBytes);
    });
}

void mirrorArea(QImage& image, QRect area, bool horizontal) {
    if (area.isEmpty())
        return;
    if (horizontal) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRgb* row = rowOf(image, y);
            std::reverse(row + area.left(), row + area.left() + area.width());
        }
        return;
    }
    for (int top = area.top(), bottom = area.bottom(); top < bottom; ++top, --bottom)
        std::swap_ranges(rowOf(image, top) + area.left(), rowOf(image, top) + area.left() + area.width(),
                         rowOf(image, bottom) + area.left());
}

} // namespace commands
