#pragma once

#include "platform/color.h"

#include <QImage>
#include <QRgb>

namespace platform::pixels {

// How a picture stores its pixels: opaque RGB, grey levels (masks), or black and white (depth 1,
// stored as grey levels 0 and 255).
enum class Kind { Rgb, Grey, Bilevel };

// Exact for greys (r = g = b gives that level).
constexpr int greyLevel(int r, int g, int b) {
    return (r * 11 + g * 16 + b * 5) / 32;
}
constexpr int greyLevel(QRgb c) {
    return greyLevel(qRed(c), qGreen(c), qBlue(c));
}
constexpr uchar bilevel(int grey) {
    return grey < 128 ? 0 : 255;
}
constexpr QRgb fromGrey(int g) {
    return 0xff000000u | (QRgb(g) * 0x010101u);
}

// Rounded a * b / 255 for a, b in 0..255 (and sums of such products up to 255 * 255).
constexpr int div255(int v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// The value one pixel of the given kind holds for a colour.
constexpr quint32 storedValue(Kind kind, Color color) {
    switch (kind) {
    case Kind::Rgb:
        return color.toRgb();
    case Kind::Grey:
        return quint32(greyLevel(color.red, color.green, color.blue));
    case Kind::Bilevel:
        return bilevel(greyLevel(color.red, color.green, color.blue));
    }
    return 0;
}

// The colour a stored value shows.
constexpr Color shownColor(Kind kind, quint32 value) {
    if (kind == Kind::Rgb)
        return Color::fromRgb(value);
    const auto g = std::uint8_t(value);
    return {g, g, g};
}

} // namespace platform::pixels
