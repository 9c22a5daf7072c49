#pragma once

// The picture and the yardstick shared by the benchmarks of the document view's redraw.
#include "platform/picture.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstring>

namespace benchview {

// A side x side picture of opaque noise, the same on every run, so that no run of equal pixels
// makes drawing it cheap.
inline platform::PicturePtr noisePicture(int side) {
    auto p = platform::Picture::create(side, side);
    QImage& image = p->image();
    quint32 seed = 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return p;
}

// The floor of a view redraw: copying the view's pixels row by row out of the picture, from the
// picture's point (left, top).
inline void copyViewRows(const QImage& picture, int left, int top, QImage& view) {
    uchar* dest = view.bits();
    const qsizetype stride = view.bytesPerLine();
    for (int y = 0; y < view.height(); ++y)
        std::memcpy(dest + y * stride, picture.constScanLine(top + y) + left * 4, view.width() * 4);
    benchmark::DoNotOptimize(dest);
}

} // namespace benchview
