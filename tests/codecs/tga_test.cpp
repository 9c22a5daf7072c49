#include "codec_test_util.h"
#include "codecs/decoders.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace codectest;
using codecs::readTarga;

namespace {

struct Tga {
    QByteArray id;
    int mapType = 0;
    int imageType = 2;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
    int width = 2;
    int height = 2;
    int bits = 24;
    int descriptor = 0x20; // top to bottom
    QByteArray map;
    QByteArray pixels = QByteArray("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12);
    QByteArray tail;
};

QByteArray tgaFile(const Tga& t) {
    Bytes b;
    b.u8(int(t.id.size())).u8(t.mapType).u8(t.imageType).le16(t.mapFirst).le16(t.mapLength).u8(t.mapBits);
    b.le16(0).le16(0).le16(t.width).le16(t.height).u8(t.bits).u8(t.descriptor);
    b.raw(t.id).raw(t.map).raw(t.pixels).raw(t.tail);
    return b;
}

// A file made from the defaults above with some fields changed.
QByteArray tga(void (*edit)(Tga&)) {
    Tga t;
    edit(t);
    return tgaFile(t);
}

QImage pixels(int width, const QList<QRgb>& colors) {
    QImage image(width, int(colors.size()) / width, QImage::Format_RGB32);
    for (int i = 0; i < colors.size(); ++i)
        reinterpret_cast<QRgb*>(image.scanLine(i / width))[i % width] = colors[i];
    return image;
}

// The default picture: red, green / blue, white.
const QImage kFourColors = pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});

// Files written by ImageMagick. It stores rows top first whatever origin its header names, so files
// that do not name the top-left origin read back mirrored the way their header says.
enum Mirror { None, Vertical, Horizontal, Both };

struct MagickCase {
    const char* name;
    QImage (*source)(int, int);
    int imageType;
    int bits;
    int descriptor;
    Mirror mirror;
    QStringList args;
    // ImageMagick writes 5-bit channels lossily, so those files are compared with its own reading
    // of them. It widens 5 bits to 8 by rounding, we by repeating the top bits: a level apart at most.
    bool compareWithImageMagick = false;
};
void PrintTo(const MagickCase& c, std::ostream* os) {
    *os << c.name;
}

class TargaFromImageMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(TargaFromImageMagick, ReadsEveryPixel) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const MagickCase& c = GetParam();
    const QImage source = c.source(23, 7);
    const QByteArray file = convertImage(source, c.args, QStringLiteral("TGA"));
    ASSERT_GE(file.size(), 18);
    // Make sure the file is the variant this case is about.
    EXPECT_EQ(uchar(file[2]), c.imageType);
    EXPECT_EQ(uchar(file[16]), c.bits);
    EXPECT_EQ(uchar(file[17]), c.descriptor);

    QString error;
    const QImage image = readTarga(file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    if (c.compareWithImageMagick) {
        EXPECT_TRUE(sameImage(image, readWithConvert(file, QStringLiteral("TGA")), 1));
        return;
    }
    const bool horizontal = c.mirror == Horizontal || c.mirror == Both;
    const bool vertical = c.mirror == Vertical || c.mirror == Both;
    EXPECT_TRUE(sameImage(image, source.mirrored(horizontal, vertical)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, TargaFromImageMagick,
    ::testing::Values(
        MagickCase{"TrueColorRaw", colorfulImage, 2, 24, 0x20, None, {"-type", "truecolor", "-orient", "TopLeft"}},
        MagickCase{"TrueColorRle", colorfulImage, 10, 24, 0x20, None, {"-type", "truecolor", "-orient", "TopLeft", "-compress", "RLE"}},
        MagickCase{"TrueColorWithAlpha", colorfulImage, 2, 32, 0x28, None, {"-type", "truecolor", "-alpha", "on", "-orient", "TopLeft"}},
        MagickCase{"TrueColorWithAlphaRle", colorfulImage, 10, 32, 0x28, None, {"-type", "truecolor", "-alpha", "on", "-orient", "TopLeft", "-compress", "RLE"}},
        MagickCase{"FiveBitsRaw", colorfulImage, 2, 16, 0x20, None, {"-type", "truecolor", "-depth", "5", "-orient", "TopLeft"}, true},
        MagickCase{"FiveBitsRle", colorfulImage, 10, 16, 0x20, None, {"-type", "truecolor", "-depth", "5", "-orient", "TopLeft", "-compress", "RLE"}, true},
        MagickCase{"GreyRaw", greyImage, 3, 8, 0x20, None, {"-type", "grayscale", "-orient", "TopLeft"}},
        MagickCase{"GreyRle", greyImage, 11, 8, 0x20, None, {"-type", "grayscale", "-orient", "TopLeft", "-compress", "RLE"}},
        MagickCase{"ColorMappedRaw", fewColorsImage, 1, 8, 0x20, None, {"-type", "palette", "-orient", "TopLeft"}},
        MagickCase{"ColorMappedRle", fewColorsImage, 9, 8, 0x20, None, {"-type", "palette", "-orient", "TopLeft", "-compress", "RLE"}},
        MagickCase{"ColorMappedFiveBitMap", fewColorsImage, 1, 8, 0x20, None, {"-type", "palette", "-depth", "5", "-orient", "TopLeft"}, true},
        MagickCase{"FiveBitsBottomRight", colorfulImage, 10, 16, 0x10, Both, {"-type", "truecolor", "-depth", "5", "-orient", "BottomRight", "-compress", "RLE"}, true},
        MagickCase{"BottomLeftByDefault", colorfulImage, 2, 24, 0x00, Vertical, {"-type", "truecolor"}},
        MagickCase{"BottomLeftRle", colorfulImage, 10, 24, 0x00, Vertical, {"-type", "truecolor", "-compress", "RLE"}},
        MagickCase{"TopRight", colorfulImage, 2, 24, 0x30, Horizontal, {"-type", "truecolor", "-orient", "TopRight"}},
        MagickCase{"BottomRight", colorfulImage, 10, 24, 0x10, Both, {"-type", "truecolor", "-orient", "BottomRight", "-compress", "RLE"}}),
    [](const ::testing::TestParamInfo<MagickCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Targa, ImageMagickRleFileSurvivesEveryCutAndByteChange) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray file =
        convertImage(fewColorsImage(5, 3), {"-type", "palette", "-compress", "RLE"}, QStringLiteral("TGA"));
    ASSERT_FALSE(readTarga(file).isNull());
    expectEveryTruncationFails(readTarga, file);
    expectEveryByteChangeHandled(readTarga, file);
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

class TargaBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(TargaBuilt, ReadsEveryPixel) {
    QString error;
    const QImage image = readTarga(GetParam().file, &error);
    EXPECT_TRUE(sameImage(image, GetParam().expected)) << error.toStdString();
}

// The 2.0 footer, after an extension area.
QByteArray footer(quint32 extensionOffset) {
    return Bytes().le32(extensionOffset).le32(0).raw("TRUEVISION-XFILE.").u8(0);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, TargaBuilt,
    ::testing::Values(
        BuiltCase{"TopLeft", tga([](Tga&) {}), kFourColors},
        BuiltCase{"BottomLeft", tga([](Tga& t) { t.descriptor = 0; }), kFourColors.mirrored(false, true)},
        BuiltCase{"TopRight", tga([](Tga& t) { t.descriptor = 0x30; }), kFourColors.mirrored(true, false)},
        BuiltCase{"BottomRightRle", tga([](Tga& t) {
                      t.imageType = 10;
                      t.descriptor = 0x10;
                      t.pixels = QByteArray("\x01\x00\x00\xff\x00\xff\x00\x01\xff\x00\x00\xff\xff\xff", 14);
                  }),
                  kFourColors.mirrored(true, true)},
        // Sixteen bits, the top bit being alpha (set on one pixel, clear on the others; ignored).
        BuiltCase{"SixteenBits", tga([](Tga& t) {
                      t.bits = 16;
                      t.descriptor = 0x21;
                      t.pixels = Bytes().le16(0x7c00).le16(0x83e0).le16(0x001f).le16(0x4210).data();
                  }),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff848484})},
        BuiltCase{"FifteenBitsRightToLeft", tga([](Tga& t) {
                      t.bits = 15;
                      t.descriptor = 0x30;
                      t.pixels = Bytes().le16(0x7c00).le16(0x03e0).le16(0x001f).le16(0x7fff).data();
                  }),
                  pixels(2, {0xff00ff00, 0xffff0000, 0xffffffff, 0xff0000ff})},
        // One run packet covering the last pixel of the first row and the whole second row.
        BuiltCase{"RlePacketAcrossRows", tga([](Tga& t) {
                      t.imageType = 11;
                      t.bits = 8;
                      t.width = 3;
                      t.pixels = QByteArray("\x01\x10\x20\x83\x30", 5);
                  }),
                  pixels(3, {0xff101010, 0xff202020, 0xff303030, 0xff303030, 0xff303030, 0xff303030})},
        BuiltCase{"GreyWithAlpha", tga([](Tga& t) {
                      t.imageType = 3;
                      t.bits = 16;
                      t.descriptor = 0x28;
                      t.pixels = QByteArray("\x10\x00\x20\x80\x30\xff\x40\x01", 8);
                  }),
                  pixels(2, {0xff101010, 0xff202020, 0xff303030, 0xff404040})},
        // The map starts at index 2; index 0 lies before it and shows black.
        BuiltCase{"MapWithFirstIndex", tga([](Tga& t) {
                      t.mapType = 1;
                      t.imageType = 1;
                      t.mapFirst = 2;
                      t.mapLength = 2;
                      t.mapBits = 24;
                      t.bits = 8;
                      t.map = QByteArray("\x00\x00\xff\xff\x00\x00", 6);
                      t.pixels = QByteArray("\x02\x03\x00\x02", 4);
                  }),
                  pixels(2, {0xffff0000, 0xff0000ff, 0xff000000, 0xffff0000})},
        BuiltCase{"SixteenBitIndicesThirtyTwoBitMap", tga([](Tga& t) {
                      t.mapType = 1;
                      t.imageType = 9;
                      t.mapFirst = 300;
                      t.mapLength = 2;
                      t.mapBits = 32;
                      t.bits = 16;
                      t.map = QByteArray("\x00\xff\x00\x00\xff\xff\xff\x80", 8);
                      t.pixels = QByteArray("\x81\x2c\x01\x01\x2d\x01\xff\xff", 8);
                  }),
                  pixels(2, {0xff00ff00, 0xff00ff00, 0xffffffff, 0xff000000})},
        // A colour map in a true-colour file is skipped.
        BuiltCase{"UnusedMapAndImageId", tga([](Tga& t) {
                      t.id = "made by hand";
                      t.mapType = 1;
                      t.mapLength = 3;
                      t.mapBits = 15;
                      t.map = QByteArray(6, '\x7f');
                  }),
                  kFourColors},
        BuiltCase{"WithFooterAndExtension",
                  tga([](Tga& t) { t.tail = Bytes().le16(495).fill(493, 0).raw(footer(18 + 12)).data(); }),
                  kFourColors}),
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

class TargaHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(TargaHostile, FailsCleanly) {
    QString error;
    const QImage image = readTarga(GetParam().file(), &error);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().reason))) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargaHostile,
    ::testing::Values(
        HostileCase{"Empty", [] { return QByteArray(); }, "not a Targa"},
        HostileCase{"ShortHeader", [] { return tga([](Tga&) {}).first(17); }, "not a Targa"},
        HostileCase{"MapType2", [] { return tga([](Tga& t) { t.mapType = 2; }); }, "not a Targa"},
        HostileCase{"NoImageData", [] { return tga([](Tga& t) { t.imageType = 0; }); }, "without a picture"},
        HostileCase{"HuffmanType", [] { return tga([](Tga& t) { t.imageType = 32; }); }, "image type"},
        HostileCase{"Type4", [] { return tga([](Tga& t) { t.imageType = 4; }); }, "image type"},
        HostileCase{"EightBitTrueColor", [] { return tga([](Tga& t) { t.bits = 8; }); }, "pixel depth"},
        HostileCase{"ThirtyTwoBitGrey",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 3;
                            t.bits = 32;
                        });
                    },
                    "pixel depth"},
        HostileCase{"TwentyFourBitIndices",
                    [] {
                        return tga([](Tga& t) {
                            t.mapType = 1;
                            t.imageType = 1;
                            t.mapLength = 1;
                            t.mapBits = 24;
                        });
                    },
                    "pixel depth"},
        HostileCase{"OddMapEntries",
                    [] {
                        return tga([](Tga& t) {
                            t.mapType = 1;
                            t.mapLength = 1;
                            t.mapBits = 12;
                        });
                    },
                    "colour map"},
        HostileCase{"MapPastIndex65535",
                    [] {
                        return tga([](Tga& t) {
                            t.mapType = 1;
                            t.mapFirst = 65535;
                            t.mapLength = 2;
                            t.mapBits = 24;
                        });
                    },
                    "colour map"},
        HostileCase{"IndicesWithoutMap",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 1;
                            t.bits = 8;
                        });
                    },
                    "colour map missing"},
        HostileCase{"ZeroWidth", [] { return tga([](Tga& t) { t.width = 0; }); }, "header"},
        HostileCase{"PastPictureCap",
                    [] {
                        return tga([](Tga& t) {
                            t.width = 65535;
                            t.height = 65535;
                        });
                    },
                    "too large"},
        HostileCase{"IdPastEnd", [] { return tga([](Tga&) {}).first(18).replace(0, 1, "\xff"); },
                    "truncated"},
        HostileCase{"MapPastEnd",
                    [] {
                        return tga([](Tga& t) {
                            t.mapType = 1;
                            t.mapLength = 40000;
                            t.mapBits = 32;
                        });
                    },
                    "truncated"},
        HostileCase{"RawDataShort", [] { return tga([](Tga&) {}).chopped(1); }, "truncated"},
        HostileCase{"RleDataShort",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 11;
                            t.bits = 8;
                            t.width = 2000;
                            t.height = 2000;
                            t.pixels = QByteArray(1000, '\xff');
                        });
                    },
                    "truncated"},
        HostileCase{"RleEndsInLiteral",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 11;
                            t.bits = 8;
                            t.pixels = QByteArray("\x00\x10\x02\x20\x30", 5);
                        });
                    },
                    "truncated"},
        HostileCase{"RleEndsBeforeRunValue",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 10;
                            t.pixels = QByteArray("\x82\x10\x20\x30\x80\x40\x50", 7);
                        });
                    },
                    "truncated"},
        HostileCase{"RleOverrun",
                    [] {
                        return tga([](Tga& t) {
                            t.imageType = 11;
                            t.bits = 8;
                            t.pixels = QByteArray("\x84\x10", 2);
                        });
                    },
                    "runs past"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(Targa, HandBuiltFilesSurviveEveryCutAndByteChange) {
    const QByteArray mappedRle = tga([](Tga& t) {
        t.mapType = 1;
        t.imageType = 9;
        t.mapFirst = 1;
        t.mapLength = 2;
        t.mapBits = 16;
        t.bits = 8;
        t.width = 3;
        t.map = QByteArray("\x00\x7c\xe0\x03", 4);
        t.pixels = QByteArray("\x01\x01\x02\x83\x01", 5);
    });
    const QByteArray trueColorRaw = tga([](Tga&) {});
    for (const QByteArray& file : {mappedRle, trueColorRaw}) {
        ASSERT_FALSE(readTarga(file).isNull());
        expectEveryTruncationFails(readTarga, file);
        expectEveryByteChangeHandled(readTarga, file);
    }
}

} // namespace
