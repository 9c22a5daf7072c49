#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "codecs/registration.h"
#include "platform/picturedecoding.h"
#include "platform/pngchunks.h"
#include "reader_cases.h"

#include <png.h>
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <ostream>
#include <vector>

using namespace codectest;
using codecs::readPng;

namespace {

// A PNG file written with libpng, so that every colour type, depth and kind of transparency is
// exactly the variant asked for.
struct PngCase {
    const char* name;
    int colorType;
    int depth;
    bool transparentColor = false; // a tRNS chunk
    bool interlaced = false;
};
void PrintTo(const PngCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kWidth = 13;
constexpr int kHeight = 7;

int channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

// Sample c of pixel (x, y): every level of a small depth, and for 16 bits low bytes that differ
// from the high ones. Every fourth pixel repeats pixel (0, 0), the colour a tRNS chunk names.
int sample(int x, int y, int c, int depth, int colorType) {
    if ((x + y) % 4 == 0 && (x || y))
        return sample(0, 0, c, depth, colorType);
    const int max = (1 << depth) - 1;
    if (colorType & PNG_COLOR_MASK_ALPHA && c == channels(colorType) - 1) {
        static constexpr int alphas[] = {0, 255, 128, 30, 255, 200};
        return depth == 16 ? alphas[(x + 2 * y) % 6] * 257 - (x & 1) * 100 : alphas[(x + 2 * y) % 6];
    }
    const unsigned v = unsigned(x * 40503 + y * 9973 + c * 21011 + 777) * 2654435761u;
    return int((v >> 13) & unsigned(max));
}

extern "C" void appendData(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
extern "C" void flushData(png_structp) {}

// The libpng calls apart, with no object a failure (longjmp) could skip.
bool encode(const PngCase& c, png_bytep* rows, png_color* palette, int paletteSize, png_color_16* transparent,
            QByteArray* out) {
    static const png_byte paletteAlpha[] = {0, 255, 77, 128, 200, 3, 255};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendData, flushData);
    png_set_IHDR(png, info, kWidth, kHeight, c.depth, c.colorType,
                 c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (c.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette, paletteSize);
    if (c.transparentColor && c.colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_tRNS(png, info, paletteAlpha, std::min(int(sizeof paletteAlpha), paletteSize), nullptr);
    else if (c.transparentColor)
        png_set_tRNS(png, info, nullptr, 0, transparent);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray writePng(const PngCase& c) {
    const int n = channels(c.colorType);
    std::vector<std::vector<png_byte>> rows(kHeight);
    for (int y = 0; y < kHeight; ++y) {
        std::vector<png_byte>& row = rows[size_t(y)];
        row.assign(size_t((kWidth * n * c.depth + 7) / 8), 0);
        for (int x = 0; x < kWidth; ++x) {
            for (int ch = 0; ch < n; ++ch) {
                const int v = sample(x, y, ch, c.depth, c.colorType);
                const int bit = (x * n + ch) * c.depth;
                if (c.depth == 16) {
                    row[size_t(bit / 8)] = png_byte(v >> 8);
                    row[size_t(bit / 8 + 1)] = png_byte(v);
                } else {
                    row[size_t(bit / 8)] |= png_byte(v << (8 - c.depth - bit % 8));
                }
            }
        }
    }
    std::vector<png_color> palette(size_t(1) << std::min(c.depth, 8));
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {png_byte(i * 37 + 11), png_byte(i * 91), png_byte(255 - i * 53)};
    png_color_16 transparent{};
    transparent.gray = png_uint_16(sample(0, 0, 0, c.depth, c.colorType));
    transparent.red = transparent.gray;
    transparent.green = png_uint_16(sample(0, 0, 1, c.depth, c.colorType));
    transparent.blue = png_uint_16(sample(0, 0, 2, c.depth, c.colorType));

    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    QByteArray out;
    if (!encode(c, pointers.data(), palette.data(), int(palette.size()), &transparent, &out)) {
        ADD_FAILURE() << "libpng cannot write " << c.name;
        return {};
    }
    return out;
}

// Qt's own reading of a file, as the program read PNG files before.
QImage readWithQt(const QByteArray& file) {
    QImage image;
    image.loadFromData(file, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

class PngVariants : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngVariants, MatchImageMagickOverWhite) {
    const PngCase& c = GetParam();
    const QByteArray file = writePng(c);
    ASSERT_FALSE(file.isEmpty());
    QString error;
    const QImage image = readPng(file, &error);
    ASSERT_TRUE(wellFormedResult(image, error)) << error.toStdString();
    EXPECT_FALSE(image.isNull()) << error.toStdString();
    if (haveConvert()) {
        EXPECT_TRUE(sameImage(image, readFlattened(Magick::Image, file, QStringLiteral("PNG")), 1));
    }
    // Opaque pictures read exactly as Qt read them, 16-bit samples included.
    if (!c.transparentColor && !(c.colorType & PNG_COLOR_MASK_ALPHA)) {
        EXPECT_TRUE(sameImage(image, readWithQt(file)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, PngVariants,
    ::testing::Values(
        PngCase{"Grey1", PNG_COLOR_TYPE_GRAY, 1},
        PngCase{"Grey2", PNG_COLOR_TYPE_GRAY, 2},
        PngCase{"Grey4Transparent", PNG_COLOR_TYPE_GRAY, 4, true},
        PngCase{"Grey8", PNG_COLOR_TYPE_GRAY, 8},
        PngCase{"Grey16Transparent", PNG_COLOR_TYPE_GRAY, 16, true},
        PngCase{"Grey16Interlaced", PNG_COLOR_TYPE_GRAY, 16, false, true},
        PngCase{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        PngCase{"GreyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        PngCase{"Palette1", PNG_COLOR_TYPE_PALETTE, 1},
        PngCase{"Palette2Transparent", PNG_COLOR_TYPE_PALETTE, 2, true},
        PngCase{"Palette4Interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
        PngCase{"Palette8Transparent", PNG_COLOR_TYPE_PALETTE, 8, true},
        PngCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8},
        PngCase{"Rgb8Transparent", PNG_COLOR_TYPE_RGB, 8, true},
        PngCase{"Rgb16", PNG_COLOR_TYPE_RGB, 16},
        PngCase{"Rgb16Transparent", PNG_COLOR_TYPE_RGB, 16, true},
        PngCase{"Rgb16TransparentInterlaced", PNG_COLOR_TYPE_RGB, 16, true, true},
        PngCase{"Rgba8", PNG_COLOR_TYPE_RGBA, 8},
        PngCase{"Rgba8Interlaced", PNG_COLOR_TYPE_RGBA, 8, false, true},
        PngCase{"Rgba16", PNG_COLOR_TYPE_RGBA, 16}),
    caseName<PngCase>);
// clang-format on

// A gamma chunk changes nothing: samples are read as stored. ImageMagick would convert them;
// GraphicsMagick keeps them, as we do.
TEST(Png, KeepsSamplesOfAFileWithAGammaChunk) {
    const QByteArray plain = writePng({"Rgb16Transparent", PNG_COLOR_TYPE_RGB, 16, true});
    const QByteArray file = platform::png::withGamma(plain, 1.8);
    ASSERT_TRUE(platform::png::storedGamma(file).has_value());
    QString error;
    const QImage image = readPng(file, &error);
    EXPECT_TRUE(sameImage(image, readPng(plain)));
    if (haveGm()) {
        EXPECT_TRUE(sameImage(image, readFlattened(Magick::Graphics, file, QStringLiteral("PNG")), 1));
    }
}

// The picture comes from our reader, not Qt's, when a file is opened: Qt garbles this one.
TEST(Png, OpeningUsesOurReader) {
    codecs::registerDecoders();
    const QByteArray file = writePng({"Rgb16Transparent", PNG_COLOR_TYPE_RGB, 16, true});
    const platform::PicturePtr picture = platform::decodePicture(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(sameImage(picture->image(), readPng(file)));

    QString error;
    EXPECT_FALSE(platform::decodePicture(file.first(40), &error));
    EXPECT_TRUE(error.contains(QLatin1String("PNG"))) << error.toStdString();
}

QByteArray withChunkByte(QByteArray file, qsizetype at, char value) {
    file[at] = value;
    return file;
}

// An IHDR chunk of the given size, with a correct checksum.
QByteArray pngWithSize(quint32 width, quint32 height) {
    Bytes ihdr;
    ihdr.raw("IHDR").be32(width).be32(height).u8(8).u8(2).u8(0).u8(0).u8(0);
    const QByteArray body = ihdr.data();
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return Bytes().raw("\x89PNG\r\n\x1a\n").be32(13).raw(body).be32(crc).data();
}

class PngRefused : public ::testing::TestWithParam<HostileCase> {};

TEST_P(PngRefused, WithAReason) {
    expectRefuses(readPng, GetParam());
}

const QByteArray& sampleFile() {
    static const QByteArray file = writePng({"Rgb8", PNG_COLOR_TYPE_RGB, 8});
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngRefused,
    ::testing::Values(
        HostileCase{"NotPng", [] { return QByteArray("GIF89a not a PNG"); }, "not a PNG"},
        HostileCase{"HeaderChecksumWrong", [] { return withChunkByte(sampleFile(), 29, '\x5a'); },
                    "broken PNG"},
        HostileCase{"NoPixels", [] { return pngWithSize(3, 2) + sampleFile().last(12); }, "broken PNG"},
        HostileCase{"WiderThanAllowed", [] { return pngWithSize(40000, 1); }, "broken PNG"},
        // Refused before libpng could set aside the gigabytes the chunk claims.
        HostileCase{"TextClaimsGigabytesBeforePixels",
                    [] {
                        return sampleFile().first(33) + Bytes().be32(0x7ff00000).raw("tEXtComment").data() +
                               sampleFile().mid(33);
                    },
                    "broken PNG"},
        HostileCase{"PastThePixelCap", [] { return pngWithSize(30000, 30000) + sampleFile().mid(33); },
                    "too large"}),
    caseName<HostileCase>);

// A chunk with its checksum.
QByteArray chunk(const char* type, const QByteArray& body) {
    const QByteArray typed = QByteArray(type) + body;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
    return Bytes().be32(quint32(body.size())).raw(typed).be32(crc).data();
}

// A picture whose rows are stored uncompressed (deflate's stored blocks), so that the bytes of
// each row lie at a known place in the file.
constexpr int kStoredRowBytes = 1 + 3 * kWidth;

QRgb storedColor(int x, int y) {
    return qRgb(x * 19, y * 40, 200 - x * 7);
}

// The first `rows` rows as the file stores them: no filter, then red, green and blue.
QByteArray storedRows(int rows) {
    QByteArray data;
    for (int y = 0; y < rows; ++y) {
        data += char(0);
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = storedColor(x, y);
            data += char(qRed(c)), data += char(qGreen(c)), data += char(qBlue(c));
        }
    }
    return data;
}

// The picture with the first `rows` rows in place and the rest white.
QImage storedPicture(int rows = kHeight) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, storedColor(x, y));
    return image;
}

// The start of a zlib stream holding `data` in one stored block, the last one when `last`.
QByteArray storedBlock(const QByteArray& data, bool last) {
    const int length = int(data.size());
    return Bytes().u8(0x78).u8(0x01).u8(last ? 1 : 0).le16(length).le16(~length).raw(data).data();
}

const QByteArray& endChunk() {
    static const QByteArray end = chunk("IEND", {});
    return end;
}

// The whole picture in one IDAT chunk, then `afterPixels`, then the end chunk unless left out.
QByteArray storedPng(const QByteArray& afterPixels = {}, bool withEnd = true) {
    const QByteArray rows = storedRows(kHeight);
    const QByteArray stream =
        storedBlock(rows, true) +
        Bytes()
            .be32(quint32(adler32(1, reinterpret_cast<const Bytef*>(rows.data()), uInt(rows.size()))))
            .data();
    return pngWithSize(kWidth, kHeight) + chunk("IDAT", stream) + afterPixels +
           (withEnd ? endChunk() : QByteArray());
}

// Where the first row's bytes start in storedPng().
constexpr qsizetype kStoredRowsAt = 8 + 25 + 8 + 2 + 5;

// A text chunk whose checksum is wrong, with its length as given.
QByteArray damagedText(quint32 length) {
    QByteArray text = chunk("tEXt", QByteArray("Comment\0hello", 13));
    text[text.size() - 1] = char(text[text.size() - 1] ^ 0x55);
    return Bytes().be32(length).raw(text.mid(4)).data();
}

QByteArray withLengthAt(QByteArray file, qsizetype at, quint32 length) {
    return file.replace(at, 4, Bytes().be32(length).data());
}

// Damage that libpng's readers get past: an ancillary chunk whose checksum is wrong is skipped (as
// libpng does by default), and compressed pixels that break part way show the rows read before them,
// the rest white, as other cut-off files do.
TEST(Png, ReadsPastDamageOthersReadPast) {
    QByteArray withBadText = chunk("tEXt", QByteArray("Comment\0hello", 13));
    withBadText[withBadText.size() - 1] = char(withBadText[withBadText.size() - 1] ^ 0x55);
    const QByteArray file = sampleFile().first(33) + withBadText + sampleFile().mid(33);
    EXPECT_TRUE(sameImage(readPng(file), readPng(sampleFile())));

    // Three rows stored whole, then (in a chunk of its own) a block of a kind deflate does not have.
    const QByteArray broken = pngWithSize(kWidth, kHeight) +
                              chunk("IDAT", storedBlock(storedRows(3), false)) +
                              chunk("IDAT", QByteArray(1, '\x07')) + endChunk();
    QString error;
    EXPECT_TRUE(sameImage(readPng(broken, &error), storedPicture(3))) << error.toStdString();
}

// A row of `width` pseudo-random RGB pixels after its filter byte (none): nothing in it for deflate to
// repeat but whole rows.
QByteArray noiseRow(int width, quint32 seed) {
    QByteArray row(1 + 3 * width, '\0');
    for (int i = 1; i < row.size(); ++i) {
        quint32 h = quint32(i) * 0x9e3779b9u ^ seed * 0x85ebca6bu;
        h = (h ^ (h >> 16)) * 0x7feb352du;
        h = (h ^ (h >> 15)) * 0x846ca68bu;
        row[i] = char(h ^ (h >> 16));
    }
    return row;
}

// The picture that unfiltered RGB rows give, rows the data lacks white.
QImage rgbPicture(const QByteArray& rows, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int rowBytes = 1 + 3 * width;
    for (int y = 0; y < std::min<int>(height, int(rows.size()) / rowBytes); ++y) {
        const auto* p = reinterpret_cast<const uchar*>(rows.constData()) + y * rowBytes + 1;
        for (int x = 0; x < width; ++x, p += 3)
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    }
    return image;
}

QByteArray rgbPng(int width, int height, const QByteArray& zlibStream) {
    return pngWithSize(quint32(width), quint32(height)) + chunk("IDAT", zlibStream) + endChunk();
}

// Some writers declare in the zlib header a smaller window than the distances their data reaches back;
// the data decodes whole with the largest window. A distance reaching back before the start of the
// data is still a break: the rows before it show, the rest white.
TEST(Png, ReadsDistancesPastTheWindowItsHeaderDeclares) {
    constexpr int width = 200; // rows of 601 bytes, each the same as the one before
    constexpr int height = 6;
    const QByteArray rows = noiseRow(width, 1).repeated(height);
    QByteArray stream(qsizetype(compressBound(uLong(rows.size()))), '\0');
    uLongf length = uLongf(stream.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
                        reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()), 9),
              Z_OK);
    stream.truncate(qsizetype(length));
    // A window of 256 bytes, with the header's check bits made right again.
    stream[0] = char(0x08);
    const int flags = uchar(stream[1]) & 0xe0;
    stream[1] = char(flags + (31 - (0x08 * 256 + flags) % 31) % 31);
    QString error;
    EXPECT_TRUE(sameImage(readPng(rgbPng(width, height, stream), &error), rgbPicture(rows, width, height)))
        << error.toStdString();

    // Three rows, then three copies of a row that only a preset dictionary (which PNG has not) holds.
    const QByteArray dictionary = noiseRow(width, 9);
    const QByteArray broken =
        noiseRow(width, 2) + noiseRow(width, 3) + noiseRow(width, 4) + dictionary.repeated(3);
    z_stream z{};
    ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.constData()), uInt(dictionary.size()));
    QByteArray raw(qsizetype(deflateBound(&z, uLong(broken.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(broken.constData()));
    z.avail_in = uInt(broken.size());
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = uInt(raw.size());
    const int result = deflate(&z, Z_FINISH);
    raw.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    ASSERT_EQ(result, Z_STREAM_END);
    const quint32 check =
        quint32(adler32(1, reinterpret_cast<const Bytef*>(broken.constData()), uInt(broken.size())));
    const QByteArray brokenStream = Bytes().u8(0x78).u8(0xda).raw(raw).be32(check).data();
    EXPECT_TRUE(sameImage(readPng(rgbPng(width, height, brokenStream), &error),
                          rgbPicture(broken.first(3 * (1 + 3 * width)), width, height)))
        << error.toStdString();
}

// Files whose pixels are all there but whose chunks after them are damaged or missing read whole,
// as Pillow reads them: a file without its end chunk, or whose end chunk is cut short or has a
// damaged length, or whose metadata after the pixels has a wrong checksum and a length that runs into
// the end chunk, claims gigabytes or falls short. A pixel chunk claiming more than the file holds keeps
// what it holds.
class PngReadsWhole : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(PngReadsWhole, WhenOnlyTheTailIsDamaged) {
    expectReads(readPng, GetParam());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PngReadsWhole,
    ::testing::Values(
        BuiltCase{"WithoutEnd", storedPng({}, false), storedPicture()},
        BuiltCase{"EndCutShort", storedPng().chopped(2), storedPicture()},
        BuiltCase{"EndLengthDamaged", withLengthAt(storedPng(), storedPng().size() - 12, 7), storedPicture()},
        BuiltCase{"TextRunsIntoTheEndChunk", storedPng(damagedText(13 + 5)), storedPicture()},
        BuiltCase{"TextClaimsGigabytes", storedPng(damagedText(0x7ff00000)), storedPicture()},
        BuiltCase{"TextShorterThanItsData", storedPng(damagedText(13 - 2)), storedPicture()},
        BuiltCase{"TextThenNoEnd", storedPng(damagedText(13), false), storedPicture()},
        BuiltCase{"PixelsClaimGigabytes", withLengthAt(storedPng(), 33, 0x7fff0000), storedPicture()}),
    caseName<BuiltCase>);
// clang-format on

// Every cut shows the rows the file holds, the rest white, as other cut-off files do; one that ends
// before the first row is refused.
TEST(Png, CutFileShowsTheRowsItHolds) {
    const QByteArray file = storedPng();
    for (qsizetype length = 0; length < file.size(); ++length) {
        QString error;
        const QImage image = readCopy(readPng, QByteArrayView(file).first(length), &error);
        const qsizetype rows = std::clamp<qsizetype>((length - kStoredRowsAt) / kStoredRowBytes, 0, kHeight);
        if (length < kStoredRowsAt || rows == 0) {
            EXPECT_TRUE(image.isNull()) << "cut to " << length;
            EXPECT_TRUE(error.contains(QLatin1String("PNG"))) << error.toStdString();
        } else {
            EXPECT_TRUE(sameImage(image, storedPicture(int(rows)))) << "cut to " << length;
        }
    }
}

// Every cut of an interlaced file and every byte changed reads as a picture within the cap or is
// refused with a reason.
TEST(Png, InterlacedFileSurvivesEveryCutAndByteChange) {
    const QByteArray file = writePng({"Palette4Interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true});
    ASSERT_FALSE(readPng(file).isNull());
    for (qsizetype length = 0; length < file.size(); ++length) {
        QString error;
        EXPECT_TRUE(wellFormedResult(readCopy(readPng, QByteArrayView(file).first(length), &error), error))
            << "cut to " << length;
    }
    expectEveryByteChangeHandled(readPng, file);
}

} // namespace
