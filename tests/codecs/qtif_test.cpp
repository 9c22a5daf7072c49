/*
 * Tests readQuickTimeImage on QuickTime image files built in memory from an "idsc" image
 * description atom and an "idat" data atom. Description holds the editable header fields,
 * description() serialises them, atom() wraps a payload with its header, and qtif/qtifWith join
 * the two atoms. Three parameterised suites of QtifBuilt cases cover embedded codecs, raw pixel
 * depths and atom layouts. Each of these cases builds its bytes and expected picture only when it
 * runs, and checks an RGB32 result pixel by pixel. HostileCase inputs must be refused with
 * matching wording, and a final test cuts and alters every byte of two small files.
 */
#include "codec_test_util.h"
#include "codecs/decoders.h"
#include "reader_cases.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace codectest;
using codecs::readQuickTimeImage;

namespace {

// Editable fields of the image description; the defaults give a 2x2, 24-bit "raw " picture with no
// colour table (clutId -1). With dataSize 0 the raw cases only pad rows to an even length.
struct Description {
    QByteArray codec = "raw ";
    int width = 2;
    int height = 2;
    quint32 dataSize = 0;
    int depth = 24;
    int clutId = -1;
    QByteArray tail; // colour table and extension atoms
};

// Fixed part: size 4, codec 4, six reserved bytes, reference index 2, version, revision, vendor,
// two qualities, width, height, two resolutions, data size, frame count 2, name 32, depth 2 and
// clutId 2, for 86 bytes before tail.
QByteArray description(const Description& d) {
    Bytes b;
    // The size field counts the 86 fixed bytes plus any tail, so a colour table or extension atom
    // stays inside the description.
    b.be32(quint32(86 + d.tail.size())).raw(d.codec).be32(0).be16(0).be16(0).be16(0).be16(0).raw("appl");
    // 0x480000 is 72 in 16.16 fixed point, used for both resolutions.
    b.be32(0).be32(0x200).be16(d.width).be16(d.height).be32(0x480000).be32(0x480000).be32(d.dataSize).be16(1);
    // The name is a Pascal string padded to 32 bytes: length byte 4, "test", then 27 zeros.
    b.u8(4).raw("test").fill(27, 0).be16(d.depth).be16(d.clutId).raw(d.tail);
    return b;
}

// Atom header: a 32-bit big-endian size that includes the 8 header bytes, then the four-character
// type.
QByteArray atom(const char* type, const QByteArray& payload) {
    return Bytes().be32(quint32(8 + payload.size())).raw(type).raw(payload);
}

QByteArray qtif(const Description& d, const QByteArray& data) {
    return atom("idsc", description(d)) + atom("idat", data);
}

// Takes a plain function pointer, so only captureless lambdas can be passed to edit the default
// Description.
QByteArray qtifWith(void (*edit)(Description&), const QByteArray& data) {
    Description d;
    edit(d);
    return qtif(d, data);
}

// Encodes with Qt's own writer for format; quality -1 leaves the writer's default.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Red, green / blue, white as 24-bit RGB rows (each 6 bytes: already even).
const QByteArray kRgbRows("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff", 12);
// The picture kRgbRows and several other raw and Targa cases must decode to.
const QImage kFourColors = pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff});

// A colour table of (value, red, green, blue) entries.
QByteArray colorTable(int flags, const QList<std::array<int, 4>>& entries) {
    // Header: a zero seed, the flags word, then the entry count minus one. Each 8-bit component is
    // multiplied by 257 to fill 16 bits, so 255 becomes 0xffff.
    Bytes b;
    b.be32(0).be16(flags).be16(int(entries.size()) - 1);
    for (const auto& e : entries)
        b.be16(e[0]).be16(e[1] * 257).be16(e[2] * 257).be16(e[3] * 257);
    return b;
}

// A file and the picture it must read as, both made only when the case runs.
struct QtifBuilt {
    // Shown by PrintTo and used by caseName for the test's name.
    const char* name;
    std::function<QByteArray()> file;
    std::function<QImage()> expected;
};
// Lets GoogleTest print a case by its name instead of by its bytes.
void PrintTo(const QtifBuilt& c, std::ostream* os) {
    *os << c.name;
}

class QuickTimeBuilt : public ::testing::TestWithParam<QtifBuilt> {};

