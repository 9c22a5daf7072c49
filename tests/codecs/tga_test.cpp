/*
 * Checks readTarga against Targa files from three sources. Files written by ImageMagick's convert
 * are compared with the source picture or with convert's own reading. Files built here through Tga
 * and tgaFile are compared with Pillow's reading or with a picture spelled out in the case. Broken
 * files must be refused with a reason. runLength, greyAndAlphaPixels and oneBitPixels make pixel
 * bytes for built files, and extension and footer append the trailer that changes how alpha is
 * read. Tests that need an outside tool skip when it is missing.
 */
#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "reader_cases.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace codectest;
using codecs::readTarga;

namespace {

// Every field has a default, so that a case names only the fields it changes.
struct Tga {
    // Its size becomes the header's ID length byte, so a built file's ID length matches its ID
    // bytes; IdPastEnd breaks this by patching the byte afterwards.
    QByteArray id{};
    // The map fields go only into the header and nothing checks them against the map bytes, which
    // lets a case declare a map longer than it supplies, as MapPastEnd does.
    int mapType = 0;
    // Image types as the format defines them: 1, 2 and 3 are raw colour-mapped, true-colour and
    // grey pictures; 9, 10 and 11 are their run-length coded forms.
    int imageType = 2;
    int mapFirst = 0;
    int mapLength = 0;
    int mapBits = 0;
    // By default the picture is two by two with 24-bit pixels, so the default file carries 12
    // pixel bytes.
    int width = 2;
    int height = 2;
    int bits = 24;
    int descriptor = 0x20; // top to bottom
    QByteArray map{};
    // Three bytes a pixel in blue, green, red order, rows top first as the default descriptor
    // says: this is kFourColors.
    QByteArray pixels = QByteArray("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12);
    // Written after the pixels; cases put an extension area and a footer here.
    QByteArray tail{};
};

// Lays out the 18-byte header in field order, the two le16(0) being the X and Y origin. It then
// appends ID, map, pixels and tail with no padding and no validation, which is what lets the
// hostile cases build malformed files.
QByteArray tgaFile(const Tga& t) {
    Bytes b;
    b.u8(int(t.id.size())).u8(t.mapType).u8(t.imageType).le16(t.mapFirst).le16(t.mapLength).u8(t.mapBits);
    b.le16(0).le16(0).le16(t.width).le16(t.height).u8(t.bits).u8(t.descriptor);
    b.raw(t.id).raw(t.map).raw(t.pixels).raw(t.tail);
    return b;
}

// The default picture: red, green / blue, white.
const QImage kFourColors = pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});

// Files written by ImageMagick. It stores rows top first whatever origin its header names, so files
// that do not name the top-left origin read back mirrored the way their header says.
enum Mirror { None, Vertical, Horizontal, Both };

// One ImageMagick variant. imageType, bits and descriptor are the header bytes the converted file
// must carry, and args are passed to convert.
struct MagickCase {
    const char* name;
    // Makes the source picture; the test calls it with a width of 23 and a height of 7.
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

// Converts the source with the case's arguments and confirms from header bytes 2, 16 and 17 that
// convert wrote the intended variant. It then reads the file back.
TEST_P(TargaFromImageMagick, ReadsEveryPixel) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const MagickCase& c = GetParam();
    const QImage source = c.source(23, 7);
    const QByteArray file = convertImage(source, c.args, QStringLiteral("TGA"));
    // The header checks below index bytes up to 17, so a shorter output stops the test before they
    // run.
    ASSERT_GE(file.size(), 18);
    // Make sure the file is the variant this case is about.
    EXPECT_EQ(uchar(file[2]), c.imageType);
    EXPECT_EQ(uchar(file[16]), c.bits);
    EXPECT_EQ(uchar(file[17]), c.descriptor);

    QString error;
    const QImage image = readTarga(file, &error);
    // The error goes out with a failed check, telling why a null image came back.
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    // Five-bit variants can't match the source exactly, so they are held to convert's reading of
    // the same file instead.
    if (c.compareWithImageMagick) {
        EXPECT_TRUE(sameImage(image, readWithConvert(file, QStringLiteral("TGA")), 1));
        return;
    }
    // Right-to-left origins mirror horizontally and bottom origins vertically. BottomRight sets
    // both, so it is compared with the source turned half a turn.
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
    caseName<MagickCase>);
