#include "codecs/tiffcolour.h"

#include <algorithm>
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

} // namespace

LabToRgb::LabToRgb() : encoded_(kEncodedSteps + 1) {
    for (int i = 0; i <= kEncodedSteps; ++i) {
        const double v = double(i) / kEncodedSteps;
        const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
        encoded_[size_t(i)] = uchar(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
    }
}

uchar LabToRgb::encode(double linear) const {
    if (!(linear > 0.0))
        return 0;
    if (linear >= 1.0)
        return 255;
    return encoded_[size_t(std::lround(linear * kEncodedSteps))];
}

QRgb LabToRgb::operator()(double lightness, double a, double b) const {
    const double fy = (lightness + 16.0) / 116.0;
    const double x = kWhiteX * labInverse(fy + a / 500.0);
    const double y = kWhiteY * (lightness > 8.0 ? fy * fy * fy : lightness * 27.0 / 24389.0);
    const double z = kWhiteZ * labInverse(fy - b / 200.0);
    const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
    const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
    const double bl = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
    return qRgb(encode(r), encode(g), encode(bl));
}

YCbCrToRgb::YCbCrToRgb(TIFF* tiff) {
    float* luma = nullptr;
    float* referenceBlackWhite = nullptr;
    if (!TIFFGetFieldDefaulted(tiff, TIFFTAG_YCBCRCOEFFICIENTS, &luma) ||
        !TIFFGetFieldDefaulted(tiff, TIFFTAG_REFERENCEBLACKWHITE, &referenceBlackWhite) || !luma ||
        !referenceBlackWhite || luma[1] == 0.0f)
        return;
    // libtiff keeps its tables right after the state, in one block of this size.
    constexpr size_t head = (sizeof(TIFFYCbCrToRGB) + sizeof(long) - 1) / sizeof(long) * sizeof(long);
    constexpr size_t bytes =
        head + 4 * 256 * sizeof(TIFFRGBValue) + 2 * 256 * sizeof(int) + 3 * 256 * sizeof(int32_t);
    storage_ = std::make_unique<std::max_align_t[]>((bytes + sizeof(std::max_align_t) - 1) /
                                                    sizeof(std::max_align_t));
    state_ = reinterpret_cast<TIFFYCbCrToRGB*>(storage_.get());
    valid_ = TIFFYCbCrToRGBInit(state_, luma, referenceBlackWhite) >= 0;
}

QRgb YCbCrToRgb::operator()(uint32_t y, int32_t cb, int32_t cr) const {
    uint32_t r = 0, g = 0, b = 0;
    TIFFYCbCrtoRGB(state_, y, cb, cr, &r, &g, &b);
    return qRgb(int(r), int(g), int(b));
}

} // namespace codecs
