#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/registration.h"
#include "platform/picturedecoding.h"
#include "reader_cases.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

using namespace codectest;
using codecs::readTiff;

namespace {

// Colours over a range of transparency, fully transparent and opaque included.
QImage translucentImage(int width, int height) {
    QImage image = colorfulImage(width, height).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            static constexpr int alphas[] = {0, 255, 128, 30, 255, 200, 77};
            line[x] = (line[x] & 0xffffff) | (uint(alphas[(x + 3 * y) % 7]) << 24);
        }
    }
    return image;
}

struct TiffCase {
    const char* name;
    QImage (*source)(int, int);
    QStringList args;
    const char* format = "TIFF";
};
void PrintTo(const TiffCase& c, std::ostream* os) {
    *os << c.name;
}

class TiffFromImageMagick : public ::testing::TestWithParam<TiffCase> {};

TEST_P(TiffFromImageMagick, MatchesImageMagickOverWhite) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const TiffCase& c = GetParam();
    const QByteArray file = convertImage(c.source(23, 7), c.args, QString::fromLatin1(c.format));
    ASSERT_FALSE(file.isEmpty());
    QString error;
    const QImage image = readTiff(file, &error);
    ASSERT_TRUE(wellFormedResult(image, error));
    EXPECT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_TRUE(sameImage(image, readFlattened(Magick::Image, file, QStringLiteral("TIFF")), 1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, TiffFromImageMagick,
    ::testing::Values(
        TiffCase{"Rgb8", colorfulImage, {"-depth", "8", "-compress", "none"}},
        TiffCase{"Rgb8Lzw", colorfulImage, {"-depth", "8", "-compress", "lzw"}},
        TiffCase{"Rgb8PlanarLzw", colorfulImage, {"-depth", "8", "-interlace", "plane", "-compress", "lzw"}},
        TiffCase{"Rgb16Planar", colorfulImage, {"-depth", "16", "-interlace", "plane", "-compress", "none"}},
        TiffCase{"Rgb16Zip", colorfulImage, {"-depth", "16", "-evaluate", "multiply", "0.77", "-compress", "zip"}},
        TiffCase{"Rgb8Strips", colorfulImage, {"-depth", "8", "-define", "tiff:rows-per-strip=2"}},
        TiffCase{"Rgb8Packbits", colorfulImage, {"-depth", "8", "-compress", "rle"}},
        TiffCase{"TilesLargerThanPicture", colorfulImage, {"-depth", "8", "-define", "tiff:tile-geometry=32x32"}},
        TiffCase{"TilesAcrossEdges", colorfulImage, {"-depth", "16", "-define", "tiff:tile-geometry=16x16", "-compress", "lzw"}},
        TiffCase{"Grey8", greyImage, {"-type", "grayscale", "-depth", "8"}},
        TiffCase{"Grey16", greyImage, {"-type", "grayscale", "-depth", "16", "-evaluate", "multiply", "0.77"}},
        TiffCase{"Bilevel", blackAndWhiteImage, {"-type", "bilevel", "-compress", "group4"}},
        TiffCase{"Palette", fewColorsImage, {"-type", "palette"}},
        TiffCase{"Rgba8", translucentImage, {"-type", "TrueColorAlpha", "-depth", "8"}},
        TiffCase{"Rgba16Planar", translucentImage, {"-type", "TrueColorAlpha", "-depth", "16", "-interlace", "plane"}},
        TiffCase{"GreyAlpha8", translucentImage, {"-type", "GrayscaleAlpha", "-depth", "8"}},
        TiffCase{"Cmyk8", colorfulImage, {"-colorspace", "CMYK", "-depth", "8"}},
        TiffCase{"Cmyk16", colorfulImage, {"-colorspace", "CMYK", "-depth", "16"}},
        TiffCase{"Pyramid", colorfulImage, {"-depth", "8"}, "PTIF"},
        TiffCase{"BigEndian", colorfulImage, {"-depth", "16", "-endian", "MSB"}}),
    caseName<TiffCase>);
// clang-format on

// A file written with libtiff's own writing API, for layouts no converter writes: samples of any
// width, floating point, Lab, wide colour maps, odd extra samples, orientations.
struct Layout {
    uint16_t photometric = PHOTOMETRIC_RGB;
    uint16_t bits = 8;
    uint16_t samples = 3;
    uint16_t format = SAMPLEFORMAT_UINT;
    uint16_t extra = 0xffff; // the type of the one extra sample, or none
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint16_t compression = COMPRESSION_NONE;
    bool planar = false;
    bool bigEndian = false;
    double minimum = 0.0, maximum = 0.0; // SMin/SMaxSampleValue, written when maximum > minimum
};

constexpr int kWidth = 8, kHeight = 5, kRowsPerStrip = 2;

// A sample between 0 and 1 that changes from pixel to pixel and sample to sample, reaching both ends.
double level(int x, int y, int s) {
    return double((x * 37 + y * 59 + s * 101 + 13) % 97) / 96.0;
}

// Sets the bits of an integer sample into a row, first bit first.
void putBits(std::vector<uint8_t>& row, size_t& bit, int bits, uint64_t v) {
    for (int n = bits - 1; n >= 0; --n, ++bit)
        if ((v >> n) & 1)
            row[bit >> 3] |= uint8_t(0x80 >> (bit & 7));
}

uint16_t halfFloat(float f) {
    // Values here are in 0..1 or a little past: normal numbers or zero.
    if (f == 0.0f)
        return 0;
    int exponent = 0;
    const float mantissa = std::frexp(f, &exponent); // f = mantissa * 2^exponent, mantissa in [0.5, 1)
    const int biased = exponent - 1 + 15;
    const auto fraction = uint16_t(std::lround((mantissa * 2.0f - 1.0f) * 1024.0f));
    return uint16_t((biased << 10) + fraction);
}

// The 24-bit floating point of TIFF: a sign, 7 bits of exponent and 16 of mantissa.
uint32_t float24(double f) {
    if (f == 0.0)
        return 0;
    int exponent = 0;
    const double mantissa = std::frexp(f, &exponent);
    return uint32_t((exponent - 1 + 63) << 16) + uint32_t(std::lround((mantissa * 2.0 - 1.0) * 65536.0));
}

// The stored integer of sample s of pixel (x, y).
uint64_t integerSample(const Layout& l, int x, int y, int s) {
    const uint64_t max = (uint64_t(1) << l.bits) - 1;
    uint64_t v = uint64_t(std::llround(level(x, y, s) * double(max)));
    if (l.photometric == PHOTOMETRIC_PALETTE && s == 0)
        v = uint64_t(x * 5 + y * 3) & max;
    if (l.photometric == PHOTOMETRIC_CIELAB && (s == 1 || s == 2))
        v = uint64_t(std::llround((level(x, y, s) - 0.5) * double(max))) & max; // signed a and b
    if (x == 0 && y == 0 && s < 3) {                                            // white
        if (l.photometric == PHOTOMETRIC_CIELAB || l.photometric == PHOTOMETRIC_ICCLAB)
            v = s == 0 ? max : l.photometric == PHOTOMETRIC_ICCLAB ? (max + 1) / 2 : 0;
        if (l.photometric == PHOTOMETRIC_ITULAB) // a from -85 to 85, b from -75 to 125
            v = s == 0 ? max : uint64_t(std::llround(double(max) * (s == 1 ? 85.0 / 170.0 : 75.0 / 200.0)));
    }
    return v;
}

// The stored value of sample s of pixel (x, y).
void putSample(const Layout& l, std::vector<uint8_t>& row, size_t& bit, int x, int y, int s) {
    if (l.format == SAMPLEFORMAT_IEEEFP) {
        const double f = level(x, y, s);
        const double v = l.maximum > l.minimum ? l.minimum + f * (l.maximum - l.minimum) : f;
        uint8_t* at = row.data() + bit / 8;
        if (l.bits == 16) {
            const uint16_t h = halfFloat(float(v));
            std::memcpy(at, &h, 2);
        } else if (l.bits == 24) {
            const uint32_t f24 = float24(v);
            for (int i = 0; i < 3; ++i) // this machine's byte order, as libtiff takes it
                at[i] = uint8_t(f24 >> (8 * i));
        } else if (l.bits == 32) {
            const auto single = float(v);
            std::memcpy(at, &single, 4);
        } else {
            std::memcpy(at, &v, 8);
        }
        bit += l.bits;
        return;
    }
    const uint64_t v = integerSample(l, x, y, s);
    if (l.bits == 16 || l.bits == 32) {
        const auto n16 = uint16_t(v);
        const auto n32 = uint32_t(v);
        std::memcpy(row.data() + bit / 8, l.bits == 16 ? static_cast<const void*>(&n16) : &n32, l.bits / 8);
        bit += l.bits;
    } else if (l.bits == 24) {
        for (int i = 0; i < 3; ++i) // this machine's byte order, as libtiff takes it
            row[bit / 8 + size_t(i)] = uint8_t(v >> (8 * i));
        bit += 24;
    } else {
        putBits(row, bit, l.bits, v);
    }
}

QByteArray writeTiff(const Layout& l, const std::function<void(TIFF*)>& moreTags = {}) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tif"));
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), l.bigEndian ? "wb" : "wl");
    if (!tiff) {
        ADD_FAILURE() << "libtiff cannot write " << path.toStdString();
        return {};
    }
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samples);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, l.format);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, l.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, l.orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(kRowsPerStrip));
    if (l.extra != 0xffff) {
        const uint16_t types[] = {l.extra};
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, types);
    }
    if (l.maximum > l.minimum) {
        TIFFSetField(tiff, TIFFTAG_SMINSAMPLEVALUE, l.minimum);
        TIFFSetField(tiff, TIFFTAG_SMAXSAMPLEVALUE, l.maximum);
    }
    std::vector<uint16_t> map[3];
    if (l.photometric == PHOTOMETRIC_PALETTE) {
        const size_t count = size_t(1) << l.bits;
        for (int c = 0; c < 3; ++c) {
            map[c].resize(count);
            for (size_t i = 0; i < count; ++i)
                map[c][i] = uint16_t((i * 7919 + size_t(c) * 21011 + 40000) * 257 % 65536);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, map[0].data(), map[1].data(), map[2].data());
    }
    if (moreTags)
        moreTags(tiff);
    const int planes = l.planar ? l.samples : 1;
    const int perPlane = l.planar ? 1 : l.samples;
    const size_t rowBytes = (size_t(kWidth) * size_t(perPlane) * l.bits + 7) / 8;
    for (int p = 0; p < planes; ++p) {
        for (int y0 = 0; y0 < kHeight; y0 += kRowsPerStrip) {
            const int rows = std::min(kRowsPerStrip, kHeight - y0);
            std::vector<uint8_t> strip;
            for (int y = y0; y < y0 + rows; ++y) {
                std::vector<uint8_t> row(rowBytes);
                size_t bit = 0;
                for (int x = 0; x < kWidth; ++x)
                    for (int s = 0; s < perPlane; ++s)
                        putSample(l, row, bit, x, y, l.planar ? p : s);
                strip.insert(strip.end(), row.begin(), row.end());
            }
            TIFFWriteEncodedStrip(tiff, TIFFComputeStrip(tiff, uint32_t(y0), uint16_t(p)), strip.data(),
                                  tmsize_t(strip.size()));
        }
    }
    TIFFClose(tiff);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct WrittenCase {
    const char* name;
    Layout layout;
    // Where ImageMagick reads the layout wrong: the layout of the same picture it reads right, and
    // the sample that is to be the alpha over it.
    std::optional<Layout> sameAs = std::nullopt;
    int alphaSample = -1;
    int tolerance = 1;
};
void PrintTo(const WrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class TiffLayout : public ::testing::TestWithParam<WrittenCase> {};

// Each layout reads as ImageMagick reads it, turned as the file says and flattened over white.
TEST_P(TiffLayout, MatchesImageMagick) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray file = writeTiff(GetParam().layout);
    ASSERT_FALSE(file.isEmpty());
    QString error;
    const QImage image = readTiff(file, &error);
    ASSERT_TRUE(wellFormedResult(image, error));
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    const WrittenCase& c = GetParam();
    QImage expected =
        readFlattenedWithConvert(c.sameAs ? writeTiff(*c.sameAs) : file, QStringLiteral("TIFF"));
    if (c.alphaSample >= 0) {
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                expected.setPixel(x, y,
                                  codecs::overWhite(expected.pixel(x, y),
                                                    uint(std::lround(level(x, y, c.alphaSample) * 255))));
    }
    EXPECT_TRUE(sameImage(image, expected, c.tolerance));
}