// clang-format on

// 32-bit files with transparency, compared with ImageMagick's reading flattened over white.
struct TransparentCase {
    // imageType and descriptor are the header bytes the converted file must carry; the depth is
    // always checked as 32.
    const char* name;
    int imageType;
    int descriptor;
    QStringList args;
};
void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << c.name;
}

class TargaWithTransparency : public ::testing::TestWithParam<TransparentCase> {};

TEST_P(TargaWithTransparency, FlattensOverWhite) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const TransparentCase& c = GetParam();
    // The truecoloralpha type comes first so that convert writes a 32-bit file with alpha. The
    // case's arguments then choose the origin and the coding.
    const QByteArray file =
        convertImage(withTransparency(colorfulImage(23, 7)), QStringList{"-type", "truecoloralpha"} + c.args,
                     QStringLiteral("TGA"));
    ASSERT_GE(file.size(), 18);
    EXPECT_EQ(uchar(file[2]), c.imageType);
    EXPECT_EQ(uchar(file[16]), 32);
    EXPECT_EQ(uchar(file[17]), c.descriptor);

    QString error;
    const QImage image = readTarga(file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    // Compared with convert's reading flattened over white, allowing a level of rounding.
    EXPECT_TRUE(sameImage(image, readFlattenedWithConvert(file, QStringLiteral("TGA")), 1));
}

INSTANTIATE_TEST_SUITE_P(Variants, TargaWithTransparency,
                         ::testing::Values(TransparentCase{"Raw", 2, 0x28, {"-orient", "TopLeft"}},
                                           TransparentCase{"RleBottomLeft", 10, 0x08, {"-compress", "RLE"}}),
                         caseName<TransparentCase>);

// Run-length packets for rows of pixels of pixelBytes each: runs of two or more equal pixels as
// run packets, the rest as raw packets; no packet crosses a row.
QByteArray runLength(const QByteArray& raw, int pixelBytes, int rowPixels) {
    Bytes b;
    // Gives pixel i as its pixelBytes bytes, so pixels are compared whole rather than byte by
    // byte.
    const auto at = [&](int i) { return raw.mid(qsizetype(i) * pixelBytes, pixelBytes); };
    // Trailing bytes short of a whole pixel are left out.
    const int total = int(raw.size()) / pixelBytes;
    for (int rowStart = 0; rowStart < total; rowStart += rowPixels) {
        // Bounding both scans by rowEnd keeps every packet inside one row, so the pixel count must
        // be a multiple of rowPixels. For a row A B B C the scans give a literal 0x00 A, a run
        // 0x81 B and a literal 0x00 C.
        const int rowEnd = rowStart + rowPixels;
        for (int i = rowStart; i < rowEnd;) {
            int run = 1;
            // A packet holds at most 128 pixels, because its count is stored minus one in seven
            // bits.
            while (i + run < rowEnd && run < 128 && at(i + run) == at(i))
                ++run;
            if (run >= 2) {
                // A run packet is the high bit plus the count minus one, then the pixel once: a
                // run of 3 becomes 0x82.
                b.u8(0x80 | (run - 1)).raw(at(i));
                i += run;
                continue;
            }
            int literal = 1;
            while (i + literal < rowEnd && literal < 128 &&
                   (i + literal + 1 >= rowEnd || at(i + literal) != at(i + literal + 1)))
                ++literal;
            // A literal packet has the high bit clear and the count minus one, followed by every
            // pixel's bytes in order.
            b.u8(literal - 1).raw(raw.mid(qsizetype(i) * pixelBytes, qsizetype(literal) * pixelBytes));
            i += literal;
        }
    }
    return b;
}

// Grey and alpha pixels, two bytes each, rows in stored order (first row first).
QByteArray greyAndAlphaPixels(int width, int height) {
    // The grey picture's red channel serves as the grey level, stored before its alpha.
    const QImage image = withTransparency(greyImage(width, height));
    QByteArray out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(char(qRed(c))).append(char(qAlpha(c)));
        }
    return out;
}