// The error text is printed only when the format check fails, to show why the reader gave up.
TEST_P(QuickTimeBuilt, ReadsEveryPixel) {
    QString error;
    const QImage image = readQuickTimeImage(GetParam().file(), &error);
    // Every successful read is expected as RGB32, whatever the source codec or depth.
    EXPECT_EQ(image.format(), QImage::Format_RGB32) << error.toStdString();
    EXPECT_TRUE(sameImage(image, GetParam().expected()));
}

QImage colorful() {
    return colorfulImage(23, 7);
}

// Embedded codecs: lossless ones must give back colorful() exactly.
INSTANTIATE_TEST_SUITE_P(
    Codecs, QuickTimeBuilt,
    ::testing::Values(
        QtifBuilt{
            "Png",
            [] { return qtifWith([](Description& d) { d.codec = "png "; }, encoded(colorful(), "PNG")); },
            colorful},
        // The same JPEG decoder reads the payload on its own: the pictures must agree exactly.
        QtifBuilt{
            "Jpeg",
            [] { return qtifWith([](Description& d) { d.codec = "jpeg"; }, encoded(colorful(), "JPEG")); },
            [] { return QImage::fromData(encoded(colorful(), "JPEG")); }},
        QtifBuilt{
            "Tiff",
            [] { return qtifWith([](Description& d) { d.codec = "tiff"; }, encoded(colorful(), "TIFF")); },
            colorful},
        QtifBuilt{
            "BmpWithFileHeader",
            [] { return qtifWith([](Description& d) { d.codec = "WRLE"; }, encoded(colorful(), "BMP")); },
            colorful},
        QtifBuilt{"BmpWithoutFileHeader",
                  [] {
                      // mid(14) drops the 14-byte BMP file header, leaving the bitmap starting at
                      // its info header.
                      return qtifWith([](Description& d) { d.codec = "WRLE"; },
                                      encoded(colorful(), "BMP").mid(14));
                  },
                  colorful},
        QtifBuilt{"BmpIndexedWithoutFileHeader",
                  [] {
                      // An 8-bit indexed BMP, so the palette path of the bitmap reader is used.
                      const QImage indexed = fewColorsImage(23, 7).convertToFormat(QImage::Format_Indexed8);
                      return qtifWith([](Description& d) { d.codec = "WRLE"; },
                                      encoded(indexed, "BMP").mid(14));
                  },
                  [] { return fewColorsImage(23, 7); }},
        QtifBuilt{"Targa",
                  [] {
                      // 18-byte Targa header: no ID, no colour map, type 2 for uncompressed true
                      // colour, nine zero bytes, width and height 2 little-endian, 24 bits, and
                      // descriptor 0x20 for rows stored top first. Pixels are stored blue, green,
                      // red, so 00 00 ff is red.
                      const QByteArray tga =
                          Bytes().u8(0).u8(0).u8(2).fill(9, 0).le16(2).le16(2).u8(24).u8(0x20).data() +
                          QByteArray("\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff\xff", 12);
                      return qtifWith([](Description& d) { d.codec = "tga "; }, tga);
                  },
                  [] { return kFourColors; }},
        // Transparent pixels are laid over white.
        QtifBuilt{"PngWithAlpha",
                  [] {
                      // Red fully transparent and blue at alpha 102, which is 40 percent.
                      QImage image(2, 1, QImage::Format_ARGB32);
                      reinterpret_cast<QRgb*>(image.scanLine(0))[0] = qRgba(255, 0, 0, 0);
                      reinterpret_cast<QRgb*>(image.scanLine(0))[1] = qRgba(0, 0, 255, 102);
                      return qtifWith([](Description& d) { d.codec = "png "; }, encoded(image, "PNG"));
                  },
                  [] {
                      // Alpha 0 leaves white; for blue at 0.4, red and green are 255 * 0.6 = 153 =
                      // 0x99 and blue stays 255, giving 0xff9999ff.
                      return pixels(2, {0xffffffff, 0xff9999ff});
                  }}),
    caseName<QtifBuilt>);

