#include "platform/gifrows.h"
#include "platform/jpegrows.h"
#include "platform/missingpixels.h"
#include "platform/picturedecoding.h"
#include "support/turnedjpeg.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 300, kHeight = 200;

// Flat 16-pixel tiles of two colours (so a JPEG's blocks hold no detail, and a progressive file's
// first scan alone shows them exactly), then rows of black and rows of the grey a JPEG decoder
// fills missing blocks with: a complete file's last rows must keep those colours.
QImage testPicture(QRgb first, QRgb second) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y,
                           y >= 176   ? qRgb(128, 128, 128)
                           : y >= 160 ? qRgb(0, 0, 0)
                                      : ((x / 16 + y / 16) % 2 ? second : first));
    return image;
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

// The rows in the order a file of the given kind stores them.
std::vector<int> storedRows(platform::RowOrder order) {
    std::vector<int> rows;
    if (order == platform::RowOrder::Interlaced) {
        for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
            for (int y = first; y < kHeight; y += step)
                rows.push_back(y);
        return rows;
    }
    for (int y = 0; y < kHeight; ++y)
        rows.push_back(order == platform::RowOrder::TopDown ? y : kHeight - 1 - y);
    return rows;
}

// Qt writes no GIF: this LZW coder widens its codes as the table grows and, once the table is
// full, goes on with the codes it has.
QByteArray gifOf(const QImage& picture, bool interlaced) {
    QList<QRgb> palette;
    std::vector<int> indices;
    for (const int y : storedRows(interlaced ? platform::RowOrder::Interlaced : platform::RowOrder::TopDown))
        for (int x = 0; x < kWidth; ++x) {
            const QRgb color = picture.pixel(x, y);
            if (!palette.contains(color))
                palette.append(color);
            indices.push_back(int(palette.indexOf(color)));
        }
    EXPECT_LE(palette.size(), 4);
    palette.resize(4);

    constexpr int kMinimumCodeSize = 2, kClear = 4, kEnd = 5;
    QByteArray data;
    quint32 bits = 0;
    int count = 0, width = kMinimumCodeSize + 1, next = kEnd + 1;
    const auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += width;
        while (count >= 8)
            data += char(bits & 0xff), bits >>= 8, count -= 8;
    };
    QHash<qint64, int> table;
    put(kClear);
    int prefix = indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const qint64 key = qint64(prefix) << 8 | indices[i];
        if (const auto found = table.constFind(key); found != table.cend()) {
            prefix = *found;
            continue;
        }
        put(prefix);
        if (next < 4096) {
            table.insert(key, next++);
            if (next - 1 == 1 << width && width < 12)
                ++width;
        }
        prefix = indices[i];
    }
    put(prefix);
    put(kEnd);
    if (count > 0)
        data += char(bits & 0xff);

    QByteArray bytes("GIF89a");
    const auto word = [&](int v) { bytes += char(v & 0xff), bytes += char(v >> 8); };
    word(kWidth), word(kHeight);
    bytes += char(0x81), bytes += char(0), bytes += char(0); // a table of 4 colours
    for (const QRgb entry : palette)
        bytes += char(qRed(entry)), bytes += char(qGreen(entry)), bytes += char(qBlue(entry));
    bytes += ',';
    word(0), word(0), word(kWidth), word(kHeight);
    bytes += char(interlaced ? 0x40 : 0);
    bytes += char(kMinimumCodeSize);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    bytes += char(0);
    bytes += ';';
    return bytes;
}

