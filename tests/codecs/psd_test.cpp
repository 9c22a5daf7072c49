#include "codec_test_util.h"
#include "codecs/decoders.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace codectest;
using codecs::readPhotoshop;

namespace {

struct Psd {
    int version = 1;
    int channels = 1;
    quint32 width = 2;
    quint32 height = 2;
    int depth = 8;
    int mode = 1; // grey
    QByteArray modeData;
    QByteArray resources;
    QByteArray layers;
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

// A file made from the defaults above with some fields changed.
QByteArray psd(void (*edit)(Psd&)) {
    Psd s;
    edit(s);
    return psdFile(s);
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

QImage pixels(int width, const QList<QRgb>& colors) {
    QImage image(width, int(colors.size()) / width, QImage::Format_RGB32);
    for (int i = 0; i < colors.size(); ++i)
        reinterpret_cast<QRgb*>(image.scanLine(i / width))[i % width] = colors[i];
    return image;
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
    [](const ::testing::TestParamInfo<MagickCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Photoshop, ImageMagickRleFileSurvivesEveryCutAndByteChange) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray file =
        convertImage(fewColorsImage(5, 3), QStringList{"-type", "palette", "-compress", "RLE"}, "PSD");
    ASSERT_FALSE(readPhotoshop(file).isNull());
    expectEveryTruncationFails(readPhotoshop, file);
    expectEveryByteChangeHandled(readPhotoshop, file);
}

// Hand-built files for what ImageMagick does not write.
struct BuiltCase {
    const char* name;
    QByteArray file;
    QImage expected;
};
void PrintTo(const BuiltCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(PhotoshopBuilt, ReadsEveryPixel) {
    QString error;
    const QImage image = readPhotoshop(GetParam().file, &error);
    EXPECT_TRUE(sameImage(image, GetParam().expected)) << error.toStdString();
}

const QList<QRgb> greys{0xff101010, 0xff202020, 0xff303030, 0xff404040};

INSTANTIATE_TEST_SUITE_P(
    Variants, PhotoshopBuilt,
    ::testing::Values(
        BuiltCase{"Duotone", psd([](Psd& p) {
                      p.mode = 8;
                      p.modeData = QByteArray(20, '\x7f');
                  }),
                  pixels(2, greys)},
        BuiltCase{
            "GreyRleWithNoOpFlags", psd([](Psd& p) {
                p.compression = 1;
                p.image = packedRows({QByteArray("\x80\x01\x10\x20\x80", 5), QByteArray("\x01\x30\x40", 3)});
            }),
            pixels(2, greys)},
        // Index 2 lies past the three colours the colour count resource lists: black.
        BuiltCase{"IndexedPastColourCount", psd([](Psd& p) {
                      p.mode = 2;
                      p.modeData = planarPalette({0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});
                      p.resources =
                          resource(1005, QByteArray(16, '\0')) + resource(1046, QByteArray("\x00\x02", 2));
                      p.image = QByteArray("\x00\x01\x02\x03", 4);
                  }),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xff000000, 0xff000000})},
        // A resource block claiming more than its section holds is ignored; the section length rules.
        BuiltCase{"ResourceBlockLying",
                  psd([](Psd& p) { p.resources = QByteArray("8BIM\x04\x16\x00\x00\x7f\xff\xff\xff", 12); }),
                  pixels(2, greys)},
        BuiltCase{"RgbWithSpotChannels", psd([](Psd& p) {
                      p.channels = 5;
                      p.mode = 3;
                      p.image = QByteArray(4, '\x10') + QByteArray(4, '\x20') + QByteArray(4, '\x30');
                  }),
                  pixels(2, {0xff102030, 0xff102030, 0xff102030, 0xff102030})},
        BuiltCase{"Cmyk", psd([](Psd& p) {
                      p.channels = 4;
                      p.mode = 4;
                      p.image = QByteArray("\xff\x00\xff\xff"
                                           "\x00\xff\xff\xff"
                                           "\x00\x00\xff\xff"
                                           "\xff\xff\xff\x80",
                                           16);
                  }),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xffffffff, 0xff808080})},
        BuiltCase{"LargeDocumentRle", psd([](Psd& p) {
                      p.version = 2;
                      p.layers = QByteArray(6, '\0');
                      p.compression = 1;
                      p.image = Bytes().be32(3).be32(3).raw("\x01\x10\x20\x01\x30\x40").data();
                  }),
                  pixels(2, greys)}),
    [](const ::testing::TestParamInfo<BuiltCase>& info) { return std::string(info.param.name); });

