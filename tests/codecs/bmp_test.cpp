#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "platform/picturedecoding.h"
#include "reader_cases.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <ostream>

using namespace codectest;
using codecs::readBmp;

namespace {

constexpr int kWidth = 7; // odd, so rows are padded
constexpr int kHeight = 5;

// Which reader the variant is held against: one that gets it right, or, where none reads it (or
// each reads it wrong), the picture computed here from what the file stores.
enum class Reference { ImageMagick, Pillow, Built };

struct BmpVariant {
    const char* name;
    int header; // 12: OS/2 1.x; 16 to 64 but 40, 52, 56: OS/2 2.x; 40, 52, 56, 108, 124: Windows
    int bits;
    quint32 compression = 0;        // 0 none, 3 bit fields, 6 bit fields with alpha
    std::array<quint32, 4> masks{}; // red, green, blue, alpha; written when compression asks
    int paletteEntries = 0;         // fewer than the depth allows; 0: all
    bool topDown = false;
    Reference reference = Reference::ImageMagick;
};
void PrintTo(const BmpVariant& v, std::ostream* os) {
    *os << v.name;
}

QRgb paletteColor(int i) {
    return qRgb((i * 37 + 11) & 255, (i * 91) & 255, (255 - i * 53) & 255);
}

// The colour and alpha of pixel (x, y) of a direct-colour picture: every kind of alpha, clear,
// opaque and levels between.
QRgb directColor(int x, int y) {
    const int alpha = x % 5 == 0 ? 0 : x % 5 == 1 ? 255 : (x * 29 + y * 53) & 255;
    return qRgba((x * 40 + y * 13) & 255, (y * 60 + x * 7) & 255, (x * y * 23 + 50) & 255, alpha);
}

std::array<quint32, 4> masksOf(const BmpVariant& v) {
    if (v.compression != 0)
        return v.masks;
    if (v.bits == 16)
        return {0x7c00, 0x3e0, 0x1f, 0};
    return {0xff0000, 0xff00, 0xff, 0};
}

quint32 stored(const BmpVariant& v, int x, int y) {
    if (v.bits <= 8) {
        const int entries = v.paletteEntries ? v.paletteEntries : 1 << v.bits;
        return quint32((x + 2 * y) % entries);
    }
    const QRgb c = directColor(x, y);
    const int values[] = {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
    quint32 pixel = 0;
    const auto masks = masksOf(v);
    for (int i = 0; i < 4; ++i) {
        if (!masks[size_t(i)])
            continue;
        const int shift = std::countr_zero(masks[size_t(i)]);
        const quint64 max = masks[size_t(i)] >> shift;
        pixel |= quint32((quint64(values[i]) * max + 127) / 255) << shift;
    }
    return pixel;
}

// The picture the variant stores: channels scaled from their bit widths to 8 bits, alpha
// composited over white.
QImage expectedOf(const BmpVariant& v) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const auto masks = masksOf(v);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const quint32 p = stored(v, x, y);
            if (v.bits <= 8) {
                image.setPixel(x, y, paletteColor(int(p)));
                continue;
            }
            int values[4] = {0, 0, 0, 255};
            for (int i = 0; i < 4; ++i) {
                if (!masks[size_t(i)])
                    continue;
                const int shift = std::countr_zero(masks[size_t(i)]);
                const quint64 max = masks[size_t(i)] >> shift;
                values[i] = int((((p & masks[size_t(i)]) >> shift) * 255 + max / 2) / max);
            }
            const int a = values[3];
            const auto over = [a](int c) { return (c * a + (255 - a) * 255 + 127) / 255; };
            image.setPixel(x, y, qRgb(over(values[0]), over(values[1]), over(values[2])));
        }
    return image;
}