// Qt writes no run-length BMP: this one stores each row as runs of one palette index, bottom row
// first, each row closed by an end-of-line code (after storedWidth pixels: the rest of the row is
// skipped) and the picture by an end-of-bitmap code.
QByteArray runLengthBmpOf(const QImage& picture, int bits, int storedWidth = kWidth) {
    QList<QRgb> palette;
    QByteArray runs;
    for (const int y : storedRows(platform::RowOrder::BottomUp)) {
        for (int x = 0; x < storedWidth;) {
            const QRgb color = picture.pixel(x, y);
            if (!palette.contains(color))
                palette.append(color);
            const int index = int(palette.indexOf(color));
            int count = 1;
            while (x + count < storedWidth && count < 255 && picture.pixel(x + count, y) == color)
                ++count;
            runs += char(count);
            runs += char(bits == 4 ? index << 4 | index : index);
            x += count;
        }
        runs += char(0), runs += char(0);
    }
    runs += char(0), runs += char(1);

    QByteArray bytes("BM");
    const auto u16 = [&](int v) { bytes += char(v & 0xff), bytes += char(v >> 8 & 0xff); };
    const auto u32 = [&](quint32 v) { u16(int(v & 0xffff)), u16(int(v >> 16)); };
    const quint32 offset = 14 + 40 + 4 * quint32(palette.size());
    u32(offset + quint32(runs.size())), u32(0), u32(offset);
    u32(40), u32(kWidth), u32(kHeight), u16(1), u16(bits);
    u32(bits == 8 ? 1 : 2); // run-length compression of 8 or 4 bits a pixel
    u32(quint32(runs.size())), u32(0), u32(0), u32(quint32(palette.size())), u32(0);
    for (const QRgb entry : palette)
        u32(entry & 0xffffff);
    return bytes + runs;
}

enum class Kind {
    Bmp24,
    Bmp32,
    Bmp1,
    Bmp4,
    Bmp8,
    RunLengthBmp8,
    RunLengthBmp4,
    Gif,
    InterlacedGif,
    Jpeg,
    ProgressiveJpeg,
    GreyJpeg
};

QByteArray fileOf(Kind kind, QRgb first, QRgb second) {
    const QImage picture = testPicture(first, second);
    const QList<QRgb> colors = {first, second, qRgb(0, 0, 0), qRgb(128, 128, 128)};
    QList<QRgb> many = colors; // past 16 colours Qt writes 8 bits a pixel
    for (int i = 0; i < 20; ++i)
        many.append(qRgb(i, 255, 255));
    switch (kind) {
    case Kind::Bmp24:
        return encoded(picture.convertToFormat(QImage::Format_RGB888), "bmp");
    case Kind::Bmp32:
        return encoded(picture, "bmp");
    case Kind::Bmp1:
        return encoded(picture.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(128, 128, 128)}),
                       "bmp");
    case Kind::Bmp4:
        return encoded(picture.convertToFormat(QImage::Format_Indexed8, colors), "bmp");
    case Kind::Bmp8:
        return encoded(picture.convertToFormat(QImage::Format_Indexed8, many), "bmp");
    case Kind::RunLengthBmp8:
        return runLengthBmpOf(picture, 8);
    case Kind::RunLengthBmp4:
        return runLengthBmpOf(picture, 4);
    case Kind::Gif:
        return gifOf(picture, false);
    case Kind::InterlacedGif:
        return gifOf(picture, true);
    case Kind::Jpeg:
        return encoded(picture, "jpeg");
    case Kind::ProgressiveJpeg: // in one colour above the black: a coarse picture differs little
        return encoded(testPicture(first, first), "jpeg", true);
    case Kind::GreyJpeg:
        return encoded(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg");
    }
    return {};
}

struct CutCase {
    const char* name;
    Kind kind;
    int endBytes;  // bytes after the last pixel data: cutting these off loses no pixel
    int tolerance; // a progressive file cut off in a later scan shows every pixel, coarser and smoothed
    platform::RowOrder order;
};

bool isWhite(QRgb pixel) {
    return (pixel & 0xffffff) == 0xffffff;
}

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