// One-bit rows, eight pixels a byte, padded to whole bytes.
QByteArray oneBitPixels(int width, int height) {
    const QImage image = blackAndWhiteImage(width, height);
    QByteArray out;
    for (int y = 0; y < height; ++y) {
        // Rows round up to whole bytes: 23 pixels take 3 bytes with 1 bit unused. Pixel x sets bit
        // 0x80 >> (x % 8) when its red is nonzero, so the leftmost pixel sits in the high bit.
        QByteArray row((width + 7) / 8, '\0');
        for (int x = 0; x < width; ++x)
            if (qRed(image.pixel(x, y)))
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

// Variants that neither ImageMagick nor GraphicsMagick reads, compared with Pillow's reading
// flattened over white.
class TargaLikePillow : public ::testing::TestWithParam<BuiltCase> {};

// These cases carry no expected picture. The file goes to both readTarga and Pillow, and the two
// readings must agree.
TEST_P(TargaLikePillow, ReadsEveryPixel) {
    if (!havePillow())
        GTEST_SKIP() << "Pillow is not installed";
    QString error;
    const QImage image = readTarga(GetParam().file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    EXPECT_TRUE(sameImage(image, readFlattenedWithPillow(GetParam().file), 1));
}

// Shared by the raw and RLE cases so that both describe the same 23 × 7 picture, two bytes a
// pixel.
const QByteArray kGreyAndAlpha = greyAndAlphaPixels(23, 7);

// Descriptor 0x08 is a bottom-left origin with eight alpha bits and 0x28 the top-left one.
// GreyAndAlphaWithoutAlphaBits still stores an alpha byte while its descriptor declares none. The
// RLE cases code rows of 23 pixels.
INSTANTIATE_TEST_SUITE_P(Variants, TargaLikePillow,
                         ::testing::Values(BuiltCase{"GreyAndAlphaBottomLeft",
                                                     tgaFile({.imageType = 3,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 16,
                                                              .descriptor = 0x08,
                                                              .pixels = kGreyAndAlpha}),
                                                     {}},
                                           BuiltCase{"GreyAndAlphaTopLeft",
                                                     tgaFile({.imageType = 3,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 16,
                                                              .descriptor = 0x28,
                                                              .pixels = kGreyAndAlpha}),
                                                     {}},
                                           BuiltCase{"GreyAndAlphaWithoutAlphaBits",
                                                     tgaFile({.imageType = 3,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 16,
                                                              .descriptor = 0x20,
                                                              .pixels = kGreyAndAlpha}),
                                                     {}},
                                           BuiltCase{"GreyAndAlphaRleBottomLeft",
                                                     tgaFile({.imageType = 11,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 16,
                                                              .descriptor = 0x08,
                                                              .pixels = runLength(kGreyAndAlpha, 2, 23)}),
                                                     {}},
                                           BuiltCase{"GreyAndAlphaRleTopLeft",
                                                     tgaFile({.imageType = 11,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 16,
                                                              .descriptor = 0x28,
                                                              .pixels = runLength(kGreyAndAlpha, 2, 23)}),
                                                     {}},
                                           BuiltCase{"OneBitBottomLeft",
                                                     tgaFile({.imageType = 3,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 1,
                                                              .descriptor = 0x00,
                                                              .pixels = oneBitPixels(23, 7)}),
                                                     {}},
                                           BuiltCase{"OneBitTopLeft",
                                                     tgaFile({.imageType = 3,
                                                              .width = 23,
                                                              .height = 7,
                                                              .bits = 1,
                                                              .descriptor = 0x20,
                                                              .pixels = oneBitPixels(23, 7)}),
                                                     {}}),
                         caseName<BuiltCase>);

// Damages a colour-mapped RLE file whose packets come from convert rather than from runLength.
TEST(Targa, ImageMagickRleFileSurvivesEveryCutAndByteChange) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QByteArray file =
        convertImage(fewColorsImage(5, 3), {"-type", "palette", "-compress", "RLE"}, QStringLiteral("TGA"));
    expectSurvivesDamage(readTarga, file);
}

// Hand-built files for what ImageMagick does not write.
class TargaBuilt : public ::testing::TestWithParam<BuiltCase> {};

// Each case's file must read exactly as its expected picture.
TEST_P(TargaBuilt, ReadsEveryPixel) {
    expectReads(readTarga, GetParam());
}

// The 2.0 footer, after an extension area.
QByteArray footer(quint32 extensionOffset) {
    // The extension offset, a zero developer-directory offset, and the signature followed by its
    // NUL.
    return Bytes().le32(extensionOffset).le32(0).raw("TRUEVISION-XFILE.").u8(0);
}

// An extension area with this attributes type after pixelBytes of pixels, and the footer.
QByteArray extension(int pixelBytes, int attributesType) {
    // The size field 495 and 492 zero bytes put attributesType at the area's last byte. The
    // footer's offset 18 + pixelBytes points just past the header and pixels, which holds only
    // without an ID; callers with a map count its bytes in pixelBytes.
    return Bytes().le16(495).fill(492, 0).u8(attributesType).raw(footer(quint32(18 + pixelBytes))).data();
}

// The four colours, with the alphas 255, 0, 128 and 64.
const QByteArray kFourAlphas("\x00\x00\xff\xff\x00\xff\x00\x00\xff\x00\x00\x80\xff\xff\xff\x40", 16);
// A map of red, blue and green over the alphas 255, 128 and 0, and the indices 0, 1 / 2, 0.
QByteArray mapWithAlphasFile(const QByteArray& tail) {
    // Four 8-bit indices into a 3-entry 32-bit map, with no alpha bits in the descriptor; tail
    // follows the indices.
    return tgaFile({.mapType = 1,
                    .imageType = 1,
                    .mapLength = 3,
                    .mapBits = 32,
                    .bits = 8,
                    .map = QByteArray("\x00\x00\xff\xff\xff\x00\x00\x80\x00\xff\x00\x00", 12),
                    .pixels = QByteArray("\x00\x01\x02\x00", 4),
                    .tail = tail});
}

// BottomRightRle stores the default pixels as two literal packets (header 0x01, two pixels each)
// and reads mirrored both ways. In RleLiteralPastTheEnd, a run of 2 and then a literal of 3 fill
// the picture and drop one pixel. SixteenBitIndicesThirtyTwoBitMap repeats index 300 in a run and
// then gives 301 and 65535, the last outside the map and shown black. GreyWithAlpha's grey 0x20 at
// alpha 128 flattens to 32·128/255 + 127 ≈ 143, or 0x8f. WithFooterAndExtension zero-fills the
// area, attributes type included.
INSTANTIATE_TEST_SUITE_P(
    Variants, TargaBuilt,
    ::testing::Values(
        BuiltCase{"TopLeft", tgaFile({}), kFourColors},
        BuiltCase{"BottomLeft", tgaFile({.descriptor = 0}), kFourColors.mirrored(false, true)},
        BuiltCase{"TopRight", tgaFile({.descriptor = 0x30}), kFourColors.mirrored(true, false)},
        BuiltCase{
            "BottomRightRle",
            tgaFile({.imageType = 10,
                     .descriptor = 0x10,
                     .pixels = QByteArray("\x01\x00\x00\xff\x00\xff\x00\x01\xff\x00\x00\xff\xff\xff", 14)}),
            kFourColors.mirrored(true, true)},
        // Sixteen bits, the top bit being alpha (set on one pixel, clear on the others; ignored).
        BuiltCase{"SixteenBits",
                  tgaFile({.bits = 16,
                           .descriptor = 0x21,
                           .pixels = Bytes().le16(0x7c00).le16(0x83e0).le16(0x001f).le16(0x4210).data()}),
                  pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff848484})},
        BuiltCase{"FifteenBitsRightToLeft",
                  tgaFile({.bits = 15,
                           .descriptor = 0x30,
                           .pixels = Bytes().le16(0x7c00).le16(0x03e0).le16(0x001f).le16(0x7fff).data()}),
                  pixels(2, {0xff00ff00, 0xffff0000, 0xffffffff, 0xff0000ff})},
        // One run packet covering the last pixel of the first row and the whole second row.
        BuiltCase{
            "RlePacketAcrossRows",
            tgaFile(
                {.imageType = 11, .width = 3, .bits = 8, .pixels = QByteArray("\x01\x10\x20\x83\x30", 5)}),
            pixels(3, {0xff101010, 0xff202020, 0xff303030, 0xff303030, 0xff303030, 0xff303030})},
        // Grey levels over the alphas 0, 128, 255 and 1, flattened over white.
        BuiltCase{"GreyWithAlpha",
                  tgaFile({.imageType = 3,
                           .bits = 16,
                           .descriptor = 0x28,
                           .pixels = QByteArray("\x10\x00\x20\x80\x30\xff\x40\x01", 8)}),
                  pixels(2, {0xffffffff, 0xff8f8f8f, 0xff303030, 0xfffefefe})},
        BuiltCase{"GreyWithAlphaExtensionSaysNoAlpha",
                  tgaFile({.imageType = 3,
                           .bits = 16,
                           .descriptor = 0x28,
                           .pixels = QByteArray("\x10\x00\x20\x80\x30\xff\x40\x01", 8),
                           .tail = extension(8, 0)}),
                  pixels(2, {0xff101010, 0xff202020, 0xff303030, 0xff404040})},
        // A run of five pixels in a picture of four: the picture is kept, the fifth dropped.
        BuiltCase{"RleRunPastTheEnd",
                  tgaFile({.imageType = 11, .bits = 8, .pixels = QByteArray("\x84\x10", 2)}),
                  pixels(2, {0xff101010, 0xff101010, 0xff101010, 0xff101010})},
        BuiltCase{"RleLiteralPastTheEnd",
                  tgaFile({.imageType = 11, .bits = 8, .pixels = QByteArray("\x81\x10\x02\x20\x30\x40", 6)}),
                  pixels(2, {0xff101010, 0xff101010, 0xff202020, 0xff303030})},
        // One-bit rows packed a byte at a time: 1 white, 0 black; 10 pixels take two bytes.
        BuiltCase{
            "OneBitRleBytes",
            tgaFile({.imageType = 11,
                     .width = 10,
                     .bits = 1,
                     .descriptor = 0x20,
                     .pixels = QByteArray("\x01\xa5\x40\x81\xff", 5)}),
            pixels(10, {0xffffffff, 0xff000000, 0xffffffff, 0xff000000, 0xff000000, 0xffffffff, 0xff000000,
                        0xffffffff, 0xff000000, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                        0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff})},
        // The map starts at index 2; index 0 lies before it and shows black.
        BuiltCase{"MapWithFirstIndex",
                  tgaFile({.mapType = 1,
                           .imageType = 1,
                           .mapFirst = 2,
                           .mapLength = 2,
                           .mapBits = 24,
                           .bits = 8,
                           .map = QByteArray("\x00\x00\xff\xff\x00\x00", 6),
                           .pixels = QByteArray("\x02\x03\x00\x02", 4)}),
                  pixels(2, {0xffff0000, 0xff0000ff, 0xff000000, 0xffff0000})},
        BuiltCase{"SixteenBitIndicesThirtyTwoBitMap",
                  tgaFile({.mapType = 1,
                           .imageType = 9,
                           .mapFirst = 300,
                           .mapLength = 2,
                           .mapBits = 32,
                           .bits = 16,
                           .map = QByteArray("\x00\xff\x00\xff\xff\xff\xff\x80", 8),
                           .pixels = QByteArray("\x81\x2c\x01\x01\x2d\x01\xff\xff", 8)}),
                  pixels(2, {0xff00ff00, 0xff00ff00, 0xffffffff, 0xff000000})},
        // A colour map in a true-colour file is skipped.
        BuiltCase{"UnusedMapAndImageId",
                  tgaFile({.id = "made by hand",
                           .mapType = 1,
                           .mapLength = 3,
                           .mapBits = 15,
                           .map = QByteArray(6, '\x7f')}),
                  kFourColors},
        // No alpha bits in the descriptor: the map's alphas are flattened over white, unless the
        // extension area says they are undefined.
        BuiltCase{"ThirtyTwoBitMapWithAlpha", mapWithAlphasFile({}),
                  pixels(2, {0xffff0000, 0xff7f7fff, 0xffffffff, 0xffff0000})},
        BuiltCase{"ThirtyTwoBitMapAlphaUndefined", mapWithAlphasFile(extension(12 + 4, 1)),
                  pixels(2, {0xffff0000, 0xff0000ff, 0xff00ff00, 0xffff0000})},
        BuiltCase{"WithFooterAndExtension",
                  tgaFile({.tail = Bytes().le16(495).fill(493, 0).raw(footer(18 + 12)).data()}),
                  kFourColors}),
    caseName<BuiltCase>);