constexpr uint16_t kAlpha = EXTRASAMPLE_UNASSALPHA;
constexpr uint16_t kFloat = SAMPLEFORMAT_IEEEFP;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, TiffLayout,
    ::testing::Values(
        WrittenCase{"Orientation2", {.orientation = 2}},
        WrittenCase{"Orientation3", {.orientation = 3}},
        WrittenCase{"Orientation4", {.orientation = 4}},
        WrittenCase{"Orientation5", {.orientation = 5}},
        WrittenCase{"Orientation6", {.orientation = 6}},
        WrittenCase{"Orientation7", {.orientation = 7}},
        WrittenCase{"Orientation8", {.orientation = 8}},
        WrittenCase{"Orientation6Planar16", {.bits = 16, .orientation = 6, .planar = true}},
        WrittenCase{"PaletteOrientation4", {.photometric = PHOTOMETRIC_PALETTE, .samples = 1, .orientation = 4}},
        WrittenCase{"PaletteOrientation5", {.photometric = PHOTOMETRIC_PALETTE, .samples = 1, .orientation = 5}},
        WrittenCase{"Grey1Orientation8", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 1, .samples = 1, .orientation = 8}},
        WrittenCase{"PaletteAlpha", {.photometric = PHOTOMETRIC_PALETTE, .samples = 2, .extra = kAlpha}},
        WrittenCase{"PaletteAlphaPlanar", {.photometric = PHOTOMETRIC_PALETTE, .samples = 2, .extra = kAlpha, .planar = true},
                    Layout{.photometric = PHOTOMETRIC_PALETTE, .samples = 2, .extra = kAlpha}},
        // An extra sample that is not alpha is left out (ImageMagick takes it for alpha).
        WrittenCase{"PaletteTwoSamples", {.photometric = PHOTOMETRIC_PALETTE, .samples = 2, .extra = EXTRASAMPLE_UNSPECIFIED},
                    Layout{.photometric = PHOTOMETRIC_PALETTE, .samples = 1}},
        WrittenCase{"Palette4Alpha", {.photometric = PHOTOMETRIC_PALETTE, .bits = 4, .samples = 2, .extra = kAlpha}},
        WrittenCase{"Palette16", {.photometric = PHOTOMETRIC_PALETTE, .bits = 16, .samples = 1, .compression = COMPRESSION_LZW}},
        // ImageMagick takes signed a and b half a step off, which moves some colours by 2 levels.
        WrittenCase{"Lab8", {.photometric = PHOTOMETRIC_CIELAB}, std::nullopt, -1, 2},
        WrittenCase{"Lab16", {.photometric = PHOTOMETRIC_CIELAB, .bits = 16}, std::nullopt, -1, 2},
        WrittenCase{"LabAlpha", {.photometric = PHOTOMETRIC_CIELAB, .samples = 4, .extra = kAlpha},
                    Layout{.photometric = PHOTOMETRIC_CIELAB}, 3, 2},
        WrittenCase{"Rgb2", {.bits = 2}},
        WrittenCase{"Rgb4", {.bits = 4}},
        WrittenCase{"Rgb12Lzw", {.bits = 12, .compression = COMPRESSION_LZW}},
        // A fourth sample with no ExtraSamples tag is unassociated alpha, as most readers take it.
        WrittenCase{"RgbFourSamplesUntagged", {.samples = 4}},
        WrittenCase{"RgbFourSamplesUntagged16Planar", {.bits = 16, .samples = 4, .planar = true}},
        WrittenCase{"Rgba4444", {.bits = 4, .samples = 4, .extra = kAlpha}},
        WrittenCase{"Grey4Alpha", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 4, .samples = 2, .extra = kAlpha}},
        WrittenCase{"Grey6", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 6, .samples = 1}},
        WrittenCase{"Grey10", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 10, .samples = 1}},
        WrittenCase{"Grey12", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 12, .samples = 1}},
        WrittenCase{"Grey14", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 14, .samples = 1}},
        // ImageMagick reads 24-bit samples wrong; the same levels in 32 bits it reads right.
        WrittenCase{"Grey24BigEndian", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 24, .samples = 1, .bigEndian = true},
                    Layout{.photometric = PHOTOMETRIC_MINISBLACK, .bits = 32, .samples = 1}},
        WrittenCase{"Grey32", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 32, .samples = 1}},
        WrittenCase{"Float16", {.bits = 16, .format = kFloat}},
        WrittenCase{"Float24", {.bits = 24, .format = kFloat}},
        WrittenCase{"Float32", {.bits = 32, .format = kFloat}},
        WrittenCase{"Float64Grey", {.photometric = PHOTOMETRIC_MINISBLACK, .bits = 64, .samples = 1, .format = kFloat}},
        // Scaled by SMin/SMaxSampleValue, which this ImageMagick leaves out.
        WrittenCase{"Float32Range", {.bits = 32, .format = kFloat, .minimum = -2.0, .maximum = 6.0},
                    Layout{.bits = 32, .format = kFloat}},
        WrittenCase{"Float32Planar", {.bits = 32, .format = kFloat, .compression = COMPRESSION_LZW, .planar = true}}),
    caseName<WrittenCase>);
