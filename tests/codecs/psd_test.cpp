/*
 * Tests the Photoshop reader readPhotoshop in three ways. Files written by ImageMagick's convert
 * are compared pixel for pixel with their source. Files built here byte by byte are compared with
 * ImageMagick's own flattened reading or with fixed pixels. Damaged or hostile files must be
 * refused with a named reason. Psd and psdFile lay out the header, mode data, resources, layer
 * section, compression word and merged picture in that order; resource, layerInfoOf, layerSection,
 * channelOf and fourLayers build the inner sections. Every test that calls convert first checks
 * haveConvert and skips without it.
 */
#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "reader_cases.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <ostream>

using namespace codectest;
using codecs::readPhotoshop;

namespace {

// Every field has a default, so that a case names only the fields it changes.
struct Psd {
    // 1 makes psdFile write a 32-bit layer section length and 2 a 64-bit one; the hostile cases
    // expect 3 to be refused.
    int version = 1;
    int channels = 1;
    // psdFile writes height before width, so the width sits at bytes 18 to 21 and the height at 14
    // to 17.
    quint32 width = 2;
    quint32 height = 2;
    int depth = 8;
    int mode = 1; // grey
    // Mode data, resources and layers are each written after a length word of their own, so an
    // empty array costs only its length.
    QByteArray modeData{};
    QByteArray resources{};
    // Raw content of the layer and mask section, which psdFile does not check; layerSection builds
    // a full one, and several cases write only a layer info length and a count.
    QByteArray layers{};
    // Compression word of the merged picture: with 1, image must start with the 16-bit row byte
    // counts (as packedRows writes them), then the PackBits rows.
    int compression = 0;
    // One byte for each pixel of the default 2 x 2, one-channel, 8-bit picture: rows 0x10 0x20 and
    // 0x30 0x40, which the greys list below expects back.
    QByteArray image = QByteArray("\x10\x20\x30\x40", 4);
};

// Header bytes land at fixed offsets: signature 0 to 3, version 4 to 5, six zeros, channels 12 to
// 13, height 14, width 18, depth 22 to 23, mode 24 to 25; the mode data length follows at 26.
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
    // With empty mode data and resources, the resources length lands at offset 30 and the layer
    // length at 34, which the hostile cases overwrite.
    b.be32(quint32(s.modeData.size())).raw(s.modeData);
    b.be32(quint32(s.resources.size())).raw(s.resources);
    // For version 2 the layer section length takes eight bytes, and compressionOf skips it the
    // same way.
    if (s.version == 1)
        b.be32(quint32(s.layers.size()));
    else
        b.be64(quint64(s.layers.size()));
    // The image bytes follow the compression word unchanged, so they must already be in the layout
    // that word announces: planes one after another for raw data, the count table and then the
    // rows for RLE.
    b.raw(s.layers).be16(s.compression).raw(s.image);
    return b;
}

// A resource block with an empty name.
QByteArray resource(int id, const QByteArray& content) {
    Bytes b;
    // Block layout is signature, id, a zero word standing for the empty name, a 32-bit content
    // size, then the content.
    b.raw("8BIM").be16(id).be16(0).be32(quint32(content.size())).raw(content);
    // An odd-sized content gets one zero pad byte so the next block starts at an even offset; the
    // size field keeps the unpadded length, e.g. versionInfo's 17 bytes are stored as 18.
    if (content.size() % 2)
        b.u8(0);
    return b;
}

// Planar 768-byte palette for up to 256 colours: entry i's red at i, green at 256 + i, blue at 512
// + i. Entries past the list stay black.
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
    // Past the end this reads as 0 rather than reading out of bounds, so a short file gives -1
    // below instead of a wrong offset.
    const auto u32 = [&](qsizetype at) {
        return at + 4 <= file.size() ? qFromBigEndian<quint32>(file.constData() + at) : quint32(0);
    };
    // Byte 5 is the low byte of the big-endian version; 2 means the layer section has an 8-byte
    // length.
    const bool large = file.size() > 5 && file[5] == 2;
    qsizetype at = 26;
    at += 4 + u32(at);
    at += 4 + u32(at);
    // The 64-bit length is put together from its high and low 32-bit halves.
    at += large ? 8 + ((qsizetype(u32(at)) << 32) | u32(at + 4)) : 4 + u32(at);
    // -1 means the compression word would lie past the end, which never equals a case's 0 or 1, so
    // the check fails.
    return at + 2 <= file.size() ? (uchar(file[at]) << 8) | uchar(file[at + 1]) : -1;
}