// Broken and hostile files: each must fail with the reason named.
struct HostileCase {
    const char* name;
    std::function<QByteArray()> file;
    const char* reason;
};
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(PhotoshopHostile, FailsCleanly) {
    QString error;
    const QImage image = readPhotoshop(GetParam().file(), &error);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().reason))) << error.toStdString();
}

QByteArray rleGrey(const QByteArray& table, const QByteArray& rows) {
    Psd s;
    s.compression = 1;
    s.image = table + rows;
    return psdFile(s);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhotoshopHostile,
    ::testing::Values(
        HostileCase{"Empty", [] { return QByteArray(); }, "not a Photoshop"},
        HostileCase{"WrongSignature", [] { return psdFile(Psd()).replace(0, 4, "8BPX"); }, "not a Photoshop"},
        HostileCase{"ShortHeader", [] { return psdFile(Psd()).first(20); }, "truncated"},
        HostileCase{"Version3", [] { return psd([](Psd& p) { p.version = 3; }); }, "version"},
        HostileCase{"NoChannels", [] { return psd([](Psd& p) { p.channels = 0; }); }, "header"},
        HostileCase{"TooManyChannels", [] { return psd([](Psd& p) { p.channels = 57; }); }, "header"},
        HostileCase{"ZeroWidth", [] { return psd([](Psd& p) { p.width = 0; }); }, "header"},
        HostileCase{"PastPsdSideLimit", [] { return psd([](Psd& p) { p.width = 30001; }); }, "header"},
        HostileCase{"PastPictureCap",
                    [] {
                        return psd([](Psd& p) {
                            p.width = 30000;
                            p.height = 30000;
                        });
                    },
                    "too large"},
        HostileCase{"HugeLargeDocument",
                    [] {
                        return psd([](Psd& p) {
                            p.version = 2;
                            p.width = 300000;
                            p.height = 300000;
                        });
                    },
                    "too large"},
        HostileCase{"Depth32", [] { return psd([](Psd& p) { p.depth = 32; }); }, "bit depth"},
        HostileCase{"Depth7", [] { return psd([](Psd& p) { p.depth = 7; }); }, "bit depth"},
        HostileCase{"LabMode",
                    [] {
                        return psd([](Psd& p) {
                            p.channels = 3;
                            p.mode = 9;
                        });
                    },
                    "colour mode"},
        HostileCase{"BitmapAt8Bits", [] { return psd([](Psd& p) { p.mode = 0; }); }, "header"},
        HostileCase{"GreyAt1Bit", [] { return psd([](Psd& p) { p.depth = 1; }); }, "header"},
        HostileCase{"RgbWithOneChannel", [] { return psd([](Psd& p) { p.mode = 3; }); }, "colour channels"},
        HostileCase{"IndexedWithShortPalette",
                    [] {
                        return psd([](Psd& p) {
                            p.mode = 2;
                            p.modeData = QByteArray(767, '\0');
                        });
                    },
                    "palette"},
        HostileCase{"ModeDataPastEnd",
                    [] { return psdFile(Psd()).replace(26, 4, QByteArray("\x00\x01\x00\x00", 4)); },
                    "truncated"},
        HostileCase{"ResourcesPastEnd", [] { return psdFile(Psd()).replace(30, 4, "\xff\xff\xff\xff"); },
                    "truncated"},
        HostileCase{"LayersPastEnd", [] { return psdFile(Psd()).replace(34, 4, "\x7f\xff\xff\xff"); },
                    "truncated"},
        HostileCase{"LargeDocumentLayersPastEnd",
                    [] { return psd([](Psd& p) { p.version = 2; }).replace(34, 8, QByteArray(8, '\xff')); },
                    "truncated"},
        HostileCase{"ZipCompression", [] { return psd([](Psd& p) { p.compression = 2; }); }, "compression"},
        HostileCase{"RawDataShort", [] { return psd([](Psd& p) { p.image = QByteArray(3, '\0'); }); },
                    "truncated"},
        HostileCase{"RleTablePastEnd",
                    [] {
                        return psd([](Psd& p) {
                            p.compression = 1;
                            p.image = QByteArray(3, '\0');
                        });
                    },
                    "truncated"},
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
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(Photoshop, HandBuiltRleFileSurvivesEveryCutAndByteChange) {
    const QByteArray file = (psd([](Psd& p) {
        p.channels = 3;
        p.mode = 3;
        p.compression = 1;
        p.image =
            packedRows({"\x01\x10\x20", "\xff\x30", "\x01\x50\x60", "\xff\x70", "\x01\x90\xa0", "\xff\xb0"});
    }));
    ASSERT_FALSE(readPhotoshop(file).isNull());
    expectEveryTruncationFails(readPhotoshop, file);
    expectEveryByteChangeHandled(readPhotoshop, file);
}

} // namespace