// clang-format on

struct LabCase {
    const char* name;
    uint16_t photometric;
    uint16_t bits;
    std::vector<float> decode = {}; // the Decode tag of ITU Lab, when written
};
void PrintTo(const LabCase& c, std::ostream* os) {
    *os << c.name;
}

// The L, a and b that pixel (x, y) of a file written for the case stands for.
std::array<double, 3> labOf(const LabCase& c, int x, int y) {
    const Layout layout{.photometric = c.photometric, .bits = c.bits};
    const double top = c.bits == 8 ? 255.0 : 65535.0;
    double v[3];
    for (int s = 0; s < 3; ++s)
        v[s] = double(integerSample(layout, x, y, s));
    if (c.photometric == PHOTOMETRIC_ICCLAB) {
        const double offset = c.bits == 8 ? 128.0 : 32768.0, step = c.bits == 8 ? 1.0 : 256.0;
        return {v[0] * 100.0 / top, (v[1] - offset) / step, (v[2] - offset) / step};
    }
    std::vector<float> r = c.decode.empty() ? std::vector<float>{0, 100, -85, 85, -75, 125} : c.decode;
    return {r[0] + v[0] * (r[1] - r[0]) / top, r[2] + v[1] * (r[3] - r[2]) / top,
            r[4] + v[2] * (r[5] - r[4]) / top};
}

