#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "codecs/registration.h"
#include "platform/picturedecoding.h"
#include "reader_cases.h"

#include <gtest/gtest.h>

#include <ostream>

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
        HostileCase{"CutInsidePixels", [] { return handMadeTiff().chopped(5); }, "broken TIFF"},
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

TEST(Tiff, HandMadeFileSurvivesEveryCutAndByteChange) {
    expectSurvivesDamage(readTiff, handMadeTiff());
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