// Files written by ImageMagick, in each variant it makes, read back pixel for pixel.
struct MagickCase {
    const char* name;
    // Called with width and height to make the picture that convert writes out and that the
    // reader's result is compared with.
    QImage (*source)(int, int);
    // Format name passed to convertImage, "PSD" or "PSB".
    const char* format;
    // Expected low byte of the header's mode word, at offset 25.
    int mode;
    // Expected low byte of the header's depth word, at offset 23.
    int depth;
    int compression; // 0 raw, 1 RLE
    // Extra convert arguments, placed before the compression arguments the test appends.
    QStringList args;
    // Allowed difference handed to sameImage; only the CMYK case sets it, to 1.
    int tolerance = 0;
};
// googletest uses this to print a parameter, so failures show the case name rather than raw bytes.
void PrintTo(const MagickCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopFromImageMagick : public ::testing::TestWithParam<MagickCase> {};

// Checks the header first that convert wrote the variant the case asks for, so a convert that
// picks another depth, mode or compression fails here rather than passing on a different path.
TEST_P(PhotoshopFromImageMagick, ReadsEveryPixel) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const MagickCase& c = GetParam();
    const QImage source = c.source(23, 7); // 23 bits make a bitmap row end mid-byte
    // Compression arguments go last, after the case's own arguments.
    const QStringList args = c.args + QStringList{"-compress", c.compression ? "RLE" : "None"};
    const QByteArray file = convertImage(source, args, QString::fromLatin1(c.format));
    // A fatal check, because the next lines index bytes up to offset 25.
    ASSERT_GE(file.size(), 26);
    // Make sure the file is the variant this case is about.
    EXPECT_EQ(uchar(file[23]), c.depth);
    EXPECT_EQ(uchar(file[25]), c.mode);
    EXPECT_EQ(compressionOf(file), c.compression);

    QString error;
    const QImage image = readPhotoshop(file, &error);
    // The reader's result is expected in RGB32 whatever the source mode; the reader's error text
    // is printed when this fails.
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
    // Case name, printed by PrintTo.
    const char* name;
    // Makes the picture; the test passes it through withTransparency before convert writes it.
    QImage (*source)(int, int);
    const char* format;
    int mode;
    int depth;
    // Number of colour channels, not counting transparency; the test expects the header's channel
    // count to be one more.
    int colorPlanes;
    QStringList args;
};
void PrintTo(const TransparentCase& c, std::ostream* os) {
    *os << c.name;
}

class PhotoshopWithTransparency : public ::testing::TestWithParam<TransparentCase> {};

// The reference is convert's own flattened reading of the same file, not the source, so only the
// reader and ImageMagick must agree, within a difference of 1.
TEST_P(PhotoshopWithTransparency, FlattensOverWhite) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const TransparentCase& c = GetParam();
    const QByteArray file =
        convertImage(withTransparency(c.source(23, 7)), c.args, QString::fromLatin1(c.format));
    ASSERT_GE(file.size(), 26);
    // Channel count, a big-endian 16-bit word at offset 12: the colour planes plus one
    // transparency channel.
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

// A layer as a layer info stores it: its record, and its channels' data (compression word first).
struct PsdLayer {
    // Canvas rectangle; bottom and right are exclusive, so a layer from 1 to 5 across is 4 pixels
    // wide, as fourLayers relies on.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // Each channel pairs its id (-1 for transparency, 0 upwards for colours, as fourLayers assigns
    // them) with its stored data, which channelOf builds with the compression word first.
    QList<std::pair<int, QByteArray>> channels;
    // Layer opacity from 0 to 255, written as one byte.
    int opacity = 255;
    int flags = 0; // 2: hidden
};

