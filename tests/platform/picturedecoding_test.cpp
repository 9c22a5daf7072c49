#include "platform/picturedecoding.h"
#include "platform/rgbsurface.h"

#include <QBuffer>
#include <QImageWriter>
#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// Qt writes no GIF: this one stores every pixel as its own code (a clear code after every two
// keeps the codes three bits wide). Two colours: 0 is the given one, 1 white.
QByteArray gifOf(int width, int height, QRgb color) {
    QByteArray bytes("GIF89a");
    auto word = [&](int v) { bytes += char(v & 0xff), bytes += char(v >> 8); };
    word(width), word(height);
    bytes += char(0x81), bytes += char(0), bytes += char(0); // a table of 4 colours
    for (QRgb entry : {color, 0xffffffffu, 0u, 0u})
        bytes += char(qRed(entry)), bytes += char(qGreen(entry)), bytes += char(qBlue(entry));
    bytes += ',';
    word(0), word(0), word(width), word(height);
    bytes += char(0);
    bytes += char(2); // the smallest code size: clear 4, end 5
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto code = [&](int c) {
        bits |= quint32(c) << count;
        count += 3;
        while (count >= 8)
            data += char(bits & 0xff), bits >>= 8, count -= 8;
    };
    for (int i = 0; i < width * height; ++i) {
        if (i % 2 == 0)
            code(4);
        code(0);
    }
    code(5);
    if (count > 0)
        data += char(bits & 0xff);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    bytes += char(0);
    bytes += ';';
    return bytes;
}

QByteArray encodedIn(const char* format, QImage::Format sourceFormat, QRgb color) {
    constexpr int kWidth = 300, kHeight = 200;
    if (qstrcmp(format, "gif") == 0)
        return gifOf(kWidth, kHeight, color);
    QImage source(kWidth, kHeight, QImage::Format_RGB32);
    source.fill(color);
    return encoded(source.convertToFormat(sourceFormat, Qt::ThresholdDither), format);
}

struct CutCase {
    const char* name;
    const char* format;
    QImage::Format sourceFormat;
    bool whiteGaps; // else Qt's reader fills the gap with a colour of its own (black, grey, index 0)
};

} // namespace

// A file cut off part way never shows whatever the memory held before where its rows are missing,
// and where Qt's reader leaves them alone they are white. A full picture of the same size
// in another colour is decoded first each round, so a reused buffer shows.
TEST(PictureDecoding, RowsMissingFromACutOffFileAreWhite) {
    constexpr int kWidth = 300, kHeight = 200;
    const QRgb dark = qRgb(20, 40, 90);
    const CutCase cases[] = {
        {"24-bit BMP", "bmp", QImage::Format_RGB888, true},
        {"32-bit BMP", "bmp", QImage::Format_RGB32, true},
        {"1-bit BMP", "bmp", QImage::Format_Mono, true},
        {"4-bit BMP", "bmp", QImage::Format_Indexed8, false},
        {"GIF", "gif", QImage::Format_Indexed8, false},
        {"JPEG", "jpeg", QImage::Format_RGB32, false},
    };
    for (const CutCase& c : cases) {
        // Decoded first each round: a full picture in another colour.
        const QRgb green = qRgb(0, 250, 0);
        const QByteArray other = encodedIn(c.format, c.sourceFormat, green);
        const QByteArray full = encodedIn(c.format, c.sourceFormat, dark);
        QImage pixel(1, 1, QImage::Format_RGB32);
        pixel.fill(dark);
        const QRgb shown = pixel.convertToFormat(c.sourceFormat, Qt::ThresholdDither).pixel(0, 0);
        const QByteArray cut = full.left(full.size() / 2);
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            ASSERT_NE(platform::decodePicture(other), nullptr);
            const platform::PicturePtr picture = platform::decodePicture(cut);
            if (!picture)
                continue; // refusing the file is as good
            const QImage& image = picture->image();
            ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
            int white = 0, others = 0, earlier = 0;
            const auto near = [](QRgb a, QRgb b) {
                return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 &&
                       qAbs(qBlue(a) - qBlue(b)) <= 8;
            };
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const QRgb p = image.pixel(x, y) | 0xff000000u;
                    if (p == 0xffffffffu)
                        ++white;
                    else if (near(p, green))
                        ++earlier;
                    else if (!near(p, shown))
                        ++others;
                }
            EXPECT_EQ(earlier, 0);
            if (c.whiteGaps) {
                EXPECT_EQ(others, 0);
                EXPECT_GT(white, 0);
            }
        }
    }
}
