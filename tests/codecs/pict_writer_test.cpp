/*
 * Tests the PICT writer in four ways. Pictures are round-tripped through the program's own reader.
 * One small file is checked field by field at fixed byte offsets. Alpha flattening and conversion
 * from other formats are checked. When the ImageMagick tools are installed, they must identify
 * each written file and convert it back to the same pixels. The sizes sit on both sides of the
 * widths where row storage changes.
 */
#include "codecs/pict.h"
#include "pict_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

using namespace pict_test;

namespace {

struct Size {
    int width;
    int height;
};

// Widths around the places where row storage changes: tiny rows, the count byte/word boundary
// (4 x 62 = 248 bytes, 4 x 63 = 252), the widths padded for other readers, and the widest single
// bitmap (4095) and beyond, where the picture is stored in strips.
const Size kSizes[] = {{1, 1},  {2, 3},   {3, 2},   {5, 4},   {62, 3},   {63, 3},   {66, 2},
                       {67, 2}, {250, 3}, {251, 3}, {300, 5}, {4095, 2}, {4096, 2}, {8191, 1}};

// Builds the trace text for a failure, e.g. "62x3 noise".
std::string label(const Size& s, const char* content) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " " + content;
}

// Reads a big-endian word; bytes 0x80 0x14 give 0x8014.
quint32 u16At(const QByteArray& b, int offset) {
    return quint32(uchar(b[offset])) << 8 | uchar(b[offset + 1]);
}

TEST(PictWriter, RoundTripsThroughOurReader) {
    for (const Size& s : kSizes) {
        // Gives three contents per size: noise seeded by the width, one flat colour, and three
        // colours in short runs.
        const struct {
            const char* name;
            QImage image;
        } contents[] = {
            {"noise", makeImage(s.width, s.height, 0, quint32(s.width))},
            {"flat", filled(s.width, s.height, qRgb(12, 200, 77))},
            {"few colours", makeImage(s.width, s.height, 3, 5)},
        };
        for (const auto& c : contents) {
            SCOPED_TRACE(label(s, c.name));
            const QByteArray file = codecs::writePict(c.image);
            ASSERT_FALSE(file.isEmpty());
            QString error;
            const QImage back = codecs::readPict(file, &error);
            ASSERT_FALSE(back.isNull()) << error.toStdString();
            EXPECT_EQ(back.format(), QImage::Format_RGB32);
            EXPECT_EQ(firstDifference(back, c.image), "");
        }
    }
}

TEST(PictWriter, WritesOneDirectBitsRectOfPlanarPackedRows) {
    const QImage image = makeImage(5, 3, 0, 1);
    const QByteArray file = codecs::writePict(image);
    // At least 640 bytes, so that every offset read below exists, up to the first row's count byte
    // at 634.
    ASSERT_GE(file.size(), 640);
    EXPECT_EQ(file.left(512), QByteArray(512, '\0'));
    // picSize is the length after the 512-byte header, stored in one word; a 5x3 file fits well
    // within it.
    EXPECT_EQ(u16At(file, 512), quint32(file.size() - 512));
    // Frame top, left, bottom, right as words: 0, 0, 3, 5.
    const QByteArray frame = QByteArray::fromHex("0000000000030005");
    EXPECT_EQ(file.mid(514, 8), frame);
    // Version opcode 0x0011 and 0x02ff, then opcode 0x0c00 followed by 0xfffe.
    EXPECT_EQ(file.mid(522, 8), QByteArray::fromHex("001102ff0c00fffe"));
    EXPECT_EQ(file.mid(540, 8), frame);                                    // the header's source rectangle
    EXPECT_EQ(file.mid(552, 12), QByteArray::fromHex("0001000a") + frame); // clip
    EXPECT_EQ(file.mid(564, 2), QByteArray::fromHex("009a"));
    EXPECT_EQ(file.mid(566, 6), QByteArray::fromHex("000000ff8014"));     // baseAddr, rowBytes 4 x 5
    EXPECT_EQ(file.mid(572, 8), frame);                                   // bounds
    EXPECT_EQ(u16At(file, 582), 4u);                                      // packType
    // Bytes 596 onward hold pixelType 16, pixelSize 32, cmpCount 3 and cmpSize 8.
    EXPECT_EQ(file.mid(596, 8), QByteArray::fromHex("0010002000030008")); // direct, 32 bits, RGB
    EXPECT_EQ(file.mid(616, 16), frame + frame);                          // srcRect, dstRect
    EXPECT_EQ(u16At(file, 632), 0u);                                      // srcCopy
    EXPECT_EQ(file.size() % 2, 0);
    EXPECT_EQ(file.right(2), QByteArray::fromHex("00ff"));

    // First row: a count byte, then the red, green and blue planes packed one after another.
    QByteArray planes;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(0));
    // Shifts 16, 8 and 0 take red, green and blue, so all five red bytes come first, then green,
    // then blue.
    for (int shift : {16, 8, 0})
        for (int x = 0; x < 5; ++x)
            planes.append(char(line[x] >> shift));
    // Each plane is packed on its own and the three results are joined, as the writer is expected
    // to store them.
    const QByteArray packed =
        packRow(planes.mid(0, 5)) + packRow(planes.mid(5, 5)) + packRow(planes.mid(10, 5));
    // A 5-pixel row packs short, so its count fits in a single byte.
    EXPECT_EQ(uchar(file[634]), packed.size());
    EXPECT_EQ(file.mid(635, int(packed.size())), packed);
}