// A file cut off part way shows its pixels as the complete file does, and white where its data
// does not reach: never the reader's own fill (palette index 0, black, grey) nor what the memory
// held before, which another picture of the same size decoded just before would show. A complete
// file whose last rows are black and grey keeps them, and so does one missing only what follows
// its pixel data.
TEST(PictureDecoding, PixelsMissingFromACutOffFileAreWhite) {
    const CutCase cases[] = {
        {"24-bit BMP", Kind::Bmp24, 0, 0, platform::RowOrder::BottomUp},
        {"32-bit BMP", Kind::Bmp32, 0, 0, platform::RowOrder::BottomUp},
        {"1-bit BMP", Kind::Bmp1, 0, 0, platform::RowOrder::BottomUp},
        {"4-bit BMP", Kind::Bmp4, 0, 0, platform::RowOrder::BottomUp},
        {"8-bit BMP", Kind::Bmp8, 0, 0, platform::RowOrder::BottomUp},
        {"8-bit run-length BMP", Kind::RunLengthBmp8, 2, 0, platform::RowOrder::BottomUp},
        {"4-bit run-length BMP", Kind::RunLengthBmp4, 2, 0, platform::RowOrder::BottomUp},
        {"GIF", Kind::Gif, 2, 0, platform::RowOrder::TopDown},
        {"interlaced GIF", Kind::InterlacedGif, 2, 0, platform::RowOrder::Interlaced},
        {"JPEG", Kind::Jpeg, 2, 0, platform::RowOrder::TopDown},
        {"progressive JPEG", Kind::ProgressiveJpeg, 2, 48, platform::RowOrder::TopDown},
        {"grey JPEG", Kind::GreyJpeg, 2, 0, platform::RowOrder::TopDown},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray other = fileOf(c.kind, qRgb(0, 250, 0), qRgb(0, 200, 0));
        const QByteArray full = fileOf(c.kind, qRgb(20, 40, 90), qRgb(90, 30, 20));
        const platform::PicturePtr complete = platform::decodePicture(full);
        ASSERT_NE(complete, nullptr);
        const QImage expected = complete->image();
        ASSERT_EQ(expected.size(), QSize(kWidth, kHeight));
        EXPECT_EQ(expected.pixel(0, 170) & 0xffffff, 0u);
        EXPECT_TRUE(near(expected.pixel(0, kHeight - 1), qRgb(128, 128, 128), 2));

        for (const qsizetype length : {full.size() / 8, full.size() / 3, full.size() / 2, full.size() * 7 / 8,
                                       full.size() - 1 - c.endBytes, full.size() - c.endBytes}) {
            SCOPED_TRACE(testing::Message() << "cut to " << length << " of " << full.size() << " bytes");
            ASSERT_NE(platform::decodePicture(other), nullptr);
            const platform::PicturePtr picture = platform::decodePicture(full.left(length));
            if (!picture)
                continue; // refusing the file is as good
            const QImage& image = picture->image();
            ASSERT_EQ(image.size(), expected.size());
            // Taken in the order the file stores them, the white pixels (the picture has none)
            // come last: the pixels the file does hold are kept.
            int white = 0, wrong = 0, same = 0, keptAfterWhite = 0;
            QPoint firstWrong;
            for (const int y : storedRows(c.order))
                for (int x = 0; x < kWidth; ++x) {
                    const QRgb pixel = image.pixel(x, y);
                    if (isWhite(pixel)) {
                        ++white;
                        continue;
                    }
                    keptAfterWhite += white > 0;
                    if (near(pixel, expected.pixel(x, y), c.tolerance))
                        ++same;
                    else if (wrong++ == 0)
                        firstWrong = QPoint(x, y);
                }
            EXPECT_EQ(wrong, 0) << "first at " << firstWrong.x() << "," << firstWrong.y() << ": " << std::hex
                                << image.pixel(firstWrong) << " for " << expected.pixel(firstWrong);
            EXPECT_EQ(keptAfterWhite, 0);
            if (length == full.size() - c.endBytes) {
                EXPECT_EQ(white, 0);
            } else if (length > full.size() / 3) {
                EXPECT_GT(same, 0);
            }
        }
    }
}

