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

void premultipliedAbgrOverWhite(quint32* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const quint32 p = pixels[i];
        const uint a = p >> 24;
        uint r = p & 0xff;
        uint g = (p >> 8) & 0xff;
        uint b = (p >> 16) & 0xff;
        if (a != 255) {
            // Premultiplied over white adds the white that shows through; a broken file may hold
            // colour past its alpha, hence the clamp.
            r = std::min(r + 255 - a, 255u);
            g = std::min(g + 255 - a, 255u);
            b = std::min(b + 255 - a, 255u);
        }
        pixels[i] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
}

} // namespace codecs
