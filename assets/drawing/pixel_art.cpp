/*
 * Pixel helpers used by every drawing. They write QRgb values straight into scan lines, with no
 * blending, and clip to the image. Pictures are made as opaque RGB32 or transparent ARGB32. Every
 * writer assumes a 32-bit format, so that a scan line can be read as QRgb.
 */
#include "drawing/pixel_art.h"

#include <algorithm>
#include <array>

namespace assets {

namespace {

// Treats a scan line as QRgb values, which only holds for 32-bit formats.
QRgb* row(QImage& image, int y) {
    return reinterpret_cast<QRgb*>(image.scanLine(y));
}
const QRgb* row(const QImage& image, int y) {
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

} // namespace

QImage filledImage(int width, int height, const QColor& fill) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

QImage clearImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void paintCharMap(QImage& image, QPoint at, std::span<const std::string_view> rows,
                  std::initializer_list<Ink> inks) {
    // Both tables are indexed by the character's byte value; known tells an ink apart from an
    // unset key such as a space, and if a key is given twice the last ink wins.
    std::array<QRgb, 256> colours{};
    std::array<bool, 256> known{};
    for (const Ink& ink : inks) {
        const auto key = static_cast<unsigned char>(ink.key);
        colours[key] = ink.color.rgba();
        known[key] = true;
    }
    int y = at.y();
    for (std::string_view text : rows) {
        // Rows above or below the image are skipped, but y still advances, so later rows keep
        // their place.
        if (y >= 0 && y < image.height()) {
            QRgb* line = row(image, y);
            for (int i = 0; i < int(text.size()); ++i) {
                const int x = at.x() + i;
                const auto key = static_cast<unsigned char>(text[i]);
                if (x >= 0 && x < image.width() && known[key])
                    line[x] = colours[key];
            }
        }
        ++y;
    }
}

void fillPixels(QImage& image, const QRect& rect, const QColor& color) {
    // Clipping by intersection; a rect wholly outside gives an empty area whose top is past its
    // bottom, so no row is filled.
    const QRect area = rect.intersected(image.rect());
    const QRgb value = color.rgba();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = row(image, y);
        std::fill(line + area.left(), line + area.right() + 1, value);
    }
}

void drawBevel(QImage& image, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
    fillPixels(image, QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    fillPixels(image, QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // The bottom and right edges start one pixel in, so three corners take topLeft and only the
    // bottom-right corner takes bottomRight; for a 4 x 4 rect at (0, 0), (3, 0) and (0, 3) are
    // topLeft.
    fillPixels(image, QRect(rect.left() + 1, rect.bottom(), rect.width() - 1, 1), bottomRight);
    fillPixels(image, QRect(rect.right(), rect.top() + 1, 1, rect.height() - 1), bottomRight);
}

void addWhiteOutline(QImage& image) {
    // Neighbours are read from the untouched copy, so freshly whitened pixels do not count as
    // shape and the ring stays one pixel wide.
    const QImage shape = image.copy();
    const int w = shape.width();
    const int h = shape.height();
    for (int y = 0; y < h; ++y) {
        QRgb* out = row(image, y);
        for (int x = 0; x < w; ++x) {
            // Only fully transparent pixels can become outline; partly transparent ones are left
            // alone.
            if (qAlpha(row(shape, y)[x]) != 0)
                continue;
            bool touches = false;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1) && !touches; ++ny) {
                const QRgb* near = row(shape, ny);
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx)
                    touches = touches || qAlpha(near[nx]) != 0;
            }
            if (touches)
                out[x] = qRgb(255, 255, 255);
        }
    }
}

QImage opaqueColours(const QImage& argb) {
    // Converting to plain ARGB32 keeps colour channels unscaled by alpha; desktopIcon's drawing is
    // premultiplied.
    const QImage source = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = row(source, y);
        QRgb* line = row(out, y);
        for (int x = 0; x < source.width(); ++x)
            line[x] = qAlpha(in[x]) == 0 ? qRgb(255, 255, 255) : (in[x] | 0xff000000u);
    }
    return out;
}

QImage maskOf(const QImage& argb) {
    const QImage source = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.size(), QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* in = row(source, y);
        QRgb* line = row(out, y);
        for (int x = 0; x < source.width(); ++x) {
            // Alpha 255 gives black 0, alpha 0 gives white 255, and alpha 100 gives grey 155.
            const int level = 255 - qAlpha(in[x]);
            line[x] = qRgb(level, level, level);
        }
    }
    return out;
}

} // namespace assets