// The file of a variant, written here byte by byte: no writer at hand makes most of them.
QByteArray bmpOf(const BmpVariant& v) {
    const bool core = v.header == 12;
    const bool os2 = !core && v.header != 40 && v.header != 52 && v.header != 56 && v.header < 108;
    const int full = v.bits <= 8 ? 1 << v.bits : 0;
    const int entries = v.paletteEntries ? v.paletteEntries : full;
    const int entryBytes = core ? 3 : 4;
    const int maskBytes = v.header == 40 ? (v.compression == 3 ? 12 : v.compression == 6 ? 16 : 0) : 0;
    const quint32 offset = quint32(14 + v.header + maskBytes + entries * entryBytes);
    const int rowBytes = (kWidth * v.bits + 31) / 32 * 4;

    Bytes pixels;
    for (int row = 0; row < kHeight; ++row) {
        const int y = v.topDown ? row : kHeight - 1 - row;
        QByteArray line(rowBytes, '\0');
        for (int x = 0; x < kWidth; ++x) {
            const quint32 p = stored(v, x, y);
            if (v.bits < 8) {
                const int bit = x * v.bits;
                line[bit / 8] = char(uchar(line[bit / 8]) | (p << (8 - v.bits - bit % 8)));
            } else {
                for (int b = 0; b < v.bits / 8; ++b)
                    line[x * v.bits / 8 + b] = char(p >> (8 * b));
            }
        }
        pixels.raw(line);
    }

    Bytes file;
    file.raw("BM").le32(offset + quint32(pixels.size())).le32(0).le32(offset);
    if (core) {
        file.le32(12).le16(kWidth).le16(kHeight).le16(1).le16(v.bits);
    } else {
        Bytes header;
        header.le32(quint32(v.header)).le32(kWidth).le32(quint32(v.topDown ? -kHeight : kHeight)).le16(1);
        header.le16(v.bits).le32(v.compression).le32(quint32(pixels.size())).le32(2835).le32(2835);
        header.le32(quint32(v.paletteEntries)).le32(0);
        if (!os2 && v.header >= 52)
            header.le32(v.masks[0]).le32(v.masks[1]).le32(v.masks[2]);
        if (!os2 && v.header >= 56)
            header.le32(v.masks[3]);
        if (v.header >= 108)
            header.raw("BGRs"); // sRGB
        QByteArray bytes = header.data().left(v.header);
        bytes.append(v.header - bytes.size(), '\0');
        file.raw(bytes);
        for (int i = 0; i < maskBytes / 4; ++i)
            file.le32(v.masks[size_t(i)]);
    }
    for (int i = 0; i < entries; ++i) {
        const QRgb c = paletteColor(i);
        file.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c));
        if (!core)
            file.u8(0);
    }
    return file.raw(pixels.data()).data();
}

class BmpVariants : public ::testing::TestWithParam<BmpVariant> {};

TEST_P(BmpVariants, MatchAnIndependentReader) {
    const BmpVariant& v = GetParam();
    const QByteArray file = bmpOf(v);
    QString error;
    const QImage image = readCopy(readBmp, file, &error);
    ASSERT_TRUE(wellFormedResult(image, error));
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    if (v.reference == Reference::ImageMagick && haveConvert()) {
        EXPECT_TRUE(sameImage(image, readFlattened(Magick::Image, file, QStringLiteral("BMP")), 1));
    } else if (v.reference == Reference::Pillow && havePillow()) {
        EXPECT_TRUE(sameImage(image, readFlattenedWithPillow(file), 1));
    } else if (v.reference == Reference::Built) {
        EXPECT_TRUE(sameImage(image, expectedOf(v), 1));
    }
    // Opening the file reads it the same way.
    const platform::PicturePtr picture = platform::decodePicture(file);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(sameImage(picture->image(), image));
}

