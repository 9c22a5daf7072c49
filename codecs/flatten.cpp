#include "codecs/flatten.h"

#include "codecs/decodesupport.h"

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
        // Red and blue trade places.
        pixels[i] = premultipliedOverWhite((p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu));
    }
}

} // namespace codecs