class TiffLab : public ::testing::TestWithParam<LabCase> {};

// ImageMagick reads ICC and ITU Lab files as if they held RGB; its conversion of the same Lab values
// to sRGB is the reference. White stays white.
TEST_P(TiffLab, MatchesImageMagicksConversionOfTheSameLab) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const LabCase& c = GetParam();
    const QByteArray file = writeTiff({.photometric = c.photometric, .bits = c.bits}, [&](TIFF* tiff) {
        if (!c.decode.empty())
            TIFFSetField(tiff, TIFFTAG_DECODE, uint16_t(c.decode.size()), c.decode.data());
    });
    QString error;
    const QImage image = readTiff(file, &error);
    ASSERT_TRUE(wellFormedResult(image, error));
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    // ImageMagick's Lab channels: L from 0 to 100, a and b from -127.5 to 127.5.
    QImage lab(kWidth, kHeight, QImage::Format_RGBX64);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const auto [l, a, b] = labOf(c, x, y);
            auto channel = [](double v) { return quint16(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); };
            reinterpret_cast<QRgba64*>(lab.scanLine(y))[x] = QRgba64::fromRgba64(
                channel(l / 100.0), channel(a / 255.0 + 0.5), channel(b / 255.0 + 0.5), 65535);
        }
    const QImage expected = QImage::fromData(convertImage(
        lab, {"-set", "colorspace", "Lab", "-colorspace", "sRGB", "-depth", "8"}, QStringLiteral("PNG")));
    EXPECT_TRUE(sameImage(image, expected, 1));
    if (c.decode.empty()) { // pixel (0, 0) is white in the default ranges
        EXPECT_TRUE(sameImage(image.copy(0, 0, 1, 1), pixels(1, {0xffffffff}), 1));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, TiffLab,
    ::testing::Values(
        LabCase{"IccLab8", PHOTOMETRIC_ICCLAB, 8},
        LabCase{"IccLab16", PHOTOMETRIC_ICCLAB, 16},
        LabCase{"ItuLab8", PHOTOMETRIC_ITULAB, 8},
        LabCase{"ItuLab16", PHOTOMETRIC_ITULAB, 16},
        LabCase{"ItuLabDecodeRanges", PHOTOMETRIC_ITULAB, 8, {0, 100, -100, 100, -60, 140}}),
    caseName<LabCase>);