// A run-length BMP may end its rows early: the pixels it skips are white, whatever the memory
// held before.
TEST(PictureDecoding, PixelsARunLengthBmpSkipsAreWhite) {
    const QImage picture = testPicture(qRgb(20, 40, 90), qRgb(90, 30, 20));
    const QImage earlier = testPicture(qRgb(0, 250, 0), qRgb(0, 200, 0));
    for (const int bits : {8, 4}) {
        SCOPED_TRACE(bits);
        for (int round = 0; round < 3; ++round) {
            ASSERT_NE(platform::decodePicture(runLengthBmpOf(earlier, bits)), nullptr);
            const platform::PicturePtr decoded = platform::decodePicture(runLengthBmpOf(picture, bits, 100));
            ASSERT_NE(decoded, nullptr);
            const QImage& image = decoded->image();
            int wrong = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    wrong += image.pixel(x, y) != (x < 100 ? picture.pixel(x, y) : 0xffffffffu);
            EXPECT_EQ(wrong, 0);
        }
    }
}

// Finding where the data ends reads untrusted bytes: every prefix of a file, and the file with any
// one byte changed, gives pixels inside the picture's claimed size (the sanitizer run checks the
// reads), and whitening them stays inside the image whatever the file claims.
TEST(PictureDecoding, FindingTheMissingPixelsOfDamagedFilesStaysInBounds) {
    for (const Kind kind : {Kind::Gif, Kind::InterlacedGif, Kind::Jpeg, Kind::ProgressiveJpeg}) {
        const QByteArray file = fileOf(kind, qRgb(20, 40, 90), qRgb(90, 30, 20));
        SCOPED_TRACE(file.left(3).toStdString());
        QImage image(64, 48, QImage::Format_RGB32);
        const auto check = [&](const QByteArray& data) {
            for (const platform::MissingPixels& missing :
                 {platform::gifPixelsMissing(data), platform::jpegRowsMissing(data)}) {
                if (!missing.any())
                    continue;
                ASSERT_GE(missing.present, 0);
                ASSERT_LE(missing.area.right(), 65535 * 2);
                image.fill(Qt::black);
                EXPECT_FALSE(platform::withMissingPixelsWhite(image, missing).isNull());
            }
        };
        const int step = qMax<int>(1, int(file.size() / 400));
        for (qsizetype length = 0; length < file.size(); length += step)
            check(file.left(length));
        for (qsizetype at = 0; at < file.size(); at += step)
            for (const char value : {'\x00', '\xff', '\x7f'}) {
                QByteArray changed = file;
                changed[at] = value;
                check(changed);
                check(changed.left(file.size() - 3)); // a JPEG is looked into only when cut off
            }
    }
}

namespace {

// A GIF whose screen is screenWidth x screenHeight, of four colours with background index 0
// (black), and whose first picture is 2 x 1 pixels of colour index 1 at (1, 1), with codes when
// withPixels.
QByteArray gifWithFrame(int screenWidth, int screenHeight, bool withPixels) {
    QByteArray bytes("GIF89a");
    const auto word = [&](int v) { bytes += char(v & 0xff), bytes += char(v >> 8); };
    word(screenWidth), word(screenHeight);
    bytes += char(0x81), bytes += char(0), bytes += char(0);
    bytes += QByteArray("\0\0\0\x14\x28\x3c\0\0\xff\xff\xff\xff", 12);
    bytes += ',';
    word(1), word(1), word(2), word(1);
    bytes += char(0);
    if (!withPixels)
        return bytes;
    // Minimum code size 2: clear, 1, 1, end, in three bits each.
    bytes += QByteArray("\x02\x02\x4c\x0a\x00;", 6);
    return bytes;
}

} // namespace

