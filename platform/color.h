/*
 * Holds an RGB colour as three bytes and converts it to and from Qt's packed QRgb. The free RGB
 * function builds a colour from ints, clamping each component.
 */
#pragma once

#include <QRgb>

#include <cstdint>

namespace platform {

// A 24-bit RGB colour, components 0..255.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // Alpha is always forced to 0xff; e.g. red 255, green 128, blue 0 gives 0xffff8000.
    constexpr QRgb toRgb() const { return 0xff000000u | (QRgb(red) << 16) | (QRgb(green) << 8) | QRgb(blue); }
    static constexpr Color fromRgb(QRgb rgb) {
        return {std::uint8_t((rgb >> 16) & 0xff), std::uint8_t((rgb >> 8) & 0xff), std::uint8_t(rgb & 0xff)};
    }
    friend constexpr bool operator==(Color, Color) = default;
};

// Components are clamped into 0..255.
constexpr Color RGB(int r, int g, int b) {
    auto clamp = [](int v) { return std::uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return {clamp(r), clamp(g), clamp(b)};
}

} // namespace platform
