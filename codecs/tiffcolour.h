#pragma once

#include <QRgb>

#include <tiffio.h>

#include <memory>
#include <vector>

namespace codecs {

// CIE L*a*b* to sRGB. The white of the Lab values is taken as sRGB's own (D65), so that white stays
// white whatever white point the file names, as other readers show it.
class LabToRgb {
public:
    LabToRgb();
    // L from 0 to 100; a and b around 0.
    QRgb operator()(double lightness, double a, double b) const;

private:
    uchar encode(double linear) const;
    std::vector<uchar> encoded_; // linear light in kEncodedSteps steps to sRGB levels
};

// Y, Cb, Cr to RGB as libtiff converts them, with the file's coefficients and reference black and
// white.
class YCbCrToRgb {
public:
    explicit YCbCrToRgb(TIFF* tiff);
    bool valid() const { return valid_; }
    QRgb operator()(uint32_t y, int32_t cb, int32_t cr) const;

private:
    std::unique_ptr<std::max_align_t[]> storage_;
    TIFFYCbCrToRGB* state_ = nullptr;
    bool valid_ = false;
};

} // namespace codecs