// The layer info from its layer count on.
QByteArray layerInfoOf(const QList<PsdLayer>& layers, bool negativeCount = false) {
    Bytes b;
    b.be16(negativeCount ? -int(layers.size()) : int(layers.size()));
    for (const PsdLayer& l : layers) {
        // Rectangle written as top, left, bottom, right, each as 32 bits; negative values go in as
        // their two's complement.
        b.be32(quint32(l.top)).be32(quint32(l.left)).be32(quint32(l.bottom)).be32(quint32(l.right));
        b.be16(int(l.channels.size()));
        for (const auto& [id, data] : l.channels)
            b.be16(id).be32(quint32(data.size()));
        // The blend mode signature and key, opacity, a zero byte, the flags and a zero filler.
        b.raw("8BIMnorm").u8(l.opacity).u8(0).u8(l.flags).u8(0);
        // The extra data length of 12 is 4 + 4 for the two empty lengths, 1 + 1 for the name's
        // length and letter, and 2 zero bytes padding the name to four.
        b.be32(12).be32(0).be32(0).u8(1).raw("L").be16(0); // no mask, no ranges, the name "L"
    }
    // Channel data of all layers comes after all records, layer by layer and channel by channel in
    // record order, so the lengths in the records locate it.
    for (const PsdLayer& l : layers)
        for (const auto& channel : l.channels)
            b.raw(channel.second);
    // Pads the layer info to an even length.
    if (b.size() % 2)
        b.u8(0);
    return b;
}

// The layer and mask section around a layer info.
QByteArray layerSection(const QByteArray& info) {
    // The layer info's own length, the info, then a zero global mask length; psdFile wraps all of
    // this in the section's outer length.
    return Bytes().be32(quint32(info.size())).raw(info).be32(0);
}

// Version info: the merged picture real or not.
QByteArray versionInfo(bool realMergedData) {
    // Content is a 32-bit 1, the flag byte, two zero words and a 32-bit 1: 17 bytes, so resource
    // adds one pad byte.
    return resource(0x0421, Bytes().be32(1).u8(realMergedData ? 1 : 0).be32(0).be32(0).be32(1));
}

// Samples of one plane: value(x, y) at the given depth.
QByteArray planeOf(int width, int height, int depth, const std::function<int(int, int)>& value) {
    // Samples are written row by row, one plane only; value must give 0 to 255.
    Bytes b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = value(x, y);
            // Multiplying by 257 spreads 0 to 255 over the 16-bit range (255 x 257 = 65535) and
            // repeats the byte, e.g. 0x40 becomes 0x4040.
            if (depth == 16)
                b.be16(v * 257);
            else
                b.u8(v);
        }
    return b;
}

// channelOf writes the underlying value as the compression word: Raw 0, Rle 1, Zip 2, ZipPredicted
// 3.
enum class Packing { Raw, Rle, Zip, ZipPredicted };