// clang-format on

// A little-endian file of one directory, built tag by tag; data blocks go before the directory.
class DirectoryBuilder {
public:
    DirectoryBuilder() { bytes_.raw("II").le16(42).le32(0); }
    // Adds a block and gives its offset.
    quint32 block(const QByteArray& data) {
        if (bytes_.size() % 2)
            bytes_.u8(0);
        const auto at = quint32(bytes_.size());
        bytes_.raw(data);
        return at;
    }
    DirectoryBuilder& shorts(int tag, const QList<quint32>& values) { return add(tag, 3, values); }
    DirectoryBuilder& longs(int tag, const QList<quint32>& values) { return add(tag, 4, values); }
    QByteArray finish() {
        if (bytes_.size() % 2)
            bytes_.u8(0);
        QByteArray file = bytes_;
        const auto directoryAt = quint32(file.size());
        std::memcpy(file.data() + 4, &directoryAt, 4);
        const quint32 valuesAt = directoryAt + 2 + 12 * quint32(entries_.size()) + 4;
        Bytes directory, values;
        directory.le16(int(entries_.size()));
        for (const auto& [tag, entry] : entries_) {
            const auto& [type, list] = entry;
            Bytes value;
            for (quint32 v : list)
                type == 3 ? value.le16(int(v)) : value.le32(v);
            directory.le16(tag).le16(type).le32(quint32(list.size()));
            if (value.size() <= 4) {
                directory.raw(value.data()).fill(int(4 - value.size()), 0);
            } else {
                directory.le32(valuesAt + quint32(values.size()));
                values.raw(value.data());
            }
        }
        directory.le32(0);
        return file + directory.data() + values.data();
    }

private:
    DirectoryBuilder& add(int tag, int type, const QList<quint32>& values) {
        entries_[tag] = {type, values};
        return *this;
    }
    Bytes bytes_;
    std::map<int, std::pair<int, QList<quint32>>> entries_;
};

// A baseline JPEG from Qt, and its parts: the tables each component uses, the sampling of the
// first, and the data of its one scan.
struct JpegParts {
    QByteArray whole;
    QByteArray quantisation[3], dc[3], ac[3]; // of each component
    int across = 1, down = 1;
    QByteArray scan;
};

JpegParts splitJpeg(const QImage& image) {
    JpegParts parts;
    QBuffer buffer(&parts.whole);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", 90)) {
        ADD_FAILURE() << "Qt cannot write JPEG";
        return parts;
    }
    const QByteArray& j = parts.whole;
    auto u8 = [&](qsizetype at) { return int(uchar(j[at])); };
    QMap<int, QByteArray> quantisation, huffman; // by table number; Huffman AC tables from 16
    int quantisationOf[3] = {}, tableOf[3] = {};
    qsizetype at = 2;
    while (at + 4 <= j.size() && u8(at) == 0xff) {
        const int marker = u8(at + 1);
        const qsizetype length = u8(at + 2) << 8 | u8(at + 3);
        const qsizetype body = at + 4, end = at + 2 + length;
        if (marker == 0xdb) {
            for (qsizetype p = body; p + 65 <= end; p += 65)
                quantisation[u8(p) & 15] = j.mid(p + 1, 64);
        } else if (marker == 0xc4) {
            for (qsizetype p = body; p + 17 <= end;) {
                int count = 0;
                for (int i = 1; i <= 16; ++i)
                    count += u8(p + i);
                huffman[(u8(p) >> 4) * 16 + (u8(p) & 15)] = j.mid(p + 1, 16 + count);
                p += 17 + count;
            }
        } else if (marker == 0xc0) {
            for (int c = 0; c < 3; ++c)
                quantisationOf[c] = u8(body + 6 + 3 * c + 2);
            parts.across = u8(body + 7) >> 4;
            parts.down = u8(body + 7) & 15;
        } else if (marker == 0xda) {
            for (int c = 0; c < 3; ++c)
                tableOf[c] = u8(body + 2 + 2 * c);
            parts.scan = j.mid(end, j.size() - 2 - end); // up to the end marker
            break;
        }
        at = end;
    }
    for (int c = 0; c < 3; ++c) {
        parts.quantisation[c] = quantisation.value(quantisationOf[c]);
        parts.dc[c] = huffman.value(tableOf[c] >> 4);
        parts.ac[c] = huffman.value(16 + (tableOf[c] & 15));
    }
    return parts;
}

