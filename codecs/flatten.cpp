/*
 * In-place helpers that make pixels carrying alpha in their top byte opaque by compositing them
 * over white with overWhite or premultipliedOverWhite from decodesupport; only flattenOverWhite
 * also changes the image's format.
 */
#include "codecs/flatten.h"

#include "codecs/decodesupport.h"

#include <algorithm>

namespace codecs {

void flattenOverWhite(QImage& image) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) != 255)
                line[x] = overWhite(c, uint(qAlpha(c)));
        }
    }
    image.reinterpretAsFormat(QImage::Format_RGB32);
}

void flattenUsedAlphaOverWhite(QImage& image, bool premultiplied) {
    const int width = image.width();
    bool anyAlpha = false;
    // Stops at the first row holding a nonzero alpha; an image whose alphas are all zero is
    // treated as having no alpha at all.
    for (int y = 0; y < image.height() && !anyAlpha; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        anyAlpha = std::any_of(line, line + width, [](QRgb c) { return qAlpha(c) != 0; });
    }
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb c = line[x];
            const uint a = qAlpha(c);
            // With no used alpha, 0x00123456 simply becomes 0xff123456.
            if (!anyAlpha || a == 255)
                line[x] = c | 0xff000000u;
            else
                line[x] = premultiplied ? premultipliedOverWhite(c) : overWhite(c, a);
        }
    }
}

void premultipliedAbgrOverWhite(quint32* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // For example 0x80102030, with red 0x30 in the low byte, becomes 0x80302010 before
        // compositing.
        const quint32 p = pixels[i];
        // Red and blue trade places.
        pixels[i] = premultipliedOverWhite((p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu));
    }
}

} // namespace codecs