// A channel's stored data: the compression word, then the rows packed that way.
// ZipPredicted stores each sample as its difference from the one before it in the row.
QByteArray channelOf(const QByteArray& plane, int rowBytes, Packing packing, int depth = 8) {
    Bytes b;
    b.be16(int(packing));
    if (packing == Packing::Raw)
        return b.raw(plane);
    if (packing == Packing::Zip || packing == Packing::ZipPredicted) {
        // Differences are taken from the unchanged plane and written into this copy, so the order
        // of the walk cannot disturb them.
        QByteArray stored = plane;
        const int step = depth / 8;
        // Each row is walked from its last sample back to its second; the first sample stays as it
        // is. For example 10, 60, 110 becomes 10, 50, 50.
        for (qsizetype row = 0; packing == Packing::ZipPredicted && row < plane.size(); row += rowBytes)
            for (qsizetype i = row + rowBytes - step; i > row; i -= step) {
                const auto at = [&](const QByteArray& a, qsizetype k) {
                    return step == 2 ? (uchar(a[k]) << 8) | uchar(a[k + 1]) : uchar(a[k]);
                };
                const int d = at(plane, i) - at(plane, i - step);
                // 16-bit differences are stored big-endian and wrap to 16 bits: 0x0100 after
                // 0x0200 is -256, stored as 0xff00.
                if (step == 2) {
                    stored[i] = char(d >> 8);
                    stored[i + 1] = char(d);
                } else {
                    stored[i] = char(d);
                }
            }
        return b.raw(qCompress(stored).mid(4)); // the zlib stream without Qt's length
    }
    // From here on the rows are PackBits-coded one at a time.
    const int rows = int(plane.size()) / rowBytes;
    QList<QByteArray> packed;
    for (int y = 0; y < rows; ++y) {
        const QByteArray row = plane.mid(qsizetype(y) * rowBytes, rowBytes);
        Bytes p;
        for (int i = 0; i < rowBytes;) {
            // A run of three or more equal bytes is written as 257 - run and the byte; anything
            // else as a literal of up to three bytes with count - 1 as its header. For 5 5 7 7 7 7
            // this gives 02 05 05 07 then FE 07.
            int run = 1;
            // The run is capped at 128, the longest a single run header can stand for, e.g. header
            // 129.
            while (i + run < rowBytes && run < 128 && row[i + run] == row[i])
                ++run;
            if (run >= 3) {
                p.u8(257 - run).u8(uchar(row[i]));
            } else {
                // A literal takes the next three bytes even when a run begins inside them; the
                // output is longer than needed but still decodes to the same row.
                run = std::min(rowBytes - i, 3);
                p.u8(run - 1).raw(row.mid(i, run));
            }
            i += run;
        }
        packed.append(p);
    }
    // The count table of packed row lengths comes before the rows, as in packedRows.
    for (const QByteArray& row : packed)
        b.be16(int(row.size()));
    for (const QByteArray& row : packed)
        b.raw(row);
    return b;
}

// Four RGB (or grey) layers on a 6 x 4 canvas: an opaque background, a layer with transparency at
// half opacity, a hidden black one, and one hanging over the right and bottom edges.
QList<PsdLayer> fourLayers(int depth, Packing packing, int colorPlanes) {
    // Bytes per sample, used to give channelOf its row length.
    const int bytes = depth / 8;
    const auto channels = [&](int w, int h, const QList<std::function<int(int, int)>>& planes) {
        QList<std::pair<int, QByteArray>> list;
        for (int i = 0; i < planes.size(); ++i) {
            // When there is one plane more than colorPlanes, the first is transparency with id -1
            // and the rest are numbered from 0: for 4 planes with colorPlanes 3, the ids are -1,
            // 0, 1, 2. With exactly colorPlanes planes they are 0, 1, 2.
            const int id = i == 0 && planes.size() > colorPlanes ? -1 : i - int(planes.size() - colorPlanes);
            list.append({id, channelOf(planeOf(w, h, depth, planes[i]), w * bytes, packing, depth)});
        }
        return list;
    };
    const auto colors = [&](std::function<int(int, int)> r, std::function<int(int, int)> g,
                            std::function<int(int, int)> b) {
        // With any colorPlanes other than 3 only the first function is kept, giving a single grey
        // plane.
        return colorPlanes == 3 ? QList<std::function<int(int, int)>>{r, g, b}
                                : QList<std::function<int(int, int)>>{r};
    };
    QList<PsdLayer> layers;
    // Background covers the whole 6 x 4 canvas: red 40x, green 60y, blue 100, no transparency
    // channel.
    layers.append(
        {.bottom = 4,
         .right = 6,
         .channels = channels(6, 4,
                              colors([](int x, int) { return 40 * x; }, [](int, int y) { return 60 * y; },
                                     [](int, int) { return 100; }))});
    // Transparency by column, 0, 255, 128 and 60, looked up by x; the layer is four wide, so each
    // index is in range.
    QList<std::function<int(int, int)>> withAlpha{[](int x, int) { return QList<int>{0, 255, 128, 60}[x]; }};
    withAlpha += colors([](int, int) { return 250; }, [](int x, int) { return 10 + 50 * x; },
                        [](int, int y) { return 30 * y; });
    // Sits at (1,1) to (5,3), a 4 x 2 layer, at opacity 128 of 255.
    layers.append({.top = 1,
                   .left = 1,
                   .bottom = 3,
                   .right = 5,
                   .channels = channels(4, 2, withAlpha),
                   .opacity = 128});
    // A 2 x 2 black layer in the top-left corner with flag 2 set; being hidden, it must leave no
    // mark.
    layers.append({.bottom = 2,
                   .right = 2,
                   .channels = channels(2, 2,
                                        colors([](int, int) { return 0; }, [](int, int) { return 0; },
                                               [](int, int) { return 0; })),
                   .flags = 2});
    // Transparency falls from 200 to 110 across the layer, so no pixel is fully clear.
    QList<std::function<int(int, int)>> overEdge{[](int x, int y) { return 200 - 20 * x - 10 * y; }};
    overEdge += colors([](int, int) { return 100; }, [](int, int y) { return 50 * y; },
                       [](int x, int) { return 30 * x; });
    // At (4,2) to (8,6) on a 6 x 4 canvas, only its top-left 2 x 2 lies on the canvas.
    layers.append({.top = 2, .left = 4, .bottom = 6, .right = 8, .channels = channels(4, 4, overEdge)});
    return layers;
}

