#include "codecs/pict.h"
#include "pict_test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace pict_test;

namespace {

// Files ImageMagick writes, read back pixel for pixel. Its rows differ from QuickDraw's at some
// widths (count bytes where QuickDraw has words and the reverse, narrow rows packed anyway), so
// the widths cover those places.
TEST(PictReader, ReadsImageMagickFilesPixelForPixel) {
    const QString convert = imageMagickTool("convert");
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString png = dir.filePath("in.png");
    const QString pict = dir.filePath("out.pct");

    // ImageMagick writes a palette bitmap for a source it holds as a palette, such as an
    // indexed PNG (asking it to quantize instead is slow).
    struct Kind {
        const char* name;
        int colors; // 0: noise over all colours
        QImage::Format pngFormat;
        QStringList flags;
    };
    const Kind kinds[] = {
        {"32-bit RGB", 0, QImage::Format_RGB32, {"-type", "truecolor"}},
        {"32-bit RGB with alpha", 0, QImage::Format_RGB32, {"-alpha", "set", "-type", "TrueColorAlpha"}},
        {"8-bit palette", 40, QImage::Format_Indexed8, {}},
        {"black and white", 2, QImage::Format_Mono, {}},
    };
    const int widths[] = {1, 2, 3, 5, 50, 51, 62, 63, 64, 66, 67, 100, 200, 201, 250, 251, 300};
    for (const Kind& kind : kinds) {
        for (int width : widths) {
            SCOPED_TRACE(std::string(kind.name) + ", width " + std::to_string(width));
            QImage image = makeImage(width, 3, kind.colors, quint32(width));
            if (kind.colors == 2) { // black and white
                for (int y = 0; y < image.height(); ++y) {
                    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < width; ++x)
                        line[x] = qGray(line[x]) < 128 ? 0xff000000u : 0xffffffffu;
                }
            }
            ASSERT_TRUE(image.convertToFormat(kind.pngFormat).save(png));
            ASSERT_TRUE(runTool(convert, QStringList{png} + kind.flags + QStringList{"PICT:" + pict}));
            QFile file(pict);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QString error;
            const QImage back = codecs::readPict(file.readAll(), &error);
            ASSERT_FALSE(back.isNull()) << error.toStdString();
            EXPECT_EQ(firstDifference(back, image), "");
        }
    }
}

// ImageMagick's JPEG compression puts a JPEG into a QuickTime opcode, followed by a black stand-in
// bitmap. The JPEG is what shows; JPEG decoders may differ by a few levels.
TEST(PictReader, ReadsImageMagickJpegCompressedFiles) {
    const QString convert = imageMagickTool("convert");
    if (convert.isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pict = dir.filePath("jpeg.pct");
    const QString ppm = dir.filePath("jpeg.ppm");
    ASSERT_TRUE(
        runTool(convert, {"-size", "40x24", "gradient:red-blue", "-compress", "JPEG", "PICT:" + pict}));
    ASSERT_TRUE(runTool(convert, {pict, "-depth", "8", ppm}));
    QFile file(pict);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString error;
    const QImage ours = codecs::readPict(file.readAll(), &error);
    ASSERT_FALSE(ours.isNull()) << error.toStdString();
    const QImage theirs = QImage(ppm).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(ours.size(), theirs.size());
    int worst = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x)
            worst = std::max({worst, std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x]))});
    }
    EXPECT_LE(worst, 4);
}

} // namespace
