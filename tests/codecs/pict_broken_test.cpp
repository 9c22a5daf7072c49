/*
 * Checks codecs::readPict against hand-built PICT data. Four small valid files are read whole and
 * then cut at every length: one made by codecs::writePict and three assembled with the pict_test
 * helpers. Each prefix must be refused with a reason or read at the full size. A table of
 * malformed files, a case of drawing far beyond the picture, and seeded random damage follow.
 * Throughout, the reader must give a reason whenever it returns no picture.
 */
#include "codecs/pict.h"
#include "pict_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pict_test;

namespace {

// A bitmap opcode whose header fields can be set to lies; the rows are stored as given.
QByteArray directOpcode(int rowBytes, int bottom, int right, int packType, int pixelSize, int cmpCount,
                        const QByteArray& rows, int opcode = 0x9a) {
    Bytes b;
    // The opcode is a parameter so that the mask-region case can reuse this layout with 0x9b.
    b.u16(opcode).u32(0xff);
    pixMap(b, rowBytes, 0, 0, bottom, right, packType, pixelSize, cmpCount, 8);
    // rows is appended unchanged after the fixed fields, so the header can promise more or less
    // data than actually follows.
    b.rect(0, 0, bottom, right).rect(0, 0, bottom, right).u16(0).raw(rows);
    return b.data;
}

QByteArray indexedOpcode(int rowBytes, int bottom, int right, int tableSize, const QByteArray& rows) {
    Bytes b;
    b.u16(0x98);
    // The table size is written as tableSize - 1, but at most four entries of four words follow. A
    // tableSize of 200 thus promises 200 entries while only 4 are present.
    pixMap(b, rowBytes, 0, 0, bottom, right, 0, 8, 1, 8).u32(0).u16(0).u16(tableSize - 1);
    for (int i = 0; i < std::min(tableSize, 4); ++i)
        b.u16(i).u16(0).u16(0).u16(0);
    b.rect(0, 0, bottom, right).rect(0, 0, bottom, right).u16(0).raw(rows);
    return b.data;
}

// Rows of `width` bytes of value v, packed with count bytes.
QByteArray flatRows(int rows, int width, int v = 7) {
    // The count width follows width * 4: width 15 gives 60 and 1-byte counts, while width 63 gives
    // 252 and 2-byte counts.
    return packedRows(QList<QByteArray>(rows, QByteArray(width, char(v))), width * 4 > 250 ? 2 : 1);
}

QByteArray goodDirect() {
    // Each row is 15 bytes, three for each pixel of the 5-wide bounds. The cases where rows unpack
    // too long or too short give 16 and 14 instead.
    return directOpcode(20, 2, 5, 4, 32, 3, flatRows(2, 15));
}

// Small valid pictures of several kinds, used whole and cut short.
std::vector<std::pair<std::string, QByteArray>> validFiles() {
    Bytes v1;
    v1.zeros(512).u16(0).rect(0, 0, 2, 64).u8(0x11).u8(0x01).u8(0x98).u16(8).rect(0, 0, 2, 64);
    v1.rect(0, 0, 2, 64)
        .rect(0, 0, 2, 64)
        .u16(0)
        .raw(packedRows({QByteArray(8, '\x0f'), QByteArray(8, '\xf0')}, 1));
    v1.u8(0xff);
    return {
        {"ours", codecs::writePict(makeImage(5, 3, 0, 3))},
        {"indexed", version2(0, 0, 3, 9, indexedOpcode(9, 3, 9, 4, flatRows(3, 9, 2)))},
        {"16-bit", version2(0, 0, 2, 4, directOpcode(8, 2, 4, 1, 16, 3, QByteArray(16, '\x5a')))},
        {"version 1", v1.data},
    };
}

TEST(PictReader, RefusesOrReadsEveryTruncation) {
    for (const auto& [name, file] : validFiles()) {
        SCOPED_TRACE(name);
        QString error;
        const QImage whole = codecs::readPict(file, &error);
        // The whole file must read, or its prefixes prove nothing.
        ASSERT_FALSE(whole.isNull()) << error.toStdString();
        for (qsizetype length = 0; length < file.size(); ++length) {
            SCOPED_TRACE("first " + std::to_string(length) + " bytes");
            // A copy of exactly that length, so reading past it is caught by the sanitizers.
            const QByteArray prefix(file.constData(), length);
            error.clear();
            const QImage image = codecs::readPict(prefix, &error);
            // A prefix may still give a picture, since what was drawn before the cut is kept, but
            // only at the size of the whole.
            if (image.isNull())
                EXPECT_FALSE(error.isEmpty());
            else
                EXPECT_EQ(image.size(), whole.size());
        }
        // Only the end opcode missing: what was drawn is kept.
        const int endSize = name == "version 1" ? 1 : 2;
        // An empty string from firstDifference is expected, so cutting off only the end must keep
        // every pixel.
        EXPECT_EQ(firstDifference(codecs::readPict(file.left(file.size() - endSize)), whole), "");
    }
}

TEST(PictReader, RefusesHostileFiles) {
    struct Case {
        std::string name;
        QByteArray file;
    };
    Bytes longRun; // a big bitmap promised by a few bytes of data
    longRun.u8(0x02).u8(0x81).u8(0);
    // Each case must come back null with a reason. Frame cases cover an empty or inverted
    // rectangle, a side of 32767, a 20000 by 20000 area, and an 8000 by 8000 frame fed by a bitmap
    // of a few bytes. One frame runs from left -32768 to right 32767, a width of 65535. The other
    // cases put a lie in one header field or promise more data than remains.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not a picture", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(600, 'x')},
        {"only a header", QByteArray(512, '\0')},
        {"no bitmap", version2(0, 0, 10, 10, {})},
        {"empty frame", version2(0, 0, 0, 10, goodDirect())},
        {"upside-down frame", version2(10, 0, 0, 10, goodDirect())},
        {"frame side over the limit", version2(0, 0, 2, 32767, goodDirect())},
        {"frame area over the limit", version2(0, 0, 20000, 20000, goodDirect())},
        {"frame far larger than its data could fill", version2(0, 0, 8000, 8000, goodDirect())},
        {"widest possible frame", version2(0, -32768, 2, 32767, goodDirect())},
        {"bitmap of 32000 x 32000 rows from nothing",
         version2(0, 0, 2, 5, directOpcode(0x3e80, 32000, 32000, 4, 32, 3, longRun.data))},
        {"indexed rowBytes shorter than the width",
         version2(0, 0, 3, 20, indexedOpcode(10, 3, 20, 4, flatRows(3, 10)))},
        {"indexed rowBytes far longer than the rows",
         version2(0, 0, 3, 20, indexedOpcode(0x3fff, 3, 20, 4, flatRows(3, 20)))},
        {"16-bit rowBytes shorter than the width",
         version2(0, 0, 2, 4, directOpcode(6, 2, 4, 1, 16, 3, QByteArray(12, '\0')))},
        {"row count past the end",
         version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 3, QByteArray::fromHex("c8 0e 07")))},
        {"row count of zero", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 3, QByteArray(4, '\0')))},
        {"rows unpacking too long", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 3, flatRows(2, 16)))},
        {"rows unpacking too short", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 3, flatRows(2, 14)))},
        {"pixel size 3", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 3, 3, flatRows(2, 15)))},
        {"packType 7", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 7, 32, 3, flatRows(2, 15)))},
        {"two components", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 2, flatRows(2, 10)))},
        {"16-bit planes", version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 16, 3, flatRows(2, 10)))},
        {"empty bounds", version2(0, 0, 2, 5, directOpcode(20, 0, 5, 4, 32, 3, {}))},
        {"direct bitmap without pixel map", version2(0, 0, 2, 5, goodDirect().replace(6, 1, "\x00"))},
        {"colour table of 300 entries", version2(0, 0, 3, 9, indexedOpcode(9, 3, 9, 300, flatRows(3, 9)))},
        {"colour table past the end", version2(0, 0, 3, 9, indexedOpcode(9, 3, 9, 200, {}))},
        {"long comment past the end", version2(0, 0, 2, 5, Bytes().u16(0xa1).u16(1).u16(0xffff).data)},
        {"long reserved opcode past the end", version2(0, 0, 2, 5, Bytes().u16(0xd0).u32(0xffffffff).data)},
        {"reserved high opcode past the end", version2(0, 0, 2, 5, Bytes().u16(0x8123).u32(0x7fffffff).data)},
        {"word-length opcode past the end", version2(0, 0, 2, 5, Bytes().u16(0x24).u16(0x7fff).data)},
        {"region smaller than its box", version2(0, 0, 2, 5, Bytes().u16(0x01).u16(4).data + goodDirect())},
        {"polygon past the end", version2(0, 0, 2, 5, Bytes().u16(0x70).u16(0xfff0).data)},
        {"mask region past the end",
         version2(0, 0, 2, 5, directOpcode(20, 2, 5, 4, 32, 3, Bytes().u16(300).data, 0x9b))},
        {"pattern of unknown type",
         version2(0, 0, 2, 5, Bytes().u16(0x12).u16(9).zeros(8).data + goodDirect())},
        {"text past the end", version2(0, 0, 2, 5, Bytes().u16(0x28).u32(0).u8(200).data)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = codecs::readPict(QByteArray(c.file.constData(), c.file.size()), &error);
        EXPECT_TRUE(image.isNull());
        EXPECT_FALSE(error.isEmpty());
    }
}

