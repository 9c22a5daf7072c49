/*
 * Checks the TIFF writer against Qt's own TIFF plug-in and against devices that fail part way.
 * Each image is written to a buffer, and readContents stores the bytes in a temporary file and
 * opens them with libtiff to collect fields, strip positions and pixels, so the two writers are
 * compared by what a reader sees. FillingDevice acts as a disk that fills up or a device that
 * cannot seek. The limits it gets are taken from the layout of a good file, so that layout must be
 * read first to aim each failure at the header, a strip or the directory.
 */
#include "platform/tiffwriter.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Each pixel is built from its coordinates, so rows and columns differ and a swapped or shifted
// strip changes the pixels. qRgb keeps only the low 8 bits of each channel, so x * 7 + y wraps
// rather than overflowing. Both axes get the same dots-per-metre value.
QImage patterned(int width, int height, int dotsPerMetre) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 7 + y, (x ^ y) & 255, y * 3);
    }
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// What a reader finds in a TIFF file: its fields, where its strips lie, and its pixels.
struct Contents {
    bool littleEndian = false;
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    uint16_t compression = 0, photometric = 0, samples = 0, bits = 0, planar = 0, orientation = 0;
    uint16_t resolutionUnit = 0;
    float xResolution = 0, yResolution = 0;
    std::vector<uint64_t> stripOffsets, stripBytes;
    QImage pixels;
};

// Returns nullopt when the bytes cannot be saved or opened, when width or height is missing, or
// when a scanline fails to read. libtiff opens files by path, hence the temporary file, which
// lives until after TIFFClose. Fields read with TIFFGetFieldDefaulted take libtiff's default when
// absent. Those read with TIFFGetField stay 0, so a field missing from both files still compares
// equal.
std::optional<Contents> readContents(const QByteArray& bytes) {
    QTemporaryDir dir;
    const QString file = dir.filePath("read.tif");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return std::nullopt;
    out.close();
    TIFF* tiff = TIFFOpen(QFile::encodeName(file).constData(), "r");
    if (!tiff)
        return std::nullopt;
    Contents c;
    c.littleEndian = !TIFFIsBigEndian(tiff);
    bool ok = TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &c.width) &&
              TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &c.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &c.rowsPerStrip);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &c.compression);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &c.photometric);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &c.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &c.bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &c.planar);
    TIFFGetField(tiff, TIFFTAG_ORIENTATION, &c.orientation);
    TIFFGetField(tiff, TIFFTAG_RESOLUTIONUNIT, &c.resolutionUnit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &c.xResolution);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &c.yResolution);
    const uint64_t* offsets = nullptr;
    const uint64_t* counts = nullptr;
    // The offset and count arrays hold one entry per strip, so the strip count bounds the copy. If
    // either tag is missing, both vectors stay empty.
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    if (TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets) &&
        TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts)) {
        c.stripOffsets.assign(offsets, offsets + strips);
        c.stripBytes.assign(counts, counts + strips);
    }
    // Pixels are read only for 8-bit, three-sample data, one scanline at a time straight into an
    // RGB888 image whose rows hold the same packed bytes. For any other layout, pixels stays null
    // and the result still counts as read.
    if (ok && c.samples == 3 && c.bits == 8) {
        c.pixels = QImage(int(c.width), int(c.height), QImage::Format_RGB888);
        for (uint32_t y = 0; ok && y < c.height; ++y)
            ok = TIFFReadScanline(tiff, c.pixels.scanLine(int(y)), y) == 1;
    }
    TIFFClose(tiff);
    if (!ok)
        return std::nullopt;
    return c;
}

// A failed write gives an empty array rather than whatever partial bytes reached the buffer.
QByteArray written(const QImage& image) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    return platform::tiff::write(image, buffer) ? buffer.data() : QByteArray();
}