constexpr std::array<quint32, 4> k565{0xf800, 0x7e0, 0x1f, 0};
constexpr std::array<quint32, 4> k4444{0xf00, 0xf0, 0xf, 0xf000};
constexpr std::array<quint32, 4> kArgb{0xff0000, 0xff00, 0xff, 0xff000000u};
constexpr std::array<quint32, 4> k111110{0xffe00000u, 0x1ffc00, 0x3ff, 0};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Variants, BmpVariants,
    ::testing::Values(
        BmpVariant{"Os2Core1", 12, 1},
        BmpVariant{"Os2Core4", 12, 4},
        BmpVariant{"Os2Core8ShortPalette", 12, 8, 0, {}, 20, false, Reference::Pillow},
        BmpVariant{"Os2Core24", 12, 24},
        BmpVariant{"Os2Header64Bits4", 64, 4, 0, {}, 16, false, Reference::Pillow},
        BmpVariant{"Os2Header16Bits8", 16, 8, 0, {}, 0, false, Reference::Built},
        BmpVariant{"Info1", 40, 1},
        BmpVariant{"Info2", 40, 2, 0, {}, 0, false, Reference::Built},
        BmpVariant{"Info4ShortPalette", 40, 4, 0, {}, 5},
        BmpVariant{"Info8", 40, 8},
        BmpVariant{"Info16", 40, 16},
        BmpVariant{"Info24", 40, 24},
        BmpVariant{"Info24TopDown", 40, 24, 0, {}, 0, true},
        BmpVariant{"Info32", 40, 32},
        BmpVariant{"BitFields16Masks565", 40, 16, 3, k565},
        BmpVariant{"BitFields32Masks111110", 40, 32, 3, k111110},
        // ImageMagick refuses these, or reads the fields of a longer header past a 52- or 56-byte
        // one; Pillow and GraphicsMagick refuse them.
        BmpVariant{"AlphaBitFields32", 40, 32, 6, kArgb, 0, false, Reference::Built},
        BmpVariant{"Header52Masks565", 52, 16, 3, k565, 0, false, Reference::Built},
        BmpVariant{"Header56Masks565", 56, 16, 3, k565, 0, false, Reference::Built},
        BmpVariant{"Header56Masks4444", 56, 16, 3, k4444, 0, false, Reference::Built},
        BmpVariant{"Header56Alpha32", 56, 32, 3, kArgb, 0, false, Reference::Built},
        BmpVariant{"Header108Alpha32", 108, 32, 3, kArgb},
        BmpVariant{"Header124Bits24", 124, 24}),
    caseName<BmpVariant>);
// clang-format on

// Run-length files built by hand, with moves and rows and pictures ended early: the pixels they
// skip are white (ImageMagick and Pillow show palette index 0 there).
QByteArray runLengthBmp(int bits, int width, int height, const QByteArray& codes) {
    const quint32 offset = 14 + 40 + 4 * 4;
    Bytes file;
    file.raw("BM").le32(offset + quint32(codes.size())).le32(0).le32(offset);
    file.le32(40).le32(quint32(width)).le32(quint32(height)).le16(1).le16(bits).le32(bits == 8 ? 1 : 2);
    file.le32(quint32(codes.size())).le32(0).le32(0).le32(4).le32(0);
    for (const QRgb c : {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)})
        file.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    return file.raw(codes).data();
}

const QRgb K = qRgb(0, 0, 0), R = qRgb(255, 0, 0), G = qRgb(0, 255, 0), B = qRgb(0, 0, 255),
           W = qRgb(255, 255, 255);

