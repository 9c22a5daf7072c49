/*
 * Converts Y, Cb, Cr samples to RGB with libtiff's own routines, set up from the file's YCbCr
 * coefficients and reference black and white. When the tags cannot be read or the second
 * coefficient is zero, the constructor returns early, leaving valid() false and state_ null, so
 * callers must check valid() before calling operator().
 */
#include "codecs/tiffcolour.h"

namespace codecs {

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
    // Rounded up to whole max_align_t elements, so the state and the tables after it sit in one
    // aligned block that storage_ owns.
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