// A seekable device that holds at most limit bytes, as a disk that fills up: a write reaching past
// the limit keeps what fits and is refused. Seeks can be refused too.
class FillingDevice : public QIODevice {
public:
    // Unbuffered, so every write reaches writeData at once and the limit applies to each call as
    // it is made.
    explicit FillingDevice(qint64 limit, bool seeks = true) : limit_(limit), seeks_(seeks) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    QByteArray data;
    bool isSequential() const override { return false; }
    qint64 size() const override { return data.size(); }
    // With seeks false, every seek fails, even though isSequential still reports false.
    bool seek(qint64 pos) override { return seeks_ && QIODevice::seek(pos); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Keeps as many bytes as fit below the limit at the current position, and grows data with
    // zeros when a seek went past its end. A full write returns its length, a partial one the
    // count kept, and one with no room -1. For example, limit 10, pos 8 and length 5 keep 2 bytes
    // and return 2.
    qint64 writeData(const char* bytes, qint64 length) override {
        const qint64 at = pos();
        const qint64 fits = std::clamp<qint64>(limit_ - at, 0, length);
        if (data.size() < at + fits)
            data.resize(at + fits, '\0');
        std::memcpy(data.data() + at, bytes, size_t(fits));
        return fits == length ? length : (fits > 0 ? fits : -1);
    }

private:
    qint64 limit_;
    bool seeks_;
};

// The file looks as Qt's TIFF writer made it before, so that files saved before and after read
// alike everywhere: the same fields, strips and pixels, for one strip and several, and for a
// resolution kept in inches and one kept in centimetres.
TEST(TiffWriter, LaidOutAsQtLaidItOut) {
    if (!QImageWriter::supportedImageFormats().contains("tiff"))
        GTEST_SKIP() << "Qt's TIFF plug-in is not installed";
    struct Case {
        int width, height, dotsPerMetre;
    };
    // The 1 x 1 picture fits in a single strip, while the larger ones need several strips.
    const Case cases[] = {{300, 250, 3780}, {1024, 1400, 5000}, {1, 1, 2835}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.dotsPerMetre);
        const QImage image = patterned(c.width, c.height, c.dotsPerMetre);
        QBuffer qtBuffer;
        qtBuffer.open(QIODevice::WriteOnly);
        // Qt's own writer gives the reference bytes for the same image.
        ASSERT_TRUE(QImageWriter(&qtBuffer, "tiff").write(image));
        const std::optional<Contents> qt = readContents(qtBuffer.data());
        const std::optional<Contents> ours = readContents(written(image));
        ASSERT_TRUE(qt && ours);
        EXPECT_TRUE(ours->littleEndian);
        EXPECT_EQ(ours->littleEndian, qt->littleEndian);
        EXPECT_EQ(ours->width, qt->width);
        EXPECT_EQ(ours->height, qt->height);
        EXPECT_EQ(ours->rowsPerStrip, qt->rowsPerStrip);
        EXPECT_EQ(ours->compression, COMPRESSION_NONE);
        EXPECT_EQ(ours->compression, qt->compression);
        EXPECT_EQ(ours->photometric, qt->photometric);
        EXPECT_EQ(ours->samples, qt->samples);
        EXPECT_EQ(ours->bits, qt->bits);
        EXPECT_EQ(ours->planar, qt->planar);
        EXPECT_EQ(ours->orientation, qt->orientation);
        EXPECT_EQ(ours->resolutionUnit, qt->resolutionUnit);
        EXPECT_EQ(ours->xResolution, qt->xResolution);
        EXPECT_EQ(ours->yResolution, qt->yResolution);
        // Equal strip offsets and byte counts mean the same header size, field layout and strip
        // split, not only the same pixels.
        EXPECT_EQ(ours->stripOffsets, qt->stripOffsets);
        EXPECT_EQ(ours->stripBytes, qt->stripBytes);
        // The file holds 8-bit RGB, so the source is converted to RGB888 before the comparison.
        EXPECT_EQ(ours->pixels, image.convertToFormat(QImage::Format_RGB888));
    }
}

// A device that refuses bytes anywhere (the header, the first strip, a boundary between strips,
// the last strip, the directory at the end, the very last byte) or refuses to seek: the write
// fails.
TEST(TiffWriter, AnyRefusalFailsTheWrite) {
    const QImage image = patterned(1024, 1400, 3780);
    // The whole file, written to a buffer, fixes where the header, strips and directory lie, and
    // every limit below is derived from it.
    const QByteArray whole = written(image);
    const std::optional<Contents> layout = readContents(whole);
    ASSERT_TRUE(layout);
    ASSERT_GE(layout->stripOffsets.size(), 2u) << "the picture should need several strips";
    const qint64 lastStrip = qint64(layout->stripOffsets.back());
    const qint64 dataEnd = lastStrip + qint64(layout->stripBytes.back());
    // The directory must follow the pixel data, so a limit of dataEnd cuts into the directory and
    // not into a strip.
    ASSERT_LT(dataEnd, whole.size());

    // 0 refuses the first byte, and 4 and 8 stop inside or right after the 8-byte classic TIFF
    // header. Then come a point inside the first strip, the start of the second, the middle of the
    // last, the end of the data and one byte short of the whole file.
    const qint64 limits[] = {0,
                             4,
                             8,
                             qint64(layout->stripOffsets[0]) + 1000,
                             qint64(layout->stripOffsets[1]),
                             lastStrip + qint64(layout->stripBytes.back()) / 2,
                             dataEnd,
                             whole.size() - 1};
    for (const qint64 limit : limits) {
        SCOPED_TRACE(testing::Message() << "room for " << limit << " of " << whole.size() << " bytes");
        FillingDevice device(limit);
        EXPECT_FALSE(platform::tiff::write(image, device));
    }
    // Exactly the file's size is enough. The bytes must match the buffer's output, so writing to a
    // device gives the same file as writing to a buffer.
    FillingDevice roomy(whole.size());
    EXPECT_TRUE(platform::tiff::write(image, roomy));
    EXPECT_EQ(roomy.data, whole);
    // The room is sufficient here, so only the refused seek can make this fail.
    FillingDevice unseekable(whole.size(), false);
    EXPECT_FALSE(platform::tiff::write(image, unseekable));
    // A null image fails even on a device with room.
    EXPECT_FALSE(platform::tiff::write(QImage(), roomy));
}

} // namespace
