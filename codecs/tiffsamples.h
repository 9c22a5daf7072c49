#pragma once

#include <QByteArrayView>
#include <QImage>

#include <tiffio.h>

#include <cstdint>
#include <optional>

namespace codecs {

// How the samples of a picture we convert ourselves are stored: grey, RGB, CMYK, palette, CIE, ICC or
// ITU Lab and planar YCbCr, in integers of 1 to 32 bits or floating point of 16 to 64 bits, with an
// alpha sample or none. libtiff's RGBA conversion reads the rest (YCbCr in one plane, JPEG among
// them, LogLuv, signed samples).
struct SampleLayout {
    enum Kind { Grey, InvertedGrey, Rgb, Cmyk, Palette, Lab, YCbCr };
    Kind kind = Grey;
    int bits = 8; // as stored
    bool floating = false;
    int samplesPerPixel = 1; // colour, alpha and any other extra samples
    int alphaSample = -1;    // index of the alpha sample, -1 when opaque
    bool premultiplied = false;
    bool planar = false;
    // Lab: a and b signed (CIE), with an offset (ICC), or every sample scaled over a range (ITU).
    enum LabEncoding { CieLab, IccLab, ItuLab };
    LabEncoding labEncoding = CieLab;
    double labRange[6] = {0.0, 100.0, -85.0, 85.0, -75.0, 125.0}; // ITU: L, a and b from 0 to the top
    int chromaWidth = 1, chromaHeight = 1;                        // subsampling of the Cb and Cr planes
    double minimum = 0.0, maximum = 1.0; // floating-point samples: the range from black to white
};

// The layout of the current directory, or nothing when libtiff's RGBA conversion is to read it.
std::optional<SampleLayout> sampleLayout(TIFF* tiff);

// Decodes every strip or tile into the opaque QImage::Format_RGB32 image of the picture's stored
// size (white already). A chunk that is cut off or damaged gives what of it decodes, the rest
// staying white. reports counts the errors and warnings libtiff has reported. False when not one
// pixel could be read.
bool readSamples(TIFF* tiff, const SampleLayout& layout, QByteArrayView file, const int* reports,
                 QImage& image);

} // namespace codecs
