/*
 * Helpers that build and inspect test pictures: canvas gives a white picture set up for black
 * drawing with a chosen pen, fillNoise fills pixels from a seed so runs repeat, and drawnPixels,
 * rectPixels and boundsOf turn pictures and rectangles into (x, y) sets that tests compare.
 */
#pragma once

#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/rgbsurface.h"

#include <QImage>

#include <cstdint>
#include <set>
#include <utility>

namespace testing_pictures {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

// Pixels that are not white.
inline Pixels drawnPixels(const platform::Picture& picture) {
    Pixels result;
    const QImage image = picture.toImage();
    for (int y = 0; y < image.height(); ++y) {
        // Each row is read as 32-bit QRgb words and the top byte is masked off, so only the RGB
        // channels decide whether a pixel counts as white.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xffffff) != 0xffffff)
                result.insert({x, y});
    }
    return result;
}

inline Pixels rectPixels(int x, int y, int width, int height) {
    Pixels result;
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            result.insert({i, j});
    return result;
}

inline QRect boundsOf(const Pixels& pixels) {
    // A null QRect united with each 1x1 rectangle grows to the smallest box holding every pixel;
    // an empty set stays a null rect.
    QRect r;
    for (const auto& [x, y] : pixels)
        r |= QRect(x, y, 1, 1);
    return r;
}

// A white 32-bit picture with aliased black drawing and the given pen.
inline platform::PicturePtr canvas(int width, int height, int pen = 1) {
    auto picture = platform::Picture::create(width, height);
    auto& g = picture->graphics();
    g.useOldRenderer = true;
    g.foreColor = platform::RGB(0, 0, 0);
    g.penWidth = g.penHeight = pen;
    return picture;
}

// Deterministic pseudo-random pixels.
inline void fillNoise(platform::Picture& picture, std::uint32_t seed) {
    QImage& image = picture.image();
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel advances the seed, so the same seed and size give the same pixels; RGB32
            // takes the top 24 bits with opaque alpha, other formats the top byte.
            seed = seed * 1664525u + 1013904223u;
            if (image.format() == QImage::Format_RGB32)
                reinterpret_cast<QRgb*>(line)[x] = 0xff000000u | (seed >> 8);
            else
                line[x] = uchar(seed >> 24);
        }
    }
}

} // namespace testing_pictures