// 32-bit pixels, three by two, stored first row first: red, green, green / blue, grey, white, over
// the alphas 255, 0, 0 / 128, 64, 255; straight, premultiplied, and with every alpha left at 0. The
// grey over white tells straight from premultiplied.
const QByteArray kStraightAlphas("\x00\x00\xff\xff\x00\xff\x00\x00\x00\xff\x00\x00"
                                 "\xff\x00\x00\x80\x80\x80\x80\x40\xff\xff\xff\xff",
                                 24);
// Each channel is multiplied by its alpha: grey 0x80 at alpha 64 becomes 0x20, blue at 128 becomes
// 0x80, and green at 0 becomes 0.
const QByteArray kPremultipliedAlphas("\x00\x00\xff\xff\x00\x00\x00\x00\x00\x00\x00\x00"
                                      "\x80\x00\x00\x80\x20\x20\x20\x40\xff\xff\xff\xff",
                                      24);
// The colours of kStraightAlphas with every alpha byte 0.
const QByteArray kZeroAlphas("\x00\x00\xff\x00\x00\xff\x00\x00\x00\xff\x00\x00"
                             "\xff\x00\x00\x00\x80\x80\x80\x00\xff\xff\xff\x00",
                             24);
// What the reader must give when alpha is ignored: the stored colours unchanged.
const QImage kOpaque = pixels(3, {0xffff0000, 0xff00ff00, 0xff00ff00, 0xff0000ff, 0xff808080, 0xffffffff});
// Straight alpha over white is c·a/255 + 255 − a. Blue at 128 gives 0x7f for red and green, and
// grey 0x80 at 64 gives 32 + 191 = 223, or 0xdf. Premultiplied data read as straight would give
// 0x20·64/255 + 191 ≈ 199 instead.
const QImage kOverWhite = pixels(3, {0xffff0000, 0xffffffff, 0xffffffff, 0xff7f7fff, 0xffdfdfdf, 0xffffffff});