// A merged picture matted against white, as Photoshop writes one: straight colours over white.
QByteArray mattedPlanes(int width, int height) {
    const QImage image = withTransparency(colorfulImage(width, height));
    QByteArray planes[4];
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb c = image.pixel(x, y);
            const int a = qAlpha(c);
            for (int i = 0; i < 3; ++i) {
                // i = 0, 1 and 2 shift by 16, 8 and 0, picking red, green and blue out of the
                // QRgb.
                const int v = (c >> (16 - 8 * i)) & 255;
                // The colour over white, rounded: v = 0 at alpha 128 gives (255 x 127 + 127) / 255
                // = 127.
                planes[i].append(char((v * a + 255 * (255 - a) + 127) / 255));
            }
            planes[3].append(char(a));
        }
    // Red, green, blue and transparency planes, each width x height bytes; for 23 x 7 that is 161
    // each, the offset MattedTransparency slices by.
    return planes[0] + planes[1] + planes[2] + planes[3];
}

// Lab samples over the whole range, at 8 or 16 bits: L, a, b planes.
QByteArray labPlanes(int depth) {
    // Fixed at 23 x 7 to match the Lab and multichannel cases; the modulo wraps each plane through
    // 0 to 255.
    const auto l = [](int x, int y) { return (x * 37 + y * 90) % 256; };
    const auto a = [](int x, int y) { return (x * 53 + y * 31 + 60) % 256; };
    const auto b = [](int x, int y) { return (x * 29 + y * 77 + 128) % 256; };
    return planeOf(23, 7, depth, l) + planeOf(23, 7, depth, a) + planeOf(23, 7, depth, b);
}

// 32-bit floats, 0 to 1 with some past either end.
QByteArray floatPlane(int width, int height, int seed) {
    Bytes b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // (x*7 + y*13 + seed) % 40 runs 0 to 39, so the values run from -0.05 to 39/36 - 0.05,
            // about 1.033.
            const float v = float((x * 7 + y * 13 + seed) % 40) / 36.0f - 0.05f;
            // The float's bits are stored big-endian.
            b.be32(std::bit_cast<quint32>(v));
        }
    return b;
}

// Files ImageMagick does not write but reads, compared with its reading flattened over white.
class PhotoshopLikeImageMagick : public ::testing::TestWithParam<BuiltCase> {};