class BmpBuilt : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(BmpBuilt, ReadsAsExpected) {
    expectReads(readBmp, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpBuilt,
    ::testing::Values(
        // Bottom row: a run of 2, three stored one by one, the row's end; a move of 2 right and 1
        // up; a run of 1; the picture's end.
        BuiltCase{"RunLength8Moves",
                  runLengthBmp(8, 5, 3,
                               QByteArray("\x02\x01\x00\x03\x02\x03\x00\x00\x00\x00\x00\x02\x02\x01"
                                          "\x01\x02\x00\x01",
                                          18)),
                  pixels(5, {W, W, G, W, W, W, W, W, W, W, R, R, G, B, K})},
        // A run of 3 taking turns; a move up; three stored one by one, the last past the row; the
        // picture's end.
        BuiltCase{"RunLength4Moves",
                  runLengthBmp(4, 5, 3, QByteArray("\x03\x12\x00\x02\x00\x01\x00\x03\x30\x20\x00\x01", 12)),
                  pixels(5, {W, W, W, W, W, W, W, W, B, K, R, G, R, W, W})},
        // A file cut off inside the pixels: the rows it lacks are white.
        BuiltCase{"CutOff24", bmpOf(BmpVariant{"", 40, 24, 0, {}, 0, true}).first(14 + 40 + 2 * 24 + 5),
                  [] {
                      QImage image(kWidth, kHeight, QImage::Format_RGB32);
                      image.fill(Qt::white);
                      for (int y = 0; y < 2; ++y)
                          for (int x = 0; x < kWidth; ++x)
                              image.setPixel(x, y, directColor(x, y) | 0xff000000u);
                      image.setPixel(0, 2, directColor(0, 2) | 0xff000000u);
                      return image;
                  }()}),
    caseName<BuiltCase>);

class BmpRefused : public ::testing::TestWithParam<HostileCase> {};

TEST_P(BmpRefused, WithAReason) {
    expectRefuses(readBmp, GetParam());
}

QByteArray withBytes(QByteArray file, qsizetype at, std::initializer_list<int> bytes) {
    for (const int byte : bytes)
        file[at++] = char(byte);
    return file;
}

const QByteArray& sampleFile() {
    static const QByteArray file = bmpOf(BmpVariant{"", 40, 8});
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpRefused,
    ::testing::Values(
        HostileCase{"NotBmp", [] { return QByteArray("GIF89a not a BMP"); }, "not a BMP"},
        HostileCase{"UnknownHeaderSize",
                    [] {
                        return withBytes(sampleFile(), 14, {0x50, 0x00, 0x00, 0x00});
                    },
                    "not a BMP"},
        HostileCase{"CutInsideHeader", [] { return sampleFile().first(30); }, "truncated"},
        HostileCase{"NoPixels", [] { return sampleFile().first(14 + 40 + 1024); }, "no pixels"},
        HostileCase{"PixelsPastTheEnd",
                    [] {
                        return withBytes(sampleFile(), 10, {0x00, 0x00, 0x00, 0x10});
                    },
                    "no pixels"},
        HostileCase{"ZeroWidth",
                    [] {
                        return withBytes(sampleFile(), 18, {0x00, 0x00, 0x00, 0x00});
                    },
                    "broken"},
        HostileCase{"PastThePixelCap",
                    [] {
                        return withBytes(sampleFile(), 18, {0x30, 0x75, 0x00, 0x00, 0x30, 0x75, 0x00, 0x00});
                    },
                    "too large"},
        HostileCase{"UnknownDepth",
                    [] {
                        return withBytes(sampleFile(), 28, {0x07, 0x00});
                    },
                    "depth"},
        HostileCase{"JpegInside",
                    [] {
                        return withBytes(sampleFile(), 30, {0x04, 0x00, 0x00, 0x00});
                    },
                    "JPEG"},
        HostileCase{"Os2Huffman",
                    [] {
                        return bmpOf(BmpVariant{"", 64, 1, 3});
                    },
                    "OS/2"}),
    caseName<HostileCase>);

// Every prefix of a file and every byte changed reads as a picture within the cap or is refused
// with a reason (the sanitizer run checks the reads).
TEST(Bmp, DamagedFilesAreReadSafely) {
    for (const QByteArray& file :
         {sampleFile(), bmpOf(BmpVariant{"", 56, 16, 3, k4444}), bmpOf(BmpVariant{"", 12, 4}),
          runLengthBmp(4, 5, 3, QByteArray("\x03\x12\x00\x02\x00\x01\x00\x03\x30\x20\x00\x01", 12))}) {
        for (qsizetype length = 0; length < file.size(); ++length) {
            QString error;
            EXPECT_TRUE(
                wellFormedResult(readCopy(readBmp, QByteArrayView(file).first(length), &error), error));
        }
        expectEveryByteChangeHandled(readBmp, file);
    }
}

// A 32-bit picture whose alpha bits are all zero is opaque, as its writer meant it.
TEST(Bmp, AlphaThatIsZeroEverywhereIsIgnored) {
    Bytes file;
    file.raw("BM").le32(14 + 56 + 8).le32(0).le32(14 + 56);
    file.le32(56).le32(2).le32(1).le16(1).le16(32).le32(3).le32(8).le32(0).le32(0).le32(0).le32(0);
    file.le32(kArgb[0]).le32(kArgb[1]).le32(kArgb[2]).le32(kArgb[3]);
    file.le32(0x00102030).le32(0x00405060);
    const QImage image = readBmp(file.data());
    EXPECT_TRUE(sameImage(image, pixels(2, {qRgb(0x10, 0x20, 0x30), qRgb(0x40, 0x50, 0x60)})));
}

} // namespace