struct AlphaCase {
    const char* name;
    int attributesType; // of the extension area; -1 for a file without one
    // Stored first row first, four bytes a pixel and three pixels a row.
    QByteArray pixels;
    // The picture in display order, as a top-left origin shows it.
    QImage expected;
};
void PrintTo(const AlphaCase& c, std::ostream* os) {
    *os << c.name;
}

class TargaAlpha : public ::testing::TestWithParam<AlphaCase> {};

// The descriptor's alpha bits, the origin and the coding change nothing.
TEST_P(TargaAlpha, TakesTheFourthByteUnlessTheFileCallsItUndefined) {
    const AlphaCase& c = GetParam();
    // Sixteen files per case: two alpha-bit counts, four origins, raw and RLE.
    for (const int alphaBits : {0, 8}) {
        for (const int origin : {0x00, 0x10, 0x20, 0x30}) {
            for (const bool rle : {false, true}) {
                // Rows of 3 four-byte pixels, matching the width below.
                const QByteArray data = rle ? runLength(c.pixels, 4, 3) : c.pixels;
                // The extension's offset follows the pixel data, so it is sized from the coded
                // data, whose length differs between raw and RLE.
                const QByteArray file =
                    tgaFile({.imageType = rle ? 10 : 2,
                             .width = 3,
                             .bits = 32,
                             .descriptor = origin | alphaBits,
                             .pixels = data,
                             .tail = c.attributesType < 0 ? QByteArray()
                                                          : extension(int(data.size()), c.attributesType)});
                // Names the variant in any failure, since all sixteen share one test.
                SCOPED_TRACE(::testing::Message() << "alpha bits " << alphaBits << ", descriptor origin 0x"
                                                  << std::hex << origin << (rle ? ", RLE" : ", raw"));
                QString error;
                const QImage image = readTarga(file, &error);
                // Rows are stored first row first, so a bottom origin (0x20 clear) shows them
                // flipped vertically, and 0x10 reverses each row.
                EXPECT_TRUE(sameImage(image, c.expected.mirrored(origin & 0x10, !(origin & 0x20))))
                    << error.toStdString();
            }
        }
    }
}