// A short file must not make the reader draw without end: stretching a one-pixel bitmap over a
// large frame again and again stops once it has drawn several times the picture's pixels.
TEST(PictReader, StopsDrawingThatFarExceedsThePicture) {
    Bytes one;
    one.u16(0x9a).u32(0xff);
    // One pixel of bitmap data is stretched over 3000 by 3000, so each copy of this opcode alone
    // covers the whole picture's area.
    pixMap(one, 4, 0, 0, 1, 1, 1, 32, 3, 8).rect(0, 0, 1, 1).rect(0, 0, 3000, 3000).u16(0).u32(0x00ff0000);
    QByteArray ops;
    // Twelve copies ask for twelve times the picture's pixels.
    for (int i = 0; i < 12; ++i)
        ops += one.data;
    QString error;
    EXPECT_TRUE(codecs::readPict(version2(0, 0, 3000, 3000, ops), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    // A few such layers are fine.
    ops.resize(one.data.size() * 3);
    const QImage image = codecs::readPict(version2(0, 0, 3000, 3000, ops), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(image.size(), QSize(3000, 3000));
}

// Random damage to valid files: whatever comes out, nothing crashes or reads astray (the sanitizer
// build checks the reads).
TEST(PictReader, SurvivesRandomDamage) {
    quint32 state = 12345;
    auto next = [&state] {
        // A fixed seed makes every run apply the same damage. The shift drops the low bits, which
        // repeat on the shortest cycles in this kind of generator.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (const auto& [name, file] : validFiles()) {
        SCOPED_TRACE(name);
        for (int round = 0; round < 1500; ++round) {
            QByteArray damaged = file;
            const int changes = 1 + int(next() % 4);
            for (int i = 0; i < changes; ++i) {
                // Offsets fall at or past 512, so the first 512 bytes are never changed.
                const int at = 512 + int(next() % quint32(damaged.size() - 512));
                // One change in three writes 0xff; the others write a random byte.
                damaged[at] = char(next() % 3 == 0 ? 0xff : next());
            }
            // One round in four also cuts the file to a length from 512 up to one below its size.
            if (next() % 4 == 0)
                damaged.truncate(512 + int(next() % quint32(damaged.size() - 512)));
            QString error;
            const QImage image = codecs::readPict(QByteArray(damaged.constData(), damaged.size()), &error);
            // Success and refusal both pass; only a null picture without a reason fails.
            EXPECT_TRUE(!image.isNull() || !error.isEmpty());
        }
    }
}

} // namespace