// Transparent black must come out white, and opaque red must stay red.
TEST(PictWriter, FlattensTransparencyOverWhiteAndConvertsOtherFormats) {
    QImage argb(2, 1, QImage::Format_ARGB32);
    auto* line = reinterpret_cast<QRgb*>(argb.scanLine(0));
    line[0] = qRgba(0, 0, 0, 0);
    line[1] = qRgba(255, 0, 0, 255);
    QImage expected(2, 1, QImage::Format_RGB32);
    auto* out = reinterpret_cast<QRgb*>(expected.scanLine(0));
    out[0] = qRgb(255, 255, 255);
    out[1] = qRgb(255, 0, 0);
    EXPECT_EQ(firstDifference(codecs::readPict(codecs::writePict(argb)), expected), "");

    // The comparison works against the grey input because firstDifference converts both images to
    // RGB32.
    const QImage grey = makeImage(7, 3, 0, 9).convertToFormat(QImage::Format_Grayscale8);
    EXPECT_EQ(firstDifference(codecs::readPict(codecs::writePict(grey)), grey), "");

    EXPECT_TRUE(codecs::writePict(QImage()).isEmpty());
    // The writer returns nothing for a null image and for one 32768 pixels wide.
    EXPECT_TRUE(codecs::writePict(QImage(32768, 1, QImage::Format_RGB32)).isEmpty());
}

TEST(PictWriter, ImageMagickReadsOurFilesPixelForPixel) {
    const QString identify = imageMagickTool("identify");
    const QString convert = imageMagickTool("convert");
    // The test is skipped when either tool is not on the search path.
    if (identify.isEmpty() || convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Size sizes[] = {{1, 1}, {2, 2}, {5, 3}, {63, 2}, {66, 2}, {250, 2}, {300, 4}, {4096, 2}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(label(s, "noise"));
        // Seeded by the height, so these pixels differ from the round-trip noise of the same
        // width.
        const QImage image = makeImage(s.width, s.height, 0, quint32(s.height));
        const QString pict = dir.filePath("ours.pct");
        const QString ppm = dir.filePath("back.ppm");
        QFile f(pict);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(codecs::writePict(image));
        f.close();

        QByteArray info;
        ASSERT_TRUE(runTool(identify, {"-format", "%m %w %h", pict}, &info));
        // identify prints the format, width and height; trimming drops the trailing newline.
        EXPECT_EQ(info.trimmed().toStdString(),
                  "PICT " + std::to_string(s.width) + " " + std::to_string(s.height));
        // -depth 8 keeps 8-bit samples in the PPM, so it can be compared exactly with the RGB32
        // source.
        ASSERT_TRUE(runTool(convert, {pict, "-depth", "8", ppm}));
        EXPECT_EQ(firstDifference(QImage(ppm), image), "");
    }
}

} // namespace