constexpr int kJpegWidth = 21, kJpegHeight = 11;

struct OldJpegCase {
    const char* name;
    bool whole = true;  // the directory points at the whole JPEG stream; else tables in tags
    bool strip = false; // a strip holds the stream as well
    bool length = true; // the stream's length is given
    uint16_t photometric = PHOTOMETRIC_YCBCR;
    uint16_t orientation = ORIENTATION_TOPLEFT;
};
void PrintTo(const OldJpegCase& c, std::ostream* os) {
    *os << c.name;
}

QByteArray oldJpegTiff(const OldJpegCase& c, const JpegParts& jpeg) {
    DirectoryBuilder d;
    d.shorts(256, {kJpegWidth}).shorts(257, {kJpegHeight}).shorts(258, {8, 8, 8}).shorts(259, {6});
    d.shorts(262, {c.photometric}).shorts(274, {c.orientation}).shorts(277, {3});
    d.shorts(530, {quint32(jpeg.across), quint32(jpeg.down)});
    if (c.whole) {
        const quint32 at = d.block(jpeg.whole);
        d.longs(513, {at});
        if (c.length)
            d.longs(514, {quint32(jpeg.whole.size())});
        if (c.strip)
            d.longs(273, {at}).longs(278, {kJpegHeight}).longs(279, {quint32(jpeg.whole.size())});
    } else {
        QList<quint32> tables[3];
        for (int t = 0; t < 3; ++t)
            for (int component = 0; component < 3; ++component) {
                const QByteArray* of[] = {jpeg.quantisation, jpeg.dc, jpeg.ac};
                tables[t].append(d.block(of[t][component]));
            }
        d.shorts(512, {1}).longs(519, tables[0]).longs(520, tables[1]).longs(521, tables[2]);
        d.longs(273, {d.block(jpeg.scan)}).longs(278, {kJpegHeight}).longs(279, {quint32(jpeg.scan.size())});
    }
    return d.finish();
}

class TiffOldJpeg : public ::testing::TestWithParam<OldJpegCase> {};

// Old-style JPEG that holds a whole JPEG stream shows as JPEG readers show that stream (ImageMagick
// reads such TIFF files in wrong colours, and libtiff repeats each chroma sample over its block); one
// with its tables in tags, as GraphicsMagick reads it through libtiff.
TEST_P(TiffOldJpeg, ReadsAsTheJpegStream) {
    if (!haveConvert() || !haveGm())
        GTEST_SKIP() << "ImageMagick's convert or GraphicsMagick's gm is not installed";
    const OldJpegCase& c = GetParam();
    const JpegParts jpeg = splitJpeg(colorfulImage(kJpegWidth, kJpegHeight));
    ASSERT_FALSE(jpeg.scan.isEmpty());
    const QByteArray file = oldJpegTiff(c, jpeg);
    QString error;
    const QImage image = readTiff(file, &error);
    ASSERT_TRUE(wellFormedResult(image, error));
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    QImage expected = c.whole ? readWithConvert(jpeg.whole, QStringLiteral("JPEG"))
                              : readFlattened(Magick::Graphics, file, QStringLiteral("TIFF"));
    if (c.orientation == ORIENTATION_BOTRIGHT)
        expected = expected.mirrored(true, true);
    EXPECT_TRUE(sameImage(image, expected, 1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, TiffOldJpeg,
    ::testing::Values(
        OldJpegCase{"WholeStream"},
        OldJpegCase{"WholeStreamAlsoAStrip", true, true},
        OldJpegCase{"WholeStreamWithoutLength", true, false, false},
        OldJpegCase{"WholeStreamLabelledRgb", true, false, true, PHOTOMETRIC_RGB},
        OldJpegCase{"WholeStreamOrientation3", true, false, true, PHOTOMETRIC_YCBCR, ORIENTATION_BOTRIGHT},
        OldJpegCase{"TablesInTags", false}),
    caseName<OldJpegCase>);
// clang-format on

// Damage to either form, to the stream's offset and length among the rest, is refused with a reason
// or shows what decodes.
TEST(Tiff, OldJpegSurvivesEveryByteChange) {
    const JpegParts jpeg = splitJpeg(colorfulImage(kJpegWidth, kJpegHeight));
    for (const OldJpegCase& c : {OldJpegCase{"WholeStream"}, OldJpegCase{"TablesInTags", false}}) {
        SCOPED_TRACE(c.name);
        expectEveryByteChangeHandled(readTiff, oldJpegTiff(c, jpeg));
    }
}

// YCbCr with its chroma subsampled 2 x 2, in one plane or in three; rows that the last strip
// lacks to make a whole unit are padding.
QByteArray ycbcrTiff(bool planar) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("y.tif"));
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tiff)
        return {};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kWidth));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kHeight));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(kRowsPerStrip));
    auto sample = [](int x, int y, int s) { return uint8_t(std::lround(level(x, y, s) * 255)); };
    for (int y0 = 0, strip = 0; y0 < kHeight; y0 += kRowsPerStrip, ++strip) {
        const int rows = std::min(kRowsPerStrip, kHeight - y0);
        std::vector<uint8_t> data[3];
        for (int x = 0; x < kWidth; x += 2) {
            if (!planar) {
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        data[0].push_back(sample(x + dx, std::min(y0 + dy, kHeight - 1), 0));
                data[0].push_back(sample(x / 2, y0 / 2, 1));
                data[0].push_back(sample(x / 2, y0 / 2, 2));
            }
        }
        if (planar) {
            for (int y = y0; y < y0 + rows; ++y)
                for (int x = 0; x < kWidth; ++x)
                    data[0].push_back(sample(x, y, 0));
            for (int c = 1; c < 3; ++c)
                for (int x = 0; x < kWidth; x += 2)
                    data[c].push_back(sample(x / 2, y0 / 2, c));
        }
        for (int c = 0; c < (planar ? 3 : 1); ++c)
            TIFFWriteEncodedStrip(tiff, TIFFComputeStrip(tiff, uint32_t(y0), uint16_t(c)), data[c].data(),
                                  tmsize_t(data[c].size()));
    }
    TIFFClose(tiff);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Planar subsampled YCbCr, which libtiff's RGBA conversion refuses, reads as that conversion reads
