#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "reader_cases.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>

using namespace codectest;
using codecs::readPhotoshop;

namespace {

// Every field has a default, so that a case names only the fields it changes.
struct Psd {
    int version = 1;
    int channels = 1;
    quint32 width = 2;
    quint32 height = 2;
    int depth = 8;
    int mode = 1; // grey
    QByteArray modeData{};
    QByteArray resources{};
    QByteArray layers{};
    int compression = 0;
    QByteArray image = QByteArray("\x10\x20\x30\x40", 4);
};

QByteArray psdFile(const Psd& s) {
    Bytes b;
    b.raw("8BPS")
        .be16(s.version)
        .fill(6, 0)
        .be16(s.channels)
        .be32(s.height)
        .be32(s.width)
        .be16(s.depth)
        .be16(s.mode);
    b.be32(quint32(s.modeData.size())).raw(s.modeData);
    b.be32(quint32(s.resources.size())).raw(s.resources);
    if (s.version == 1)
        b.be32(quint32(s.layers.size()));
    else
        b.be64(quint64(s.layers.size()));
    b.raw(s.layers).be16(s.compression).raw(s.image);
    return b;
}

// A resource block with an empty name.
QByteArray resource(int id, const QByteArray& content) {
    Bytes b;
    b.raw("8BIM").be16(id).be16(0).be32(quint32(content.size())).raw(content);
    if (content.size() % 2)
        b.u8(0);
    return b;
}

QByteArray planarPalette(const QList<QRgb>& colors) {
    QByteArray p(768, '\0');
    for (int i = 0; i < colors.size(); ++i) {
        p[i] = char(qRed(colors[i]));
        p[256 + i] = char(qGreen(colors[i]));
        p[512 + i] = char(qBlue(colors[i]));
    }
    return p;
}

// PackBits rows of a 2x2 picture: a table of counts, then the packed rows.
QByteArray packedRows(const QList<QByteArray>& rows) {
    Bytes b;
    for (const QByteArray& row : rows)
        b.be16(int(row.size()));
    for (const QByteArray& row : rows)
        b.raw(row);
    return b;
}

// The composite's compression field, found by the section lengths.
int compressionOf(const QByteArray& file) {
    const auto u32 = [&](qsizetype at) {
        return at + 4 <= file.size() ? qFromBigEndian<quint32>(file.constData() + at) : quint32(0);
    };
    const bool large = file.size() > 5 && file[5] == 2;
    qsizetype at = 26;
    at += 4 + u32(at);
    at += 4 + u32(at);
    at += large ? 8 + ((qsizetype(u32(at)) << 32) | u32(at + 4)) : 4 + u32(at);
    return at + 2 <= file.size() ? (uchar(file[at]) << 8) | uchar(file[at + 1]) : -1;
}

// Files written by ImageMagick, in each variant it makes, read back pixel for pixel.
struct MagickCase {
    const char* name;
    QImage (*source)(int, int);
    const char* format;
    int mode;
    int depth;
    int compression; // 0 raw, 1 RLE
    QStringList args;
    int tolerance = 0;
};
void PrintTo(const MagickCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopFromImageMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(PhotoshopFromImageMagick, ReadsEveryPixel) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const MagickCase& c = GetParam();
    const QImage source = c.source(23, 7); // 23 bits make a bitmap row end mid-byte
    const QStringList args = c.args + QStringList{"-compress", c.compression ? "RLE" : "None"};
    const QByteArray file = convertImage(source, args, QString::fromLatin1(c.format));
    ASSERT_GE(file.size(), 26);
    // Make sure the file is the variant this case is about.
    EXPECT_EQ(uchar(file[23]), c.depth);
    EXPECT_EQ(uchar(file[25]), c.mode);
    EXPECT_EQ(compressionOf(file), c.compression);

    QString error;
    const QImage image = readPhotoshop(file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    EXPECT_TRUE(sameImage(image, source, c.tolerance));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, PhotoshopFromImageMagick,
    ::testing::Values(
        MagickCase{"Rgb8Raw", colorfulImage, "PSD", 3, 8, 0, {"-type", "truecolor", "-depth", "8"}},
        MagickCase{"Rgb8Rle", colorfulImage, "PSD", 3, 8, 1, {"-type", "truecolor", "-depth", "8"}},
        MagickCase{"Rgb16Raw", colorfulImage, "PSD", 3, 16, 0, {"-type", "truecolor", "-depth", "16"}},
        MagickCase{"Rgb16Rle", colorfulImage, "PSD", 3, 16, 1, {"-type", "truecolor", "-depth", "16"}},
        MagickCase{"RgbWithAlpha", colorfulImage, "PSD", 3, 8, 1, {"-type", "truecolor", "-alpha", "on"}},
        MagickCase{"Grey8Raw", greyImage, "PSD", 1, 8, 0, {"-type", "grayscale", "-depth", "8"}},
        MagickCase{"Grey8Rle", greyImage, "PSD", 1, 8, 1, {"-type", "grayscale", "-depth", "8"}},
        MagickCase{"Grey16Raw", greyImage, "PSD", 1, 16, 0, {"-type", "grayscale", "-depth", "16"}},
        MagickCase{"Grey16Rle", greyImage, "PSD", 1, 16, 1, {"-type", "grayscale", "-depth", "16"}},
        MagickCase{"IndexedRaw", fewColorsImage, "PSD", 2, 8, 0, {"-type", "palette"}},
        MagickCase{"IndexedRle", fewColorsImage, "PSD", 2, 8, 1, {"-type", "palette"}},
        MagickCase{"BitmapRaw", blackAndWhiteImage, "PSD", 0, 1, 0, {"-type", "bilevel", "-depth", "1"}},
        MagickCase{"BitmapRle", blackAndWhiteImage, "PSD", 0, 1, 1, {"-type", "bilevel", "-depth", "1"}},
        // CMYK samples are 8-bit after ImageMagick's conversion: a level of rounding either way.
        MagickCase{"Cmyk", colorfulImage, "PSD", 4, 8, 1, {"-colorspace", "cmyk", "-depth", "8"}, 1},
        MagickCase{"LargeDocumentRaw", colorfulImage, "PSB", 3, 8, 0, {"-type", "truecolor", "-depth", "8"}},
        MagickCase{"LargeDocumentRle", colorfulImage, "PSB", 3, 16, 1, {"-type", "truecolor", "-depth", "16"}}),
    caseName<MagickCase>);
// clang-format on

// Files with transparency, compared with ImageMagick's reading flattened over white. It writes
// straight colours, so its reader is told not to take them as matted with white.
struct TransparentCase {
    const char* name;
    QImage (*source)(int, int);
    const char* format;
    int mode;
    int depth;
    int colorPlanes;
    QStringList args;
};
void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopWithTransparency : public ::testing::TestWithParam<TransparentCase> {};

TEST_P(PhotoshopWithTransparency, FlattensOverWhite) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const TransparentCase& c = GetParam();
    const QByteArray file =
        convertImage(withTransparency(c.source(23, 7)), c.args, QString::fromLatin1(c.format));
    ASSERT_GE(file.size(), 26);
    EXPECT_EQ(qFromBigEndian<quint16>(file.constData() + 12), c.colorPlanes + 1);
    EXPECT_EQ(uchar(file[23]), c.depth);
    EXPECT_EQ(uchar(file[25]), c.mode);

    QString error;
    const QImage image = readPhotoshop(file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    const QImage expected =
        readFlattenedWithConvert(file, QString::fromLatin1(c.format), {"-define", "psd:alpha-unblend=off"});
    EXPECT_TRUE(sameImage(image, expected, 1));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, PhotoshopWithTransparency,
    ::testing::Values(
        TransparentCase{"Rgb8Raw", colorfulImage, "PSD", 3, 8, 3, {"-type", "truecoloralpha", "-depth", "8", "-compress", "None"}},
        TransparentCase{"Rgb8Rle", colorfulImage, "PSD", 3, 8, 3, {"-type", "truecoloralpha", "-depth", "8", "-compress", "RLE"}},
        TransparentCase{"Rgb16Rle", colorfulImage, "PSD", 3, 16, 3, {"-type", "truecoloralpha", "-depth", "16", "-compress", "RLE"}},
        TransparentCase{"Grey8Raw", greyImage, "PSD", 1, 8, 1, {"-type", "grayscalealpha", "-depth", "8", "-compress", "None"}},
        TransparentCase{"Grey16Rle", greyImage, "PSD", 1, 16, 1, {"-type", "grayscalealpha", "-depth", "16", "-compress", "RLE"}},
        TransparentCase{"Cmyk8Rle", colorfulImage, "PSD", 4, 8, 4, {"-colorspace", "cmyk", "-depth", "8", "-compress", "RLE"}},
        TransparentCase{"Cmyk16Raw", colorfulImage, "PSD", 4, 16, 4, {"-colorspace", "cmyk", "-depth", "16", "-compress", "None"}},
        TransparentCase{"LargeDocument", colorfulImage, "PSB", 3, 8, 3, {"-type", "truecoloralpha", "-depth", "8"}}),
    caseName<TransparentCase>);
// clang-format on

TEST(Photoshop, ImageMagickRleFileSurvivesEveryCutAndByteChange) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray file =
        convertImage(fewColorsImage(5, 3), QStringList{"-type", "palette", "-compress", "RLE"}, "PSD");
    expectSurvivesDamage(readPhotoshop, file);
}

// Hand-built files for what ImageMagick does not write.
class PhotoshopBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(PhotoshopBuilt, ReadsEveryPixel) {
    expectReads(readPhotoshop, GetParam());
}

const QList<QRgb> greys{0xff101010, 0xff202020, 0xff303030, 0xff404040};
const QList<QRgb> kGreysOverWhite{0xff101010, 0xffffffff, 0xff979797, 0xffcfcfcf};

INSTANTIATE_TEST_SUITE_P(
    Variants, PhotoshopBuilt,
    ::testing::Values(
        BuiltCase{"Duotone", psdFile({.mode = 8, .modeData = QByteArray(20, '\x7f')}), pixels(2, greys)},
        BuiltCase{"GreyRleWithNoOpFlags",
                  psdFile({.compression = 1,
                           .image = packedRows({QByteArray("\x80\x01\x10\x20\x80", 5),
                                                QByteArray("\x01\x30\x40", 3)})}),
                  pixels(2, greys)},
        // Index 2 lies past the three colours the colour count resource lists: black.
        BuiltCase{"IndexedPastColourCount",
                  psdFile({.mode = 2,
                           .modeData = planarPalette({0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}),
                           .resources = resource(1005, QByteArray(16, '\0')) +
                                        resource(1046, QByteArray("\x00\x02", 2)),
                           .image = QByteArray("\x00\x01\x02\x03", 4)}),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xff000000, 0xff000000})},
        // A resource block claiming more than its section holds is ignored; the section length rules.
        BuiltCase{"ResourceBlockLying",
                  psdFile({.resources = QByteArray("8BIM\x04\x16\x00\x00\x7f\xff\xff\xff", 12)}),
                  pixels(2, greys)},
        BuiltCase{"RgbWithSpotChannels",
                  psdFile({.channels = 5,
                           .mode = 3,
                           .image = QByteArray(4, '\x10') + QByteArray(4, '\x20') + QByteArray(4, '\x30')}),
                  pixels(2, {0xff102030, 0xff102030, 0xff102030, 0xff102030})},
        BuiltCase{"Cmyk",
                  psdFile({.channels = 4,
                           .mode = 4,
                           .image = QByteArray("\xff\x00\xff\xff"
                                               "\x00\xff\xff\xff"
                                               "\x00\x00\xff\xff"
                                               "\xff\xff\xff\x80",
                                               16)}),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xffffffff, 0xff808080})},
        // Grey levels over the alphas 255, 0, 128 and 64, flattened over white.
        BuiltCase{"GreyWithTransparency",
                  psdFile({.channels = 2,
                           .layers = Bytes().be32(2).be16(0xffff).data(), // a negative layer count
                           .image = QByteArray("\x10\x20\x30\x40\xff\x00\x80\x40", 8)}),
                  pixels(2, kGreysOverWhite)},
        // More than 8 bits: the layer count is in a tagged block after an empty layer info.
        BuiltCase{"SixteenBitsWithTransparencyInTaggedBlock",
                  psdFile({.channels = 2,
                           .depth = 16,
                           .layers = Bytes().be32(0).be32(0).raw("8BIMLr16").be32(2).be16(0xffff).data(),
                           .image = Bytes()
                                        .be16(0x1010)
                                        .be16(0x2020)
                                        .be16(0x3030)
                                        .be16(0x4040)
                                        .be16(0xffff)
                                        .be16(0)
                                        .be16(0x8080)
                                        .be16(0x4040)
                                        .data()}),
                  pixels(2, kGreysOverWhite)},
        // With a layer count that is not negative, an extra channel is a saved selection.
        BuiltCase{"ExtraChannelThatIsNoTransparency",
                  psdFile({.channels = 2,
                           .layers = Bytes().be32(2).be16(1).data(),
                           .image = QByteArray("\x10\x20\x30\x40\xff\x00\x80\x40", 8)}),
                  pixels(2, greys)},
        BuiltCase{"LargeDocumentRle",
                  psdFile({.version = 2,
                           .layers = QByteArray(6, '\0'),
                           .compression = 1,
                           .image = Bytes().be32(3).be32(3).raw("\x01\x10\x20\x01\x30\x40").data()}),
                  pixels(2, greys)}),
    caseName<BuiltCase>);