INSTANTIATE_TEST_SUITE_P(
    Raw, QuickTimeBuilt,
    ::testing::Values(
        QtifBuilt{"Rgb24", [] { return qtif(Description(), kRgbRows); }, [] { return kFourColors; }},
        // Alpha first, left zero as many writers do; dropped either way.
        QtifBuilt{"Argb32",
                  [] {
                      // The first pixel 00 ff 00 00 has alpha 0 yet reads as opaque red.
                      return qtifWith(
                          [](Description& d) { d.depth = 32; },
                          QByteArray("\x00\xff\x00\x00\x00\x00\xff\x00\xff\x00\x00\xff\x00\xff\xff\xff", 16));
                  },
                  [] { return kFourColors; }},
        QtifBuilt{"Rgb555",
                  [] {
                      // 5-5-5 big-endian words; the top bit of 0x801f is set and must not change
                      // the blue pixel.
                      return qtifWith([](Description& d) { d.depth = 16; },
                                      Bytes().be16(0x7c00).be16(0x03e0).be16(0x801f).be16(0x4210).data());
                  },
                  [] {
                      // 0x4210 holds 16 in each field; widening 5 bits as (16 << 3) | (16 >> 2)
                      // gives 132 = 0x84.
                      return pixels(2, {0xffff0000, 0xff00ff00, 0xff0000ff, 0xff848484});
                  }},
        // Rows padded to even length: 3 bytes of pixels, then one byte of padding.
        QtifBuilt{
            "Indexed8DefaultTable",
            [] {
                // Each row is 3 index bytes then one pad byte, and no colour table is given, so
                // the reader's default 8-bit table applies: index 0 white and 0xff black.
                return qtifWith(
                    [](Description& d) {
                        d.width = 3;
                        d.depth = 8;
                    },
                    QByteArray("\x00\x05\xd7\x00\xf5\xd6\xff\x00", 8));
            },
            [] {
                return pixels(3, {0xffffffff, 0xffffff00, 0xffee0000, 0xffeeeeee, 0xff000033, 0xff000000});
            }},
        // The table lists values 1 and 3 only: 0 and 2 are black.
        QtifBuilt{"Indexed2OwnTable",
                  [] {
                      // Two pixels of 2 bits fill half a byte, padded to two bytes per row. 0x1b
                      // gives indices 0 then 1 (black, red) and 0x80 gives 2 then 0, both black.
                      return qtifWith(
                          [](Description& d) {
                              d.depth = 2;
                              d.clutId = 0;
                              d.tail = colorTable(0, {{1, 255, 0, 0}, {3, 0, 0, 255}});
                          },
                          QByteArray("\x1b\x00\x80\x00", 4));
                  },
                  [] {
                      return pixels(2, {0xff000000, 0xffff0000, 0xff000000, 0xff000000});
                  }},
        // A device table ignores the value field and lists its entries in order.
        QtifBuilt{"Indexed4DeviceTable",
                  [] {
                      // Flags 0x8000 mark a device table: both entries claim value 9, but they
                      // become indices 0 (green) and 1 (yellow). 0x01 reads as 0, 1 and 0x10 as 1,
                      // 0.
                      return qtifWith(
                          [](Description& d) {
                              d.depth = 4;
                              d.clutId = 0;
                              d.tail = colorTable(0x8000, {{9, 0, 255, 0}, {9, 255, 255, 0}});
                          },
                          QByteArray("\x01\x00\x10\x00", 4));
                  },
                  [] {
                      return pixels(2, {0xff00ff00, 0xffffff00, 0xffffff00, 0xff00ff00});
                  }},
        QtifBuilt{"OneBitPaddedRows",
                  [] {
                      // Ten 1-bit pixels need two bytes, already even. 0xa0 gives 1,0,1,0,0,0,0,0
                      // and 0x40 gives 0,1 for the last two, with 1 as black.
                      return qtifWith(
                          [](Description& d) {
                              d.width = 10;
                              d.height = 1;
                              d.depth = 1;
                          },
                          QByteArray("\xa0\x40", 2));
                  },
                  [] {
                      const QRgb b = 0xff000000, w = 0xffffffff;
                      return pixels(10, {b, w, b, w, w, w, w, w, w, b});
                  }},
        // Grey levels run from white (0) to black.
        QtifBuilt{
            "Grey8",
            [] { return qtifWith([](Description& d) { d.depth = 40; }, QByteArray("\x00\xff\x10\xf0", 4)); },
            [] {
                // Depth 40 selects 8-bit grey, inverted as 255 - v: 0x10 becomes 0xef and 0xf0
                // becomes 0x0f.
                return pixels(2, {0xffffffff, 0xff000000, 0xffefefef, 0xff0f0f0f});
            }},
        QtifBuilt{
            "Grey4",
            [] { return qtifWith([](Description& d) { d.depth = 36; }, QByteArray("\x0f\x00\x5a\x00", 4)); },
            [] {
                // Depth 36 selects 4-bit grey: 0x0f gives 0 (white) and 15 (black). 0x5a gives 5,
                // inverted to 10 * 17 = 0xaa, then 10, giving 5 * 17 = 0x55.
                return pixels(2, {0xffffffff, 0xff000000, 0xffaaaaaa, 0xff555555});
            }},
        // The data size says each row is padded to eight bytes.
        QtifBuilt{"RowsPaddedPerDataSize",
                  [] {
                      // 16 bytes over 2 rows makes 8 per row: 6 bytes of pixels and 2 bytes of
                      // 0x55 that must be skipped.
                      return qtifWith([](Description& d) { d.dataSize = 16; },
                                      kRgbRows.first(6) + QByteArray(2, '\x55') + kRgbRows.sliced(6) +
                                          QByteArray(2, '\x55'));
                  },
                  [] { return kFourColors; }}),
    caseName<QtifBuilt>);