// These files come from psdFile, not from convert, so ImageMagick is needed only for the reference
// reading.
TEST_P(PhotoshopLikeImageMagick, ReadsEveryPixel) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    QString error;
    const QImage image = readPhotoshop(GetParam().file, &error);
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    // Within a difference of 1 of ImageMagick's reading flattened over white.
    EXPECT_TRUE(sameImage(image, readFlattenedWithConvert(GetParam().file, QStringLiteral("PSD")), 1));
}

// A merged picture left white, as Photoshop leaves it when it keeps none.
QByteArray whitePlanes(int planes, int depth) {
    // Sized for the 6 x 4 canvas the layer cases use: 3 planes at 16 bits give 3 x 24 x 2 = 144
    // bytes, all 0xff.
    return QByteArray(planes * 6 * 4 * depth / 8, '\xff');
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, PhotoshopLikeImageMagick,
    ::testing::Values(
        BuiltCase{"LayersWithoutMergedPicture",
                  psdFile({.channels = 3, .width = 6, .height = 4, .mode = 3, .resources = versionInfo(false),
                           .layers = layerSection(layerInfoOf(fourLayers(8, Packing::Raw, 3))),
                           .image = whitePlanes(3, 8)}), {}},
        BuiltCase{"LayersRle",
                  psdFile({.channels = 3, .width = 6, .height = 4, .mode = 3, .resources = versionInfo(false),
                           .layers = layerSection(layerInfoOf(fourLayers(8, Packing::Rle, 3))),
                           .image = whitePlanes(3, 8)}), {}},
        BuiltCase{"LayersZip",
                  psdFile({.channels = 3, .width = 6, .height = 4, .mode = 3, .resources = versionInfo(false),
                           .layers = layerSection(layerInfoOf(fourLayers(8, Packing::Zip, 3))),
                           .image = whitePlanes(3, 8)}), {}},
        BuiltCase{"LayersZipPredicted",
                  psdFile({.channels = 3, .width = 6, .height = 4, .mode = 3, .resources = versionInfo(false),
                           .layers = layerSection(layerInfoOf(fourLayers(8, Packing::ZipPredicted, 3))),
                           .image = whitePlanes(3, 8)}), {}},
        BuiltCase{"SixteenBitLayersZipPredicted",
                  psdFile({.channels = 3, .width = 6, .height = 4, .depth = 16, .mode = 3,
                           .resources = versionInfo(false),
                           .layers = Bytes().be32(0).be32(0).raw("8BIMLr16")
                                         .be32(quint32(layerInfoOf(fourLayers(16, Packing::ZipPredicted, 3)).size()))
                                         .raw(layerInfoOf(fourLayers(16, Packing::ZipPredicted, 3))).data(),
                           .image = whitePlanes(3, 16)}), {}},
        BuiltCase{"GreyLayers",
                  psdFile({.channels = 1, .width = 6, .height = 4, .mode = 1, .resources = versionInfo(false),
                           .layers = layerSection(layerInfoOf(fourLayers(8, Packing::Rle, 1))),
                           .image = whitePlanes(1, 8)}), {}},
        BuiltCase{"SixteenBitLayersInTaggedBlock",
                  psdFile({.channels = 3, .width = 6, .height = 4, .depth = 16, .mode = 3,
                           .resources = versionInfo(false),
                           .layers = Bytes().be32(0).be32(0).raw("8BIMLr16")
                                         .be32(quint32(layerInfoOf(fourLayers(16, Packing::Rle, 3)).size()))
                                         .raw(layerInfoOf(fourLayers(16, Packing::Rle, 3))).data(),
                           .image = whitePlanes(3, 16)}), {}},
        BuiltCase{"MattedTransparency",
                  psdFile({.channels = 4, .width = 23, .height = 7, .mode = 3, .resources = versionInfo(true),
                           .layers = layerSection(layerInfoOf(
                               {{.bottom = 7, .right = 23,
                                 .channels = {{-1, channelOf(mattedPlanes(23, 7).mid(3 * 161), 23, Packing::Raw)},
                                              {0, channelOf(mattedPlanes(23, 7).first(161), 23, Packing::Raw)},
                                              {1, channelOf(mattedPlanes(23, 7).mid(161, 161), 23, Packing::Raw)},
                                              {2, channelOf(mattedPlanes(23, 7).mid(322, 161), 23, Packing::Raw)}}}},
                               true)),
                           .image = mattedPlanes(23, 7)}), {}},
        BuiltCase{"Lab8", psdFile({.channels = 3, .width = 23, .height = 7, .mode = 9, .image = labPlanes(8)}), {}},
        BuiltCase{"Lab16",
                  psdFile({.channels = 3, .width = 23, .height = 7, .depth = 16, .mode = 9, .image = labPlanes(16)}), {}},
        BuiltCase{"MultichannelThree",
                  psdFile({.channels = 3, .width = 23, .height = 7, .mode = 7, .image = labPlanes(8)}), {}},
        BuiltCase{"MultichannelFour",
                  psdFile({.channels = 4, .width = 23, .height = 7, .mode = 7,
                           .image = labPlanes(8) + planeOf(23, 7, 8, [](int x, int) { return 9 * x; })}), {}},
        BuiltCase{"Rgb32",
                  psdFile({.channels = 3, .width = 23, .height = 7, .depth = 32, .mode = 3,
                           .image = floatPlane(23, 7, 0) + floatPlane(23, 7, 11) + floatPlane(23, 7, 23)}), {}},
        BuiltCase{"Grey32",
                  psdFile({.channels = 1, .width = 23, .height = 7, .depth = 32, .mode = 1,
                           .image = floatPlane(23, 7, 5)}), {}}),
    caseName<BuiltCase>);