// Broken and hostile files: each must fail with the reason named.
class PhotoshopHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(PhotoshopHostile, FailsCleanly) {
    expectRefuses(readPhotoshop, GetParam());
}

QByteArray rleGrey(const QByteArray& table, const QByteArray& rows) {
    return psdFile({.compression = 1, .image = table + rows});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoshopHostile,
    ::testing::Values(
        HostileCase{"Empty", [] { return QByteArray(); }, "not a Photoshop"},
        HostileCase{"WrongSignature", [] { return psdFile(Psd()).replace(0, 4, "8BPX"); }, "not a Photoshop"},
        HostileCase{"ShortHeader", [] { return psdFile(Psd()).first(20); }, "truncated"},
        HostileCase{"Version3", [] { return psdFile({.version = 3}); }, "version"},
        HostileCase{"NoChannels", [] { return psdFile({.channels = 0}); }, "header"},
        HostileCase{"TooManyChannels", [] { return psdFile({.channels = 57}); }, "header"},
        HostileCase{"ZeroWidth", [] { return psdFile({.width = 0}); }, "header"},
        HostileCase{"PastPsdSideLimit", [] { return psdFile({.width = 30001}); }, "header"},
        HostileCase{"PastPictureCap", [] { return psdFile({.width = 30000, .height = 30000}); }, "too large"},
        HostileCase{"HugeLargeDocument",
                    [] { return psdFile({.version = 2, .width = 300000, .height = 300000}); }, "too large"},
        HostileCase{"Depth32", [] { return psdFile({.depth = 32}); }, "bit depth"},
        HostileCase{"Depth7", [] { return psdFile({.depth = 7}); }, "bit depth"},
        HostileCase{"LabMode", [] { return psdFile({.channels = 3, .mode = 9}); }, "colour mode"},
        HostileCase{"BitmapAt8Bits", [] { return psdFile({.mode = 0}); }, "header"},
        HostileCase{"GreyAt1Bit", [] { return psdFile({.depth = 1}); }, "header"},
        HostileCase{"RgbWithOneChannel", [] { return psdFile({.mode = 3}); }, "colour channels"},
        HostileCase{"IndexedWithShortPalette",
                    [] { return psdFile({.mode = 2, .modeData = QByteArray(767, '\0')}); }, "palette"},
        HostileCase{"ModeDataPastEnd",
                    [] { return psdFile(Psd()).replace(26, 4, QByteArray("\x00\x01\x00\x00", 4)); },
                    "truncated"},
        HostileCase{"ResourcesPastEnd", [] { return psdFile(Psd()).replace(30, 4, "\xff\xff\xff\xff"); },
                    "truncated"},
        HostileCase{"LayersPastEnd", [] { return psdFile(Psd()).replace(34, 4, "\x7f\xff\xff\xff"); },
                    "truncated"},
        HostileCase{"LargeDocumentLayersPastEnd",
                    [] { return psdFile({.version = 2}).replace(34, 8, QByteArray(8, '\xff')); },
                    "truncated"},
        HostileCase{"TransparencyMissing",
                    [] { return psdFile({.channels = 2, .layers = Bytes().be32(2).be16(0xffff).data()}); },
                    "truncated"},
        HostileCase{"ZipCompression", [] { return psdFile({.compression = 2}); }, "compression"},
        HostileCase{"RawDataShort", [] { return psdFile({.image = QByteArray(3, '\0')}); }, "truncated"},
        HostileCase{"RleTablePastEnd",
                    [] { return psdFile({.compression = 1, .image = QByteArray(3, '\0')}); }, "truncated"},
        HostileCase{"RleCountsPastEnd",
                    [] { return rleGrey(Bytes().be16(3).be16(0x7fff), "\x01\x10\x20\x01\x30\x40"); },
                    "truncated"},
        HostileCase{"RleZeroCount", [] { return rleGrey(Bytes().be16(0).be16(3), "\x01\x30\x40"); }, "RLE"},
        HostileCase{
            "RleRowOverrun",
            [] { return rleGrey(Bytes().be16(3).be16(3), QByteArray("\xfd\x10\x01\x01\x30\x40", 6)); },
            "RLE"},
        HostileCase{"RleRowShort",
                    [] { return rleGrey(Bytes().be16(2).be16(3), QByteArray("\x00\x10\x01\x30\x40", 5)); },
                    "RLE"},
        HostileCase{
            "RleLiteralPastRowCount",
            [] { return rleGrey(Bytes().be16(2).be16(4), QByteArray("\x01\x10\x01\x30\x40\x00", 6)); },
            "RLE"},
        HostileCase{
            "RleRunWithoutValue",
            [] { return rleGrey(Bytes().be16(3).be16(3), QByteArray("\x00\x10\xff\x01\x30\x40", 6)); },
            "RLE"}),
    caseName<HostileCase>);

TEST(Photoshop, HandBuiltRleFileSurvivesEveryCutAndByteChange) {
    const QByteArray file = psdFile({.channels = 3,
                                     .mode = 3,
                                     .compression = 1,
                                     .image = packedRows({"\x01\x10\x20", "\xff\x30", "\x01\x50\x60",
                                                          "\xff\x70", "\x01\x90\xa0", "\xff\xb0"})});
    expectSurvivesDamage(readPhotoshop, file);
    const QByteArray transparent =
        psdFile({.channels = 2,
                 .layers = Bytes().be32(2).be16(0xffff).data(),
                 .compression = 1,
                 .image = packedRows({"\x01\x10\x20", "\xff\x30", "\x01\xff\x40", "\xff\x80"})});
    expectSurvivesDamage(readPhotoshop, transparent);
}

} // namespace