INSTANTIATE_TEST_SUITE_P(
    Atoms, QuickTimeBuilt,
    ::testing::Values(QtifBuilt{"DataBeforeDescriptionAmongOthers",
                                [] {
                                    // Atoms may come in any order with unknown types and an empty
                                    // atom among them. The later 3-byte "idsc" follows the first
                                    // description and is not read.
                                    return atom("free", "xyz") + atom("idat", kRgbRows) + atom("wide", {}) +
                                           atom("idsc", description({})) + atom("idsc", QByteArray(3, 'x'));
                                },
                                [] { return kFourColors; }},
                      QtifBuilt{"SixtyFourBitSize",
                                [] {
                                    // Size 1 means a 64-bit size follows the type; 28 is the
                                    // 16-byte long header plus 12 data bytes.
                                    return atom("idsc", description({})) +
                                           Bytes().be32(1).raw("idat").be64(16 + 12).raw(kRgbRows).data();
                                },
                                [] { return kFourColors; }},
                      QtifBuilt{"LastAtomToEndOfFile",
                                [] {
                                    // Size 0 means the atom runs to the end of the file.
                                    return atom("idsc", description({})) +
                                           Bytes().be32(0).raw("idat").raw(kRgbRows).data();
                                },
                                [] { return kFourColors; }},
                      // Once both atoms are found, what follows is not looked at.
                      QtifBuilt{"TrailingGarbage", [] { return qtif(Description(), kRgbRows) + "\xff\xff"; },
                                [] { return kFourColors; }},
                      QtifBuilt{"DescriptionWithExtensionAtoms",
                                [] {
                                    // The extension atom sits after the 86 fixed bytes, counted in
                                    // the description size, and must be skipped.
                                    return qtifWith(
                                        [](Description& d) { d.tail = atom("gama", QByteArray(4, '\1')); },
                                        kRgbRows);
                                },
                                [] { return kFourColors; }}),
    caseName<QtifBuilt>);