// the same samples in one plane.
TEST(Tiff, PlanarSubsampledYCbCrReadsAsChunky) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.tif"));
    QFile chunky(path);
    ASSERT_TRUE(chunky.open(QIODevice::WriteOnly));
    chunky.write(ycbcrTiff(false));
    chunky.close();
    TIFF* tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    ASSERT_TRUE(tiff);
    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    std::vector<uint32_t> raster(size_t(kWidth) * kHeight);
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tiff, kWidth, kHeight, raster.data(), ORIENTATION_TOPLEFT, 1));
    TIFFClose(tiff);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = raster[size_t(y) * kWidth + size_t(x)];
            expected.setPixel(x, y, qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p))));
        }
    QString error;
    EXPECT_TRUE(sameImage(readTiff(ycbcrTiff(true), &error), expected, 1)) << error.toStdString();
}

// 16-bit samples come down to 8 bits exactly as they do from a PNG file.
TEST(Tiff, SixteenBitSamplesMapAsInPng) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (const char* type : {"truecolor", "grayscale"}) {
        const QStringList args{"-type", type, "-depth", "16", "-evaluate", "multiply", "0.77"};
        const QImage source = colorfulImage(23, 7);
        const QImage fromPng = codecs::readPng(convertImage(source, args, QStringLiteral("PNG")));
        EXPECT_TRUE(sameImage(readTiff(convertImage(source, args, QStringLiteral("TIFF"))), fromPng)) << type;
    }
}

// A little-endian file of 2 x 2 RGB pixels in one uncompressed strip, its directory first and the
// pixels last, so that a cut loses pixels and not the directory.
QByteArray handMadeTiff(int tileWidth = 0) {
    const int entries = tileWidth ? 11 : 9;
    const int bitsAt = 8 + 2 + entries * 12 + 4;
    const int pixelsAt = bitsAt + 6;
    Bytes b;
    b.raw("II").le16(42).le32(8).le16(entries);
    auto entry = [&](int tag, int type, int count, quint32 value) {
        b.le16(tag).le16(type).le32(quint32(count)).le32(value);
    };
    entry(256, 3, 1, 2);
    entry(257, 3, 1, 2);
    entry(258, 3, 3, quint32(bitsAt));
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    if (tileWidth) {
        entry(277, 3, 1, 3);
        entry(322, 4, 1, quint32(tileWidth));
        entry(323, 4, 1, quint32(tileWidth));
        entry(324, 4, 1, quint32(pixelsAt));
        entry(325, 4, 1, 12);
    } else {
        entry(273, 4, 1, quint32(pixelsAt));
        entry(277, 3, 1, 3);
        entry(278, 3, 1, 2);
        entry(279, 4, 1, 12);
    }
    b.le32(0);
    b.le16(8).le16(8).le16(8);
    b.raw(QByteArray("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12));
    return b;
}

TEST(Tiff, ReadsAHandMadeFile) {
    QString error;
    EXPECT_TRUE(sameImage(readTiff(handMadeTiff(), &error),
                          pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff})))
        << error.toStdString();
}

class TiffRefused : public ::testing::TestWithParam<HostileCase> {};