// Attributes types 0 to 4 mean no alpha, undefined alpha to ignore, undefined alpha to retain,
// straight alpha and premultiplied alpha. These cases expect alpha ignored for types 1 and 2 and
// whenever every alpha byte is 0, and flattened otherwise. Premultiplied data must flatten to the
// same picture as straight.
INSTANTIATE_TEST_SUITE_P(Cases, TargaAlpha,
                         ::testing::Values(AlphaCase{"NoExtensionArea", -1, kStraightAlphas, kOverWhite},
                                           AlphaCase{"NoAlpha", 0, kStraightAlphas, kOverWhite},
                                           AlphaCase{"UndefinedData", 1, kStraightAlphas, kOpaque},
                                           AlphaCase{"UndefinedDataRetained", 2, kStraightAlphas, kOpaque},
                                           AlphaCase{"Straight", 3, kStraightAlphas, kOverWhite},
                                           AlphaCase{"Premultiplied", 4, kPremultipliedAlphas, kOverWhite},
                                           // Old writers leave an unused alpha byte 0 everywhere.
                                           AlphaCase{"AllZeroNoExtensionArea", -1, kZeroAlphas, kOpaque},
                                           AlphaCase{"AllZeroNoAlpha", 0, kZeroAlphas, kOpaque},
                                           AlphaCase{"AllZeroStraight", 3, kZeroAlphas, kOpaque}),
                         caseName<AlphaCase>);

