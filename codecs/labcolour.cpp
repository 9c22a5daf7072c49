#include "codecs/labcolour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace codecs {
namespace {

constexpr int kEncodedSteps = 16384;

// The D65 white and the XYZ to linear sRGB matrix.
constexpr double kWhiteX = 0.950456, kWhiteY = 1.0, kWhiteZ = 1.088754;

// The inverse of the Lab companding function.
double labInverse(double t) {
    constexpr double epsilon = 216.0 / 24389.0;
    constexpr double kappa = 24389.0 / 27.0;
    const double cube = t * t * t;
    return cube > epsilon ? cube : (116.0 * t - 16.0) / kappa;
}

// Linear light in kEncodedSteps steps to sRGB levels: one table for every picture, made once.
const std::array<uchar, kEncodedSteps + 1>& encodedLevels() {
    static const auto levels = [] {
        std::array<uchar, kEncodedSteps + 1> table{};
        for (int i = 0; i <= kEncodedSteps; ++i) {
            const double v = double(i) / kEncodedSteps;
            const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
            table[size_t(i)] = uchar(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
        }
        return table;
    }();
    return levels;
}

uchar encode(double linear) {
    if (!(linear > 0.0))
        return 0;
    if (linear >= 1.0)
        return 255;
    return encodedLevels()[size_t(std::lround(linear * kEncodedSteps))];
}

} // namespace

QRgb labToRgb(double lightness, double a, double b) {
    const double fy = (lightness + 16.0) / 116.0;
    const double x = kWhiteX * labInverse(fy + a / 500.0);
    const double y = kWhiteY * (lightness > 8.0 ? fy * fy * fy : lightness * 27.0 / 24389.0);
    const double z = kWhiteZ * labInverse(fy - b / 200.0);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double bl = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return qRgb(encode(r), encode(g), encode(bl));
}

} // namespace codecs