TEST_P(TiffRefused, WithAReason) {
    expectRefuses(readTiff, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TiffRefused,
    ::testing::Values(
        HostileCase{"NotTiff", [] { return QByteArray("II\x2b\x01 not a TIFF", 14); }, "not a TIFF"},
        HostileCase{"DirectoryPastTheEnd",
                    [] { return Bytes().raw("MM").be16(42).be32(0x7fffffff).fill(20, 0).data(); },
                    "broken TIFF"},
        // One tile of 2^31 pixels a side for a 2 x 2 picture: refused before it is allocated.
        HostileCase{"HugeTile", [] { return handMadeTiff(0x40000000); }, "TIFF"},
        HostileCase{"PastThePixelCap",
                    [] {
                        QByteArray file = handMadeTiff();
                        file[18] = '\x30'; // width and height 30000
                        file[19] = '\x75';
                        file[30] = '\x30';
                        file[31] = '\x75';
                        return file;
                    },
                    "too large"}),
    caseName<HostileCase>);

// A file of width x rows RGB pixels, one row a strip, uncompressed or in PackBits literal runs,
// its directory first and the strips last, so that a cut loses pixels and not the directory.
QByteArray stripsTiff(int width, const QList<QRgb>& colors, bool packBits) {
    const int rows = int(colors.size()) / width;
    const int rowBytes = width * 3 + (packBits ? 1 : 0);
    constexpr int entries = 9;
    const int arraysAt = 8 + 2 + entries * 12 + 4;
    const int stripsAt = arraysAt + 6 + 8 * rows;
    Bytes b;
    b.raw("II").le16(42).le32(8).le16(entries);
    auto entry = [&](int tag, int type, int count, quint32 value) {
        b.le16(tag).le16(type).le32(quint32(count)).le32(value);
    };
    entry(256, 3, 1, quint32(width));
    entry(257, 3, 1, quint32(rows));
    entry(258, 3, 3, quint32(arraysAt));
    entry(259, 3, 1, packBits ? 32773 : 1);
    entry(262, 3, 1, 2);
    entry(273, 4, rows, rows == 1 ? quint32(stripsAt) : quint32(arraysAt + 6));
    entry(277, 3, 1, 3);
    entry(278, 3, 1, 1);
    entry(279, 4, rows, rows == 1 ? quint32(rowBytes) : quint32(arraysAt + 6 + 4 * rows));
    b.le32(0);
    b.le16(8).le16(8).le16(8);
    for (int i = 0; i < rows; ++i)
        b.le32(quint32(stripsAt + i * rowBytes));
    for (int i = 0; i < rows; ++i)
        b.le32(quint32(rowBytes));
    for (int y = 0; y < rows; ++y) {
        if (packBits)
            b.u8(width * 3 - 1); // one literal run of the whole row
        for (int x = 0; x < width; ++x) {
            const QRgb c = colors[y * width + x];
            b.u8(qRed(c)).u8(qGreen(c)).u8(qBlue(c));
        }
    }
    return b;
}

const QList<QRgb> kStripColors{0xffff0000, 0xff00ff00, 0xff0000ff, 0xff102030, 0xff405060,
                               0xff708090, 0xff000000, 0xff123456, 0xffabcdef};

// A file cut short shows every pixel it holds whole, and the rest white: of an uncompressed strip,
// each whole pixel; of a compressed one, the rows that decode.
TEST(Tiff, CutOffFileShowsWhatItHolds) {
    constexpr QRgb white = 0xffffffff;
    const QList<QRgb> lastRowWhite{kStripColors.begin(), kStripColors.begin() + 6};
    struct Cut {
        const char* name;
        QByteArray file;
        QList<QRgb> expected;
    };
    const Cut cuts[] = {
        {"LastStripOneByteShort", stripsTiff(3, kStripColors, false).chopped(1),
         kStripColors.mid(0, 8) + QList<QRgb>{white}},
        {"InsideFirstStrip", stripsTiff(3, kStripColors, false).chopped(23),
         QList<QRgb>{0xffff0000, white, white, white, white, white, white, white, white}},
        {"PackBitsLastStripOneByteShort", stripsTiff(3, kStripColors, true).chopped(1),
         lastRowWhite + QList<QRgb>{white, white, white}},
        {"PackBitsLastStripMissing", stripsTiff(3, kStripColors, true).chopped(10),
         lastRowWhite + QList<QRgb>{white, white, white}},
    };
    for (const Cut& cut : cuts) {
        QString error;
        const QImage image = readCopy(readTiff, cut.file, &error);
        EXPECT_TRUE(sameImage(image, pixels(3, cut.expected))) << cut.name << ": " << error.toStdString();
    }
}

// Every cut of a file either is refused with a reason or shows the pixels it holds and white.
TEST(Tiff, HandMadeFileSurvivesEveryCutAndByteChange) {
    const QByteArray file = stripsTiff(3, kStripColors, false);
    const qsizetype pixelsAt = file.size() - 27;
    for (qsizetype length = 0; length < file.size(); ++length) {
        QString error;
        const QImage image = readCopy(readTiff, QByteArrayView(file).first(length), &error);
        ASSERT_TRUE(wellFormedResult(image, error)) << "cut to " << length;
        if (length <= pixelsAt + 2) {
            EXPECT_TRUE(image.isNull()) << "cut to " << length;
            continue;
        }
        QList<QRgb> expected = kStripColors;
        for (qsizetype i = (length - pixelsAt) / 3; i < expected.size(); ++i)
            expected[i] = 0xffffffff;
        EXPECT_TRUE(sameImage(image, pixels(3, expected))) << "cut to " << length;
    }
    expectEveryByteChangeHandled(readTiff, handMadeTiff());
    expectEveryByteChangeHandled(readTiff, file);
}

// Opening a TIFF goes through our reader, not Qt's, which refuses CMYK.
TEST(Tiff, OpeningUsesOurReader) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    codecs::registerDecoders();
    const QByteArray file =
        convertImage(colorfulImage(23, 7), {"-colorspace", "CMYK"}, QStringLiteral("TIFF"));
    const platform::PicturePtr picture = platform::decodePicture(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(sameImage(picture->image(), readTiff(file)));
}

} // namespace