TEST(QuickTimeImage, ReadsGifFromImageMagick) {
    // Skipped when the helper finds no convert program to make the GIF.
    if (!haveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QImage source = fewColorsImage(23, 7);
    const QByteArray gif = convertImage(source, {}, QStringLiteral("GIF"));
    QString error;
    const QImage image = readQuickTimeImage(qtifWith([](Description& d) { d.codec = "gif "; }, gif), &error);
    EXPECT_TRUE(sameImage(image, source)) << error.toStdString();
}

// Qt refuses by itself to decode pictures over 128 MB; the picture size cap allows more, and the
// reader lets those through without leaving Qt's limit raised.
TEST(QuickTimeImage, ReadsPictureOverQtsOwnAllocationLimit) {
    // 6000 * 6000 * 4 = 144,000,000 bytes, above Qt's 128 MB default of 134,217,728.
    QImage big(6000, 6000, QImage::Format_RGB32);
    big.fill(0xff336699);
    // Qt's own default, whatever the program raised it to at start-up.
    const int raised = QImageReader::allocationLimit();
    // The limit is in megabytes; 128 restores Qt's default for the test.
    QImageReader::setAllocationLimit(128);
    const int limit = QImageReader::allocationLimit();
    // Guards the multiplication and comparison below against a zero or negative limit.
    ASSERT_GT(qint64(limit) * 1024 * 1024, 0);
    ASSERT_LT(qint64(limit) * 1024 * 1024, big.sizeInBytes()) << "the test needs a picture past Qt's limit";
    QString error;
    const QImage image = readQuickTimeImage(
        qtifWith([](Description& d) { d.codec = "png "; }, encoded(big, "PNG", 80)), &error);
    EXPECT_EQ(image.size(), big.size()) << error.toStdString();
    // The reader may raise the limit while decoding but must put back the value it found.
    EXPECT_EQ(QImageReader::allocationLimit(), limit);
    // Restores whatever the program had set before the test.
    QImageReader::setAllocationLimit(raised);
}

// Standard CRC-32, for patching PNG chunks.
quint32 crc32(QByteArrayView bytes) {
    // Bitwise reflected CRC with polynomial 0xedb88320, starting at all ones and inverting at the
    // end.
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A valid PNG whose header claims another size.
QByteArray pngClaiming(quint32 width, quint32 height) {
    QByteArray png = encoded(colorfulImage(4, 4), "PNG");
    const QByteArray size = Bytes().be32(width).be32(height).data();
    // Width and height sit at offset 16: 8 signature bytes, 4 for the length, 4 for "IHDR".
    png.replace(16, 8, size); // IHDR data starts after the signature, length and type
    // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is stored
    // right after them at 29.
    png.replace(29, 4, Bytes().be32(crc32(QByteArrayView(png).sliced(12, 17))).data());
    return png;
}

// A valid JPEG whose frame header claims another size.
QByteArray jpegClaiming(int width, int height) {
    QByteArray jpeg = encoded(colorfulImage(4, 4), "JPEG");
    // 0xffc0 is the baseline frame marker; if it is missing the JPEG is returned unchanged.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    if (frame > 0)
        jpeg.replace(frame + 5, 4, Bytes().be16(height).be16(width).data());
    return jpeg;
}

class QuickTimeHostile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(QuickTimeHostile, FailsCleanly) {
    // Each HostileCase is a name, a file builder and words its refusal must carry, checked by
    // expectRefuses.
    expectRefuses(readQuickTimeImage, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickTimeHostile,
    ::testing::Values(
        HostileCase{"Empty", [] { return QByteArray(); }, "not a QuickTime"},
        HostileCase{"ShortAtomHeader", [] { return QByteArray("\x00\x00\x00", 3); }, "truncated"},
        HostileCase{"NoData", [] { return atom("idsc", description({})); }, "not a QuickTime"},
        HostileCase{"NoDescription", [] { return atom("idat", kRgbRows); }, "not a QuickTime"},
        HostileCase{"AtomSizeBelowHeader",
                    [] { return Bytes().be32(4).raw("idsc").data() + qtif(Description(), kRgbRows); },
                    "atom size"},
        HostileCase{
            "SixtyFourBitSizeBelowHeader",
            [] { return Bytes().be32(1).raw("free").be64(12).data() + qtif(Description(), kRgbRows); },
            "atom size"},
        HostileCase{"SixtyFourBitSizeCut", [] { return Bytes().be32(1).raw("free").be32(0).data(); },
                    "truncated"},
        HostileCase{"AtomPastEnd", [] { return qtif(Description(), kRgbRows).chopped(1); }, "past the end"},
        HostileCase{"HugeSixtyFourBitSize",
                    [] {
                        // A size of 2^63 does not fit a signed 64-bit offset and must still be
                        // reported as running past the end.
                        return Bytes().be32(1).raw("free").be64(quint64(1) << 63).data() +
                               qtif(Description(), kRgbRows);
                    },
                    "past the end"},
        HostileCase{"HugestSixtyFourBitSize",
                    [] {
                        return Bytes().be32(1).raw("free").be64(~quint64(0)).data() +
                               qtif(Description(), kRgbRows);
                    },
                    "past the end"},
        HostileCase{"ShortDescriptionAtom",
                    [] { return atom("idsc", description({}).first(85)) + atom("idat", kRgbRows); },
                    "description"},
        HostileCase{"DescriptionSizeBelow86",
                    [] {
                        // The stored size 85 is below the 86 fixed bytes, though the atom itself
                        // is long enough.
                        return atom("idsc", description({}).replace(0, 4, Bytes().be32(85).data())) +
                               atom("idat", kRgbRows);
                    },
                    "description"},
        HostileCase{"DescriptionSizePastAtom",
                    [] {
                        // The stored size 87 claims one byte more than the 86-byte payload holds.
                        return atom("idsc", description({}).replace(0, 4, Bytes().be32(87).data())) +
                               atom("idat", kRgbRows);
                    },
                    "description"},
        HostileCase{"UnsupportedCodec",
                    [] { return qtifWith([](Description& d) { d.codec = "rpza"; }, kRgbRows); }, "'rpza'"},
        HostileCase{"RawDepth3", [] { return qtifWith([](Description& d) { d.depth = 3; }, kRgbRows); },
                    "depth"},
        HostileCase{"RawZeroWidth", [] { return qtifWith([](Description& d) { d.width = 0; }, kRgbRows); },
                    "size"},
        HostileCase{"RawPastPictureCap",
                    [] {
                        // 65535 * 65535 is about 4.3 billion pixels, above the picture size cap.
                        return qtifWith(
                            [](Description& d) {
                                d.width = 65535;
                                d.height = 65535;
                            },
                            kRgbRows);
                    },
                    "too large"},
        HostileCase{"RawDataShort", [] { return qtif(Description(), kRgbRows.chopped(1)); }, "truncated"},
        HostileCase{"ColourTablePastDescription",
                    [] {
                        // The table header counts two entries but the last byte is cut, so the
                        // table runs past the description's end.
                        return qtifWith(
                            [](Description& d) {
                                d.depth = 8;
                                d.clutId = 0;
                                d.tail = colorTable(0, {{0, 1, 2, 3}, {1, 1, 2, 3}}).chopped(1);
                            },
                            kRgbRows);
                    },
                    "colour table"},
        HostileCase{
            "PngClaimingHugeSize",
            [] { return qtifWith([](Description& d) { d.codec = "png "; }, pngClaiming(100000, 100000)); },
            "too large"},
        HostileCase{
            "JpegClaimingHugeSize",
            [] { return qtifWith([](Description& d) { d.codec = "jpeg"; }, jpegClaiming(60000, 60000)); },
            "too large"},
        // Found by fuzzing: libpng set aside the 1.9 GB that a text chunk claimed before reading it.
        HostileCase{"PngChunkClaimingGigabytes",
                    [] {
                        // Dropping the last 12 bytes removes the empty IEND chunk (length, type,
                        // CRC), so the added tEXt header is followed by only a few bytes.
                        const QByteArray png = encoded(colorfulImage(3, 2), "PNG");
                        const QByteArray chunk = Bytes().be32(0x72617720).raw("tEXtdate:modify").data();
                        return qtifWith([](Description& d) { d.codec = "png "; }, png.chopped(12) + chunk);
                    },
                    "chunk runs past"},
        HostileCase{"BrokenPng",
                    [] {
                        // The first 60 bytes keep a valid header but cut the image data.
                        return qtifWith([](Description& d) { d.codec = "png "; },
                                        encoded(colorful(), "PNG").first(60));
                    },
                    "broken"},
        // Only the named codec's reader is tried.
        HostileCase{
            "PngCalledJpeg",
            [] { return qtifWith([](Description& d) { d.codec = "jpeg"; }, encoded(colorful(), "PNG")); },
            "broken"},
        HostileCase{"BmpHeaderOnly",
                    [] { return qtifWith([](Description& d) { d.codec = "WRLE"; }, QByteArray(8, '\xff')); },
                    "bmp"},
        HostileCase{
            "BmpPaletteLying",
            [] {
                QByteArray dib =
                    encoded(fewColorsImage(4, 4).convertToFormat(QImage::Format_Indexed8), "BMP").mid(14);
                // Offset 32 of the info header is the colours-used count, set to 0x40000000
                // palette entries.
                dib.replace(32, 4, Bytes().le32(0x40000000).data());
                return qtifWith([](Description& d) { d.codec = "WRLE"; }, dib);
            },
            "bmp"}),
    caseName<HostileCase>);

TEST(QuickTimeImage, FilesSurviveEveryCutAndByteChange) {
    // One file per path: an embedded PNG, and an 8-bit raw picture with its own two-colour table.
    const QByteArray png =
        qtifWith([](Description& d) { d.codec = "png "; }, encoded(colorfulImage(3, 2), "PNG"));
    const QByteArray raw = qtifWith(
        [](Description& d) {
            d.depth = 8;
            d.clutId = 0;
            d.tail = colorTable(0, {{0, 255, 0, 0}, {1, 0, 0, 255}});
        },
        QByteArray("\x00\x01\x01\x00", 4));
    for (const QByteArray& file : {png, raw}) {
        // Both untouched files must decode, so the failures below come from the changes alone.
        ASSERT_FALSE(readQuickTimeImage(file).isNull());
        // The helpers run the reader on every prefix and every single-byte change of the file.
        expectEveryTruncationFails(readQuickTimeImage, file);
        expectEveryByteChangeHandled(readQuickTimeImage, file);
    }
}

} // namespace