// The part of a GIF's screen that its first picture does not cover is white, as every other
// pixel a file lacks; a GIF whose first picture holds no pixels is refused, however large a
// screen it claims.
TEST(PictureDecoding, GifScreenOutsideTheFirstPictureIsWhite) {
    const platform::PicturePtr picture = platform::decodePicture(gifWithFrame(4, 3, true));
    ASSERT_NE(picture, nullptr);
    const QRgb W = qRgb(255, 255, 255), C = qRgb(0x14, 0x28, 0x3c);
    const QRgb expected[3][4] = {{W, W, W, W}, {W, C, C, W}, {W, W, W, W}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(picture->image().pixel(x, y), expected[y][x]) << x << "," << y;

    EXPECT_EQ(platform::decodePicture(gifWithFrame(8224, 8224, false)), nullptr);
    EXPECT_EQ(platform::decodePicture(QByteArray("GIF89a                      ")), nullptr);
}

// A JPEG shows as its EXIF Orientation says, each of the eight values in either byte order; a value
// that means nothing, or none at all, shows the picture as stored.
TEST(PictureDecoding, JpegShowsAsItsOrientationSays) {
    const QByteArray stored = turnedjpeg::jpegOf(turnedjpeg::quadrantPicture());
    ASSERT_FALSE(stored.isEmpty());
    std::vector<std::pair<QByteArray, int>> files{{stored, 1}}; // the data, the orientation it shows
    for (const bool bigEndian : {false, true})
        for (const int orientation : {1, 2, 3, 4, 5, 6, 7, 8, 0, 9, 0xffff})
            files.emplace_back(turnedjpeg::withOrientation(stored, quint16(orientation), bigEndian),
                               orientation);
    for (const auto& [data, orientation] : files) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", " << data.size() << " bytes");
        const platform::PicturePtr picture = platform::decodePicture(data);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->image().size(), turnedjpeg::sizeShown(orientation));
        EXPECT_TRUE(turnedjpeg::showsQuadrants(picture->image(), turnedjpeg::quadrantsShown(orientation)));
    }
}

namespace {

// Where the pixel (x, y) of a picture shown with the given orientation is stored, in a picture
// stored width x height.
QPoint storedPoint(int orientation, int x, int y, int width, int height) {
    switch (orientation) {
    case 2:
        return {width - 1 - x, y};
    case 3:
        return {width - 1 - x, height - 1 - y};
    case 4:
        return {x, height - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {y, height - 1 - x};
    case 7:
        return {width - 1 - y, height - 1 - x};
    case 8:
        return {width - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

// The white band of a cut-off JPEG is found in the rows as stored: a turned file shows it turned
// with the rest of the picture, on the side its last stored rows turn to.
TEST(PictureDecoding, CutOffTurnedJpegShowsItsMissingRowsWhereTheyTurnTo) {
    const QByteArray full = fileOf(Kind::Jpeg, qRgb(20, 40, 90), qRgb(90, 30, 20));
    const QByteArray cut = full.left(full.size() / 2);
    const platform::PicturePtr asStored = platform::decodePicture(cut);
    ASSERT_NE(asStored, nullptr);
    const QImage& stored = asStored->image();
    ASSERT_TRUE(isWhite(stored.pixel(kWidth / 2, kHeight - 1)));
    ASSERT_FALSE(isWhite(stored.pixel(kWidth / 2, 0)));
    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const platform::PicturePtr turned =
            platform::decodePicture(turnedjpeg::withOrientation(cut, quint16(orientation)));
        ASSERT_NE(turned, nullptr);
        const QImage& image = turned->image();
        ASSERT_EQ(image.size(), orientation >= 5 ? QSize(kHeight, kWidth) : QSize(kWidth, kHeight));
        int wrong = 0;
        QPoint firstWrong;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != stored.pixel(storedPoint(orientation, x, y, kWidth, kHeight)) &&
                    wrong++ == 0)
                    firstWrong = QPoint(x, y);
        EXPECT_EQ(wrong, 0) << "first at " << firstWrong.x() << "," << firstWrong.y();
    }
}