// clang-format on

TEST(Photoshop, ImageMagickRleFileSurvivesEveryCutAndByteChange) {
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // A small palette picture with RLE, so damage reaches the header, palette, count table and
    // packed rows alike.
    const QByteArray file =
        convertImage(fewColorsImage(5, 3), QStringList{"-type", "palette", "-compress", "RLE"}, "PSD");
    expectSurvivesDamage(readPhotoshop, file);
}

// Hand-built files for what ImageMagick does not write.
class PhotoshopBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(PhotoshopBuilt, ReadsEveryPixel) {
    // Reads each case's file and compares it with the pixels the case lists.
    expectReads(readPhotoshop, GetParam());
}

// The default Psd image bytes 0x10 to 0x40 as opaque grey pixels.
const QList<QRgb> greys{0xff101010, 0xff202020, 0xff303030, 0xff404040};
// The greys over white at alphas 255, 0, 128 and 64: 0x30 at 128 gives (48 x 128 + 255 x 127) /
// 255, about 151 = 0x97, and 0x40 at 64 gives about 207 = 0xcf.
const QList<QRgb> kGreysOverWhite{0xff101010, 0xffffffff, 0xff979797, 0xffcfcfcf};

// Worked numbers for two cases. In GreyRleWithNoOpFlags, 0x80 headers add nothing, and 01 10 20 is
// a two-byte literal. In LayerOpacityAndVisibility only the layer's bottom-right 2 x 2 lies on the
// canvas; its samples 0, 0, 0 and 0x60 at opacity 85 over white give 255 - 255 x 85/255 = 170 =
// 0xaa and 255 - 159 x 85/255 = 202 = 0xca.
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
        BuiltCase{"MultichannelOneChannel", psdFile({.mode = 7}), pixels(2, greys)},
        // Photoshop's merged colours are already matted against white: shown as they stand.
        BuiltCase{"MattedWithVersionInfo",
                  psdFile({.channels = 2,
                           .resources = versionInfo(true),
                           .layers = Bytes().be32(2).be16(0xffff).data(),
                           .image = QByteArray("\x10\x20\x30\x40\xff\x00\x80\x40", 8)}),
                  pixels(2, greys)},
        // Layers that cannot be read leave the merged picture to show.
        BuiltCase{"UnreadableLayersWithoutMergedPicture",
                  psdFile({.resources = versionInfo(false), .layers = Bytes().be32(2).be16(3).data()}),
                  pixels(2, greys)},
        // A layer over the edges, at a third of its opacity, the others hidden or empty.
        BuiltCase{"LayerOpacityAndVisibility",
                  psdFile({.resources = versionInfo(false),
                           .layers = layerSection(
                               layerInfoOf({{.top = -1,
                                             .left = -1,
                                             .bottom = 2,
                                             .right = 2,
                                             .channels = {{0, Bytes().be16(0).fill(8, 0).u8(0x60).data()}},
                                             .opacity = 85},
                                            {.bottom = 2,
                                             .right = 2,
                                             .channels = {{0, Bytes().be16(0).fill(4, 0).data()}},
                                             .flags = 2},
                                            {}})),
                           .image = QByteArray(4, '\xff')}),
                  pixels(2, {0xffaaaaaa, 0xffaaaaaa, 0xffaaaaaa, 0xffcacaca})},
        BuiltCase{"LargeDocumentRle",
                  psdFile({.version = 2,
                           .layers = QByteArray(6, '\0'),
                           .compression = 1,
                           .image = Bytes().be32(3).be32(3).raw("\x01\x10\x20\x01\x30\x40").data()}),
                  pixels(2, greys)}),
    caseName<BuiltCase>);