// Broken and hostile files: each must fail with the reason named.
class TargaHostile : public ::testing::TestWithParam<HostileCase> {};

// expectRefuses needs a null image and the reason somewhere in the error text.
TEST_P(TargaHostile, FailsCleanly) {
    expectRefuses(readTarga, GetParam());
}

// Each file is built only when its case runs. ShortHeader stops one byte short of the 18-byte
// header. MapPastIndex65535 ends its map at index 65536, beyond 16-bit indices.
// TwentyFourBitIndices keeps the default 24-bit depth in a colour-mapped file. IdPastEnd keeps
// only the header and sets the ID length to 255. MapPastEnd declares 40000 four-byte entries,
// 160000 bytes, and supplies none. OneBitRawShort needs two bytes for each 9-pixel row, four in
// all, and gets three.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargaHostile,
    ::testing::Values(
        HostileCase{"Empty", [] { return QByteArray(); }, "not a Targa"},
        HostileCase{"ShortHeader", [] { return tgaFile({}).first(17); }, "not a Targa"},
        HostileCase{"MapType2", [] { return tgaFile({.mapType = 2}); }, "not a Targa"},
        HostileCase{"NoImageData", [] { return tgaFile({.imageType = 0}); }, "without a picture"},
        HostileCase{"HuffmanType", [] { return tgaFile({.imageType = 32}); }, "image type"},
        HostileCase{"Type4", [] { return tgaFile({.imageType = 4}); }, "image type"},
        HostileCase{"EightBitTrueColor", [] { return tgaFile({.bits = 8}); }, "pixel depth"},
        HostileCase{"ThirtyTwoBitGrey", [] { return tgaFile({.imageType = 3, .bits = 32}); }, "pixel depth"},
        HostileCase{"TwentyFourBitIndices",
                    [] { return tgaFile({.mapType = 1, .imageType = 1, .mapLength = 1, .mapBits = 24}); },
                    "pixel depth"},
        HostileCase{"OddMapEntries", [] { return tgaFile({.mapType = 1, .mapLength = 1, .mapBits = 12}); },
                    "colour map"},
        HostileCase{"MapPastIndex65535",
                    [] { return tgaFile({.mapType = 1, .mapFirst = 65535, .mapLength = 2, .mapBits = 24}); },
                    "colour map"},
        HostileCase{"IndicesWithoutMap", [] { return tgaFile({.imageType = 1, .bits = 8}); },
                    "colour map missing"},
        HostileCase{"ZeroWidth", [] { return tgaFile({.width = 0}); }, "header"},
        HostileCase{"PastPictureCap", [] { return tgaFile({.width = 65535, .height = 65535}); }, "too large"},
        HostileCase{"IdPastEnd", [] { return tgaFile({}).first(18).replace(0, 1, "\xff"); }, "truncated"},
        HostileCase{"MapPastEnd", [] { return tgaFile({.mapType = 1, .mapLength = 40000, .mapBits = 32}); },
                    "truncated"},
        HostileCase{"RawDataShort", [] { return tgaFile({}).chopped(1); }, "truncated"},
        HostileCase{"RleDataShort",
                    [] {
                        // Each 0xff byte is a run of 128 whose value is the next 0xff. The 1000
                        // bytes thus make 500 packets and 64000 pixels of the 4000000 declared.
                        return tgaFile({.imageType = 11,
                                        .width = 2000,
                                        .height = 2000,
                                        .bits = 8,
                                        .pixels = QByteArray(1000, '\xff')});
                    },
                    "truncated"},
        HostileCase{"RleEndsInLiteral",
                    [] {
                        // A literal of 1 and a literal of 3 make the picture's 4 pixels, but the
                        // data stops after the third.
                        return tgaFile(
                            {.imageType = 11, .bits = 8, .pixels = QByteArray("\x00\x10\x02\x20\x30", 5)});
                    },
                    "truncated"},
        HostileCase{"RleEndsBeforeRunValue",
                    [] {
                        // A run of 3 and a run of 1 make 4 pixels, but the second run's 3-byte
                        // value has only 2 bytes.
                        return tgaFile(
                            {.imageType = 10, .pixels = QByteArray("\x82\x10\x20\x30\x80\x40\x50", 7)});
                    },
                    "truncated"},
        HostileCase{
            "OneBitRawShort",
            [] { return tgaFile({.imageType = 3, .width = 9, .bits = 1, .pixels = QByteArray(3, '\0')}); },
            "truncated"},
        HostileCase{"OneBitColour", [] { return tgaFile({.bits = 1}); }, "pixel depth"}),
    caseName<HostileCase>);

