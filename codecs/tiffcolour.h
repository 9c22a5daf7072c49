#pragma once

#include <QRgb>

#include <tiffio.h>

#include <memory>

namespace codecs {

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