// Broken and hostile files: each must fail with the reason named.
class PhotoshopHostile : public ::testing::TestWithParam<HostileCase> {};

// Each case's bytes go to expectRefuses with the reason text the case names.
TEST_P(PhotoshopHostile, FailsCleanly) {
    expectRefuses(readPhotoshop, GetParam());
}

// The default 2 x 2 grey picture with RLE: table holds the two 16-bit row counts and rows the
// packed bytes, both taken as they are.
QByteArray rleGrey(const QByteArray& table, const QByteArray& rows) {
    return psdFile({.compression = 1, .image = table + rows});
}

// Offsets 26, 30 and 34 are the mode data, resources and layer lengths of a default Psd. 30000 x
// 30000 passes the side limit that 30001 breaks but fails the picture cap. In RleRowOverrun, 0xfd
// is 257 - 4, a run of four in channelOf's terms, twice the 2-byte row.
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
        HostileCase{"Depth32Short", [] { return psdFile({.depth = 32}); }, "truncated"},
        HostileCase{"Depth7", [] { return psdFile({.depth = 7}); }, "bit depth"},
        HostileCase{"LabWithTwoChannels", [] { return psdFile({.channels = 2, .mode = 9}); },
                    "colour channels"},
        HostileCase{"Mode5", [] { return psdFile({.mode = 5}); }, "colour mode"},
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
    // Three channels of a 2 x 2 picture, two packed rows each: 01 x y is a two-byte literal and
    // 0xff v is a run of 257 - 255 = 2.
    const QByteArray file = psdFile({.channels = 3,
                                     .mode = 3,
                                     .compression = 1,
                                     .image = packedRows({"\x01\x10\x20", "\xff\x30", "\x01\x50\x60",
                                                          "\xff\x70", "\x01\x90\xa0", "\xff\xb0"})});
    expectSurvivesDamage(readPhotoshop, file);
    // The negative layer count makes the second channel transparency, so damage also reaches the
    // transparency path.
    const QByteArray transparent =
        psdFile({.channels = 2,
                 .layers = Bytes().be32(2).be16(0xffff).data(),
                 .compression = 1,
                 .image = packedRows({"\x01\x10\x20", "\xff\x30", "\x01\xff\x40", "\xff\x80"})});
    // Same damage checks for the transparency file.
    expectSurvivesDamage(readPhotoshop, transparent);
    // The layers alone make the picture, so a cut in the merged picture may still read: every byte
    // change must be handled all the same.
    for (const Packing packing : {Packing::Rle, Packing::Zip})
        expectEveryByteChangeHandled(readPhotoshop,
                                     psdFile({.channels = 3,
                                              .width = 6,
                                              .height = 4,
                                              .mode = 3,
                                              .resources = versionInfo(false),
                                              .layers = layerSection(layerInfoOf(fourLayers(8, packing, 3))),
                                              .image = whitePlanes(3, 8)}));
}

} // namespace