TEST(Targa, HandBuiltFilesSurviveEveryCutAndByteChange) {
    // Six indices in rows of 3: a literal of 1 and 2, then a run of four 1s. The map starts at 1,
    // so both indices fall inside it.
    const QByteArray mappedRle = tgaFile({.mapType = 1,
                                          .imageType = 9,
                                          .mapFirst = 1,
                                          .mapLength = 2,
                                          .mapBits = 16,
                                          .width = 3,
                                          .bits = 8,
                                          .map = QByteArray("\x00\x7c\xe0\x03", 4),
                                          .pixels = QByteArray("\x01\x01\x02\x83\x01", 5)});
    const QByteArray withAlpha = tgaFile({.bits = 32, .descriptor = 0x28, .pixels = kFourAlphas});
    // A run of 2 and a literal of 4 fill the 6 grey-and-alpha pixels.
    const QByteArray greyAndAlphaRle =
        tgaFile({.imageType = 11,
                 .width = 3,
                 .bits = 16,
                 .descriptor = 0x08,
                 .pixels = QByteArray("\x81\x10\x80\x03\x20\xff\x30\x00\x40\x40\x50\x01", 12)});
    // Ten one-bit pixels take two bytes a row, so four bytes fill the two rows.
    const QByteArray oneBit =
        tgaFile({.imageType = 3, .width = 10, .bits = 1, .pixels = QByteArray("\xa5\x40\xff\xc0", 4)});
    // The default file from tgaFile({}) joins the list, so the plain 24-bit layout is damaged too.
    for (const QByteArray& file : {mappedRle, tgaFile({}), withAlpha, greyAndAlphaRle, oneBit})
        expectSurvivesDamage(readTarga, file);
}

} // namespace
