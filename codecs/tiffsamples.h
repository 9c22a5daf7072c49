#pragma once

#include <QImage>

#include <tiffio.h>

#include <cstdint>
#include <optional>

namespace codecs {

// How the samples of a grey, RGB or CMYK picture of 8 or 16 bits are stored: the files we convert
// ourselves, so that 16-bit samples round to 8 bits as everywhere else, CMYK of either depth reads,
// and grey with alpha keeps its alpha (libtiff's RGBA conversion does none of these).
struct SampleLayout {
    enum Kind { Grey, InvertedGrey, Rgb, Cmyk };
    Kind kind = Grey;
    int bits = 8;            // 8 or 16
    int samplesPerPixel = 1; // colour, alpha and any other extra samples
    int alphaSample = -1;    // index of the alpha sample, -1 when opaque
    bool premultiplied = false;
    bool planar = false;
};

// The layout of the current directory, or nothing when libtiff's RGBA conversion is to read it.
std::optional<SampleLayout> sampleLayout(TIFF* tiff);

// Decodes every strip or tile into pixels (4 bytes each, rows of width * 4 bytes) in
// QImage::Format_ARGB32's byte order; CMYK is left as C, M, Y, K in the blue, green, red and alpha
// bytes for finishSamples. False when a strip or tile cannot be read.
bool readSamples(TIFF* tiff, const SampleLayout& layout, uint32_t width, uint32_t height, uchar* pixels);

// Turns what readSamples left into opaque QImage::Format_RGB32 pixels: CMYK to RGB, alpha over white.
void finishSamples(const SampleLayout& layout, QImage& image);

} // namespace codecs
