#include "picturetesting.h"

#include "platform/folderitem.h"
#include "platform/pictureops.h"
#include "platform/pngwriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

using platform::Picture;
using platform::PicturePtr;

namespace {

// Flat areas, gradients in every direction and noise, so that every filter wins some rows.
PicturePtr photoLike(int width, int height) {
    PicturePtr picture = Picture::create(width, height);
    quint32 seed = 99;
    QImage& image = picture->image();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int band = (x / 37 + y / 23) % 4;
            const int noise = int(seed >> 29);
            switch (band) {
            case 0:
                line[x] = qRgb(200, 30, 90);
                break;
            case 1:
                line[x] = qRgb(x & 255, (x + y) & 255, y & 255);
                break;
            case 2:
                line[x] = qRgb((x * 3 + noise) & 255, (255 - y) & 255, (x ^ y) & 255);
                break;
            default:
                line[x] = 0xff000000u | (seed >> 8);
                break;
            }
        }
    }
    return picture;
}

// The chunk types of a PNG file, in order, and the IDAT data joined.
struct Chunks {
    QList<QByteArray> types;
    QByteArray imageData;
};

Chunks chunks(const QByteArray& png) {
    Chunks result;
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = (quint32(uchar(png[at])) << 24) | (quint32(uchar(png[at + 1])) << 16) |
                               (quint32(uchar(png[at + 2])) << 8) | quint32(uchar(png[at + 3]));
        result.types.append(png.mid(at + 4, 4));
        if (result.types.back() == "IDAT")
            result.imageData += png.mid(at + 8, qsizetype(length));
        at += 12 + qsizetype(length);
    }
    return result;
}

// Inflates the whole zlib stream, checksum included (readers that skip the check would not see a
// wrong one): the number of bytes it holds, or -1 when it is not one valid stream.
qint64 inflatedSize(const QByteArray& stream, qint64 expected) {
    std::vector<uchar> out(size_t(expected) + 1);
    uLongf size = uLongf(out.size());
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK)
        return -1;
    return qint64(size);
}

// ImageMagick's reading of the file as raw RGB bytes; empty when it cannot be run or fails.
QByteArray rgbByImageMagick(const QString& path) {
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {path, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0)
        return {};
    return convert.readAllStandardOutput();
}

QByteArray rgbBytes(const QImage& image) {
    QByteArray out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            out.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p)));
        }
    return out;
}

} // namespace

// Tiny pictures take one piece; the large one is deflated in many on several threads, and the
// pieces must still join into one stream that other readers take pixel for pixel.
TEST(PngWriter, SavedPicturesReadBackExactly) {
    QTemporaryDir dir;
    const bool haveImageMagick = QFile::exists(QStringLiteral("/usr/bin/convert"));
    struct Case {
        int width, height;
        bool severalPieces;
    };
    for (const Case c : {Case{1, 1, false}, Case{5, 3, false}, Case{3000, 1, false}, Case{1, 700, false},
                         Case{1201, 1003, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const PicturePtr picture = photoLike(c.width, c.height);
        const QString path = dir.filePath(QStringLiteral("p.png"));
        ASSERT_TRUE(platform::savePng(*picture, path, 0.0));

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const auto [types, imageData] = chunks(file.readAll());
        ASSERT_GE(types.size(), 4);
        EXPECT_EQ(types.front(), "IHDR");
        EXPECT_EQ(types.back(), "IEND");
        EXPECT_EQ(types.count("IDAT") > 2, c.severalPieces);
        const qint64 filteredSize = qint64(c.height) * (3 * c.width + 1);
        EXPECT_EQ(inflatedSize(imageData, filteredSize), filteredSize);

        const PicturePtr ours = platform::FolderItem(path).openAsPicture();
        ASSERT_NE(ours, nullptr);
        EXPECT_EQ(ours->image(), picture->image());
        if (haveImageMagick) {
            EXPECT_EQ(rgbByImageMagick(path), rgbBytes(picture->image()));
        }
    }
    if (!haveImageMagick)
        GTEST_SKIP() << "no /usr/bin/convert: ImageMagick's reading not checked";
}

TEST(PngWriter, NullImageGivesNothing) {
    EXPECT_TRUE(platform::png::encode(QImage(), 0.0).isEmpty());
}
