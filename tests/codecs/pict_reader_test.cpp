#include "codecs/pict.h"
#include "pict_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace pict_test;

namespace {

// Fields are in QuickDraw rectangle order, the same order in which rect() writes them.
struct R {
    int top, left, bottom, right;
};

// One bitmap opcode, written field by field; `rows` are the stored rows (packed or not).
struct Bitmap {
    // Opcodes at or above 0x9a skip the colour table and get a leading 32-bit word, and odd
    // opcodes get a mask region; see bitmapOpcode.
    int opcode = 0x98;
    // False writes an old-style BitMap header, which holds only rowBytes and bounds.
    bool pixMap = true;
    int rowBytes = 0;
    R bounds{};
    int packType = 0;
    int pixelSize = 8;
    int cmpCount = 1;
    int cmpSize = 8;
    bool deviceTable = false;
    std::vector<std::pair<int, QRgb>> table; // (value, colour)
    R source{};
    R destination{};
    QByteArray rows;
};

// Writes the opcode and, for 0x9a and above, a 32-bit 0xff word before the pixel map. Below 0x9a a
// colour table follows, with seed 0, a flags word, the count minus one and one entry per table
// pair. Then come the source and destination rectangles, a zero mode word, a mask region for odd
// opcodes and finally the stored rows.
QByteArray bitmapOpcode(const Bitmap& b) {
    Bytes out;
    out.u16(b.opcode);
    if (b.opcode >= 0x9a)
        out.u32(0xff);
    if (b.pixMap) {
        pixMap(out, b.rowBytes, b.bounds.top, b.bounds.left, b.bounds.bottom, b.bounds.right, b.packType,
               b.pixelSize, b.cmpCount, b.cmpSize);
        if (b.opcode < 0x9a) {
            out.u32(0).u16(b.deviceTable ? 0x8000 : 0).u16(int(b.table.size()) - 1);
            for (const auto& [value, color] : b.table)
                out.u16(value).u16(qRed(color) * 257).u16(qGreen(color) * 257).u16(qBlue(color) * 257);
        }
    } else {
        out.u16(b.rowBytes).rect(b.bounds.top, b.bounds.left, b.bounds.bottom, b.bounds.right);
    }
    out.rect(b.source.top, b.source.left, b.source.bottom, b.source.right);
    out.rect(b.destination.top, b.destination.left, b.destination.bottom, b.destination.right);
    out.u16(0);
    if (b.opcode & 1) // a mask region with some shape data
        out.u16(18).rect(0, 0, 2, 2).u16(0).u16(0).u16(2).u16(0x7fff);
    out.raw(b.rows);
    return out.data;
}

using ColorAt = std::function<QRgb(int x, int y)>;

// Calls color once per pixel to build the expected RGB32 image.
QImage imageOf(int width, int height, const ColorAt& color) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = color(x, y);
    }
    return image;
}

QRgb colorAt(int x, int y) {
    // Each channel is masked to 8 bits, so wide pictures wrap around; for example (2, 1) gives red
    // 85, green 207 and blue 11.
    return qRgb((x * 37 + y * 11) & 255, (x * 5 + 200 - y * 3) & 255, (x * y + 9) & 255);
}
int indexAt(int x, int y, int bits) {
    // Indices cycle through all 2^bits values; for example with bits 2, (3, 1) gives (3 + 3) % 4 =
    // 2.
    return (x + 3 * y) % (1 << bits);
}
QRgb paletteColor(int i) {
    return qRgb((i * 53) & 255, 255 - ((i * 29) & 255), (i * 101) & 255);
}

// Rows of indices, most significant bits first, rowBytes long.
std::vector<QByteArray> indexedRows(int width, int height, int bits, int rowBytes) {
    std::vector<QByteArray> rows;
    for (int y = 0; y < height; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            // The shift puts the index at the top of its slot: with bits 2 and x 1, bit is 2 and
            // the shift is 8 - 2 - 2 = 4, so the index fills bits 5 and 4 of byte 0.
            const int bit = x * bits;
            row[bit / 8] = char(uchar(row[bit / 8]) | indexAt(x, y, bits) << (8 - bits - bit % 8));
        }
        rows.push_back(row);
    }
    return rows;
}

// 32-bit rows: planes R, G, B (A first, all 0x11, with four components) or chunky 0RGB / RGB.
enum class Direct { Planar3, Planar4, Chunky, Rgb24, Rgb555 };
// Planar rows hold width reds, then width greens, then width blues. Chunky rows hold 0, R, G, B
// for each pixel, and Rgb24 rows hold R, G, B. Rgb555 rows hold one big-endian word per pixel; for
// example (255, 128, 0) gives 31<<10 | 16<<5 = 0x7e00.
std::vector<QByteArray> directRows(int width, int height, Direct kind, const ColorAt& color = colorAt) {
    std::vector<QByteArray> rows;
    for (int y = 0; y < height; ++y) {
        QByteArray row;
        if (kind == Direct::Planar4)
            row.append(QByteArray(width, '\x11'));
        if (kind == Direct::Planar3 || kind == Direct::Planar4) {
            for (int shift : {16, 8, 0})
                for (int x = 0; x < width; ++x)
                    row.append(char(color(x, y) >> shift));
        } else {
            for (int x = 0; x < width; ++x) {
                const QRgb c = color(x, y);
                if (kind == Direct::Chunky)
                    row.append('\0');
                if (kind == Direct::Rgb555) {
                    const int v = (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | qBlue(c) >> 3;
                    row.append(char(v >> 8)).append(char(v));
                } else {
                    row.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
                }
            }
        }
        rows.push_back(row);
    }
    return rows;
}

QRgb as555(QRgb c) {
    // Gives the colour a 5-bit channel should decode to, with the top bits repeated into the low
    // three: 255 stays 255 and 128 becomes 128 | 4 = 132.
    auto five = [](int v) { return (v >> 3) << 3 | (v >> 5); };
    return qRgb(five(qRed(c)), five(qGreen(c)), five(qBlue(c)));
}

// Stored rows: countSize 0 leaves them unpacked.
QByteArray store(const std::vector<QByteArray>& rows, int countSize, int unit = 1) {
    // A nonzero countSize packs every row through packedRows with that count size and unit.
    if (countSize)
        return packedRows(QList<QByteArray>(rows.begin(), rows.end()), countSize, unit);
    QByteArray out;
    for (const QByteArray& row : rows)
        out.append(row);
    return out;
}

// Entries run from the highest index down, each with its index as its value. skipLast leaves the
// top index out, so pixels that use it have no entry.
std::vector<std::pair<int, QRgb>> paletteOf(int bits, bool skipLast) {
    std::vector<std::pair<int, QRgb>> table;
    const int count = 1 << bits;
    for (int i = count - 1; i >= 0; --i) // listed out of order: the value is the index
        if (!(skipLast && i == count - 1))
            table.push_back({i, paletteColor(i)});
    return table;
}

QByteArray version1(int width, int height, const QByteArray& opcodes) {
    Bytes b;
    // 512 zero header bytes, a zero size word and the frame, then the bytes 0x11 0x01, the opcodes
    // and a final 0xff.
    b.zeros(512).u16(0).rect(0, 0, height, width).u8(0x11).u8(0x01).raw(opcodes).u8(0xff);
    return b.data;
}

struct Case {
    std::string name;
    QByteArray file;
    QImage expected;
};

std::vector<Case> cases() {
    std::vector<Case> list;
    // Every indexed picture is 4 rows tall, with bounds, source and destination all equal to the
    // frame. A device table ignores its values and maps colours by position; any other table is
    // listed by value with the top index missing.
    auto indexedCase = [&](const std::string& name, int opcode, int bits, int width, int rowBytes,
                           int countSize, bool device) {
        const int height = 4;
        Bitmap b;
        b.opcode = opcode;
        b.rowBytes = rowBytes;
        b.bounds = b.source = b.destination = {0, 0, height, width};
        b.pixelSize = b.cmpSize = bits;
        b.deviceTable = device;
        if (device) {
            for (int i = 0; i < (1 << bits); ++i)
                b.table.push_back({0, paletteColor(i)}); // values ignored: the position counts
        } else {
            b.table = paletteOf(bits, true);
        }
        b.rows = store(indexedRows(width, height, bits, rowBytes), countSize);
        // Only the missing top index is expected black. With a device table, -1 never matches an
        // index, so every pixel takes its palette colour.
        const int unlisted = device ? -1 : (1 << bits) - 1;
        list.push_back(
            {name, version2(0, 0, height, width, bitmapOpcode(b)), imageOf(width, height, [=](int x, int y) {
                 const int i = indexAt(x, y, bits);
                 return i == unlisted ? qRgb(0, 0, 0) : paletteColor(i);
             })});
    };
    indexedCase("8-bit packed, unlisted index black", 0x98, 8, 20, 20, 1, false);
    // rowBytes of 260 is over 250, so each row's count is stored as a word.
    indexedCase("8-bit packed, count words past 250 bytes", 0x98, 8, 260, 260, 2, false);
    indexedCase("4-bit packed, device colour table", 0x98, 4, 13, 8, 1, true);
    indexedCase("2-bit unpacked BitsRect", 0x90, 2, 15, 4, 0, false);
    indexedCase("1-bit pixel map, rows under 8 bytes unpacked", 0x98, 1, 12, 2, 0, false);
    indexedCase("BitsRect with packed rows", 0x90, 8, 30, 30, 1, false);
    // 10 pixels in 16-byte rows: the 6 trailing bytes of each row must not show.
    indexedCase("rows padded past the width", 0x98, 8, 10, 16, 1, false);

    // Every direct picture is 3 rows tall. 555 pictures declare 16-bit pixels with 5-bit
    // components and expect colours reduced through as555; the others declare 32 bits with 3 or 4
    // components.
    auto directCase = [&](const std::string& name, int opcode, Direct kind, int width, int rowBytes,
                          int packType, int countSize, int unit = 1) {
        const int height = 3;
        Bitmap b;
        b.opcode = opcode;
        b.rowBytes = rowBytes;
        b.bounds = b.source = b.destination = {0, 0, height, width};
        b.packType = packType;
        b.pixelSize = kind == Direct::Rgb555 ? 16 : 32;
        b.cmpCount = kind == Direct::Planar4 ? 4 : 3;
        b.cmpSize = kind == Direct::Rgb555 ? 5 : 8;
        b.rows = store(directRows(width, height, kind), countSize, unit);
        list.push_back(
            {name, version2(0, 0, height, width, bitmapOpcode(b)), imageOf(width, height, [=](int x, int y) {
                 return kind == Direct::Rgb555 ? as555(colorAt(x, y)) : colorAt(x, y);
             })});
    };
    // With unit 2, PackBits counts whole 16-bit pixels rather than bytes.
    directCase("16-bit, PackBits on pixels", 0x9a, Direct::Rgb555, 10, 20, 3, 1, 2);
    directCase("16-bit unpacked", 0x9a, Direct::Rgb555, 10, 20, 1, 0);
    directCase("32-bit chunky unpacked", 0x9a, Direct::Chunky, 3, 12, 1, 0);
    // packType 4 is declared, but the 4-byte rows are stored raw.
    directCase("32-bit one pixel wide, unpacked", 0x9a, Direct::Chunky, 1, 4, 4, 0);
    // Each row holds 15 bytes (3 per pixel) although rowBytes says 20.
    directCase("32-bit RGB without pad byte", 0x9a, Direct::Rgb24, 5, 20, 2, 0);
    directCase("32-bit planes with alpha, DirectBitsRgn", 0x9b, Direct::Planar4, 9, 36, 4, 1);
    directCase("32-bit planes, count words", 0x9a, Direct::Planar3, 70, 280, 4, 2);
    directCase("32-bit planes, packType 0", 0x9a, Direct::Planar3, 8, 32, 0, 1);
    { // Each colour plane of a row packed on its own, with its own count, across widths on either
      // side of the count-size thresholds.
        for (const int width : {1, 7, 40, 63, 70, 90, 300}) {
            const int height = 3;
            Bitmap b;
            b.opcode = 0x9a;
            b.rowBytes = 4 * width;
            b.bounds = b.source = b.destination = {0, 0, height, width};
            b.packType = 4;
            b.pixelSize = 32;
            b.cmpCount = 3;
            // Each plane is sliced out of the row and packed alone. The count size follows
            // rowBytes: width 63 gives 252 and count words, while width 40 gives 160 and count
            // bytes.
            for (const QByteArray& row : directRows(width, height, Direct::Planar3))
                for (int plane = 0; plane < 3; ++plane)
                    b.rows += store({row.mid(plane * width, width)}, b.rowBytes > 250 ? 2 : 1);
            list.push_back({"32-bit planes packed one by one, " + std::to_string(width) + " wide",
                            version2(0, 0, height, width, bitmapOpcode(b)), imageOf(width, height, colorAt)});
        }
    }
    { // Four planes stored though three colours are declared: the padding plane (one value
      // throughout) first or last, the planes of a row packed as one run or each with its own count.
        struct FourPlanes {
            std::string name;
            int width;
            bool paddingLast;
            char padding;
            bool ownCounts;
            int countSize;
        };
        // Each row holds 4 × width bytes, while only three components are declared.
        const FourPlanes table[] = {
            {"padding first, one run", 30, false, '\0', false, 1},
            {"padding last, one run", 8, true, '\xff', false, 1},
            {"padding last, one run, count words", 200, true, '\0', false, 2},
            {"padding first, a count per plane", 200, false, '\0', true, 1},
            {"padding first, a count per plane, count words", 70, false, '\xff', true, 2},
            {"padding last, a count per plane", 50, true, '\0', true, 1},
        };
        for (const FourPlanes& c : table) {
            const int height = 9;
            // A red disc on green and white, as a photograph's strong colours: rows read from the
            // wrong planes show it green or olive.
            const ColorAt disc = [&](int x, int y) {
                // The disc is centred with a radius of at least 1; for example 30 × 9 gives centre
                // (14.5, 4) and radius 3.15.
                const double dx = x - (c.width - 1) / 2.0;
                const double dy = y - (height - 1) / 2.0;
                const double radius = std::max(1.0, std::min(c.width, height) * 0.35);
                if (dx * dx + dy * dy <= radius * radius)
                    return qRgb(230, 20, 40);
                return 2 * x < c.width ? qRgb(20, 170, 30) : qRgb(255, 255, 255);
            };
            Bitmap b;
            b.opcode = 0x9a;
            b.rowBytes = 4 * c.width;
            b.bounds = b.source = b.destination = {0, 0, height, c.width};
            b.packType = 4;
            b.pixelSize = 32;
            b.cmpCount = 3;
            for (QByteArray row : directRows(c.width, height, Direct::Planar3, disc)) {
                // The constant plane is inserted at the row's start or end, making the row 4 ×
                // width bytes before it is packed whole or as four slices.
                row.insert(c.paddingLast ? row.size() : 0, QByteArray(c.width, c.padding));
                if (!c.ownCounts)
                    b.rows += store({row}, c.countSize);
                for (int plane = 0; c.ownCounts && plane < 4; ++plane)
                    b.rows += store({row.mid(plane * c.width, c.width)}, c.countSize);
            }
            list.push_back({"32-bit four planes declared as three, " + c.name,
                            version2(0, 0, height, c.width, bitmapOpcode(b)),
                            imageOf(c.width, height, disc)});
        }
    }
    // Some writers store 4 x width in 14 bits, which wraps for wide pictures.
    directCase("32-bit rowBytes wrapped", 0x9a, Direct::Planar3, 4096, 0, 4, 2);

    { // version 1: old-style 1-bit BitMaps, 1 = black
        // 70 one-bit pixels need 9 bytes; each row is stored in 10.
        const int width = 70;
        Bitmap packed;
        packed.pixMap = false;
        packed.rowBytes = 10;
        packed.bounds = packed.source = {0, 0, 3, width};
        packed.destination = {0, 0, 3, width};
        packed.rows = store(indexedRows(width, 3, 1, 10), 1);
        // The copy becomes a second, unpacked 16 × 2 bitmap placed at rows 3 to 4 of the 5-row
        // frame.
        Bitmap plain = packed;
        plain.opcode = 0x90;
        plain.rowBytes = 2;
        plain.bounds = plain.source = {0, 0, 2, 16};
        plain.destination = {3, 0, 5, 16};
        plain.rows = store(indexedRows(16, 2, 1, 2), 0);
        QByteArray ops = bitmapOpcode(packed).mid(1) + bitmapOpcode(plain).mid(1);       // 1-byte opcodes
        ops.insert(0, QByteArray::fromHex("a0 00 82 01 00 0a 00 00 00 00 00 05 00 46")); // comment, clip
        list.push_back({"version 1 bitmaps", version1(width, 5, ops), imageOf(width, 5, [](int x, int y) {
                            // A set bit is black. Rows 3 and 4 take their bits from the second
                            // bitmap, restarting its row count at 0, and are white past x 16.
                            const bool black = y < 3 ? indexAt(x, y, 1) : (x < 16 && indexAt(x, y - 3, 1));
                            return black ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                        })});
    }

    { // opcodes to step over before the bitmap, odd lengths included
        // Every opcode here must be stepped over by its own length rule before the reader reaches
        // the bitmap; otherwise that bitmap would be read from the wrong offset.
        Bytes ops;
        ops.u16(0x00a1).u16(100).u16(3).raw({1, 2, 3}).align();             // long comment, padded
        ops.u16(0x00a0).u16(5);                                             // short comment
        ops.u16(0x0028).u16(10).u16(20).u8(3).raw({'a', 'b', 'c'}).align(); // long text
        ops.u16(0x002b).u8(1).u8(2).u8(1).u8('x');                          // DHDV text
        ops.u16(0x0004).u8(1).align();                                      // text face
        ops.u16(0x0001).u16(14).rect(0, 0, 3, 8).u16(0x7fff).u16(0x7fff);   // clip with data
        ops.u16(0x0070).u16(14).rect(0, 0, 3, 8).u16(1).u16(1);             // polygon
        ops.u16(0x0012).u16(2).zeros(8).zeros(6);                           // dither pattern
        ops.u16(0x0013).u16(1).zeros(8);                                    // pixel pattern, 8-bit 8x8
        // The pixel pattern carries its own pixel map and packed 8 × 8 rows, which are part of the
        // opcode's data.
        pixMap(ops, 8, 0, 0, 8, 8, 0, 8, 1, 8).u32(0).u16(0).u16(0).u16(0).zeros(6);
        ops.raw(store(indexedRows(8, 8, 8, 8), 1)).align();
        ops.u16(0x0024).u16(3).raw({1, 2, 3}).align();    // reserved, word length
        ops.u16(0x00d0).u32(5).zeros(5).align();          // reserved, long length
        ops.u16(0x00b5).u16(0x8000).u16(0x0200).zeros(4); // reserved, no data; 0x8000 none; 0x0200 four
        ops.u16(0x8100).u32(2).zeros(2);                  // reserved, long length
        ops.u16(0x0c00).zeros(24);                        // a second header
        ops.u16(0x001a).u16(0xffff).u16(0).u16(0);        // foreground colour
        Bitmap b;
        b.opcode = 0x9a;
        b.rowBytes = 32;
        b.bounds = b.source = b.destination = {0, 0, 3, 8};
        b.packType = 4;
        b.pixelSize = 32;
        b.cmpCount = 3;
        b.rows = store(directRows(8, 3, Direct::Planar3), 1);
        ops.raw(bitmapOpcode(b));
        list.push_back({"opcodes stepped over", version2(0, 0, 3, 8, ops.data), imageOf(8, 3, colorAt)});
        // Passing false builds the same picture without the file header.
        QByteArray headerless = version2(0, 0, 3, 8, ops.data, false);
        list.push_back({"no file header", headerless, imageOf(8, 3, colorAt)});
        QByteArray noEnd = version2(0, 0, 3, 8, ops.data);
        // Dropping the last two bytes removes the end opcode.
        noEnd.chop(2);
        list.push_back({"no end opcode", noEnd, imageOf(8, 3, colorAt)});
    }

    // Builds one planar 32-bit bitmap whose bounds, source and destination are set separately. Its
    // rows use count words once rowBytes passes 250. The expected image has the given size.
    auto placed = [&](const std::string& name, R frame, R bounds, R source, R destination, int width,
                      int height, const ColorAt& expected, QByteArray extra = {}) {
        Bitmap b;
        b.opcode = 0x9a;
        b.rowBytes = 4 * (bounds.right - bounds.left);
        b.bounds = bounds;
        b.source = source;
        b.destination = destination;
        b.packType = 4;
        b.pixelSize = 32;
        b.cmpCount = 3;
        b.rows = store(directRows(bounds.right - bounds.left, bounds.bottom - bounds.top, Direct::Planar3),
                       b.rowBytes > 250 ? 2 : 1);
        list.push_back({name,
                        version2(frame.top, frame.left, frame.bottom, frame.right, extra + bitmapOpcode(b)),
                        imageOf(width, height, expected)});
    };
    const QRgb white = qRgb(255, 255, 255);
    // Frame and destination both lie at negative and large coordinates, so the output must be
    // shifted to the frame's corner.
    placed("frame and bitmap away from the origin", {100, -50, 104, -40}, {10, 20, 14, 30}, {10, 20, 14, 30},
           {100, -50, 104, -40}, 10, 4, colorAt);
    placed("part of the frame drawn, part of the source shown", {0, 0, 6, 10}, {0, 0, 4, 8}, {1, 2, 3, 6},
           {2, 5, 4, 9}, 10, 6, [=](int x, int y) {
               // Destination (2,5)-(4,9) and source (1,2)-(3,6) are both 4 × 2, so output (5, 2)
               // shows source pixel (2, 1); all else stays white.
               return x >= 5 && x < 9 && y >= 2 && y < 4 ? colorAt(x - 5 + 2, y - 2 + 1) : white;
           });
    placed("destination hanging over every edge", {0, 0, 4, 4}, {0, 0, 8, 8}, {0, 0, 8, 8}, {-2, -3, 6, 5}, 4,
           4, [](int x, int y) { return colorAt(x + 3, y + 2); });
    placed("source rectangle past the bounds", {0, 0, 4, 6}, {0, 0, 2, 3}, {0, 0, 4, 6}, {0, 0, 4, 6}, 6, 4,
           [=](int x, int y) { return x < 3 && y < 2 ? colorAt(x, y) : white; });
    placed("stretched twice", {0, 0, 6, 8}, {0, 0, 3, 4}, {0, 0, 3, 4}, {0, 0, 6, 8}, 8, 6,
           [](int x, int y) { return colorAt(x / 2, y / 2); });
    placed("shrunk by half", {0, 0, 3, 4}, {0, 0, 6, 8}, {0, 0, 6, 8}, {0, 0, 3, 4}, 4, 3,
           [](int x, int y) { return colorAt(x * 2, y * 2); });
    { // bands: two bitmaps, one above the other, and a gap left white
        Bitmap top;
        top.opcode = 0x9a;
        top.rowBytes = 24;
        top.bounds = top.source = top.destination = {0, 0, 2, 6};
        top.packType = 4;
        top.pixelSize = 32;
        top.cmpCount = 3;
        top.rows = store(directRows(6, 2, Direct::Planar3), 1);
        Bitmap bottom = top;
        // The second bitmap covers rows 3 to 4 and takes the colours those rows would have, so
        // only row 2 stays white.
        bottom.bounds = bottom.source = bottom.destination = {3, 0, 5, 6};
        bottom.rows =
            store(directRows(6, 2, Direct::Planar3, [](int x, int y) { return colorAt(x, y + 3); }), 1);
        list.push_back({"bands", version2(0, 0, 5, 6, bitmapOpcode(top) + bitmapOpcode(bottom)),
                        imageOf(6, 5, [=](int x, int y) { return y == 2 ? white : colorAt(x, y); })});
    }
    { // pixels stored at twice the frame's 72 dpi: read at their own size
        Bitmap b;
        b.opcode = 0x9a;
        b.rowBytes = 40;
        b.bounds = b.source = {0, 0, 8, 10};
        b.destination = {0, 0, 4, 5};
        b.packType = 4;
        b.pixelSize = 32;
        b.cmpCount = 3;
        b.rows = store(directRows(10, 8, Direct::Planar3), 1);
        QByteArray file = version2(0, 0, 4, 5, bitmapOpcode(b));
        // 144 << 16 is 144 in 16.16 fixed point; both resolutions and the 8 × 10 rectangle
        // overwrite the header in place.
        const QByteArray header = Bytes().u32(144u << 16).u32(144u << 16).rect(0, 0, 8, 10).data;
        file.replace(512 + 20, header.size(), header);
        // The expected image is 10 × 8, the pixels' own size, not the 5 × 4 frame.
        list.push_back({"144 dpi", file, imageOf(10, 8, colorAt)});
    }
    // Pixels stored at another resolution, drawn in that resolution's coordinates (the header's
    // source rectangle) under a frame at 72 dpi: the whole picture shows at its pixel size.
    auto atResolution = [&](const std::string& name, int dpi, R frame, R space, const std::vector<R>& bands) {
        QByteArray ops;
        for (const R& band : bands) {
            const int width = band.right - band.left;
            const int height = band.bottom - band.top;
            Bitmap b;
            b.opcode = 0x9a;
            b.rowBytes = 4 * width;
            b.bounds = b.source = b.destination = band;
            b.packType = 4;
            b.pixelSize = 32;
            b.cmpCount = 3;
            b.rows =
                store(directRows(width, height, Direct::Planar3,
                                 [=](int x, int y) {
                                     // Each band's colours are offset by its place in the space,
                                     // so the joined bands reproduce colorAt across the whole
                                     // space.
                                     return colorAt(x + band.left - space.left, y + band.top - space.top);
                                 }),
                      4 * width > 250 ? 2 : 1);
            ops += bitmapOpcode(b);
        }
        QByteArray file = version2(frame.top, frame.left, frame.bottom, frame.right, ops);
        const QByteArray header = Bytes()
                                      .u32(quint32(dpi) << 16)
                                      .u32(quint32(dpi) << 16)
                                      .rect(space.top, space.left, space.bottom, space.right)
                                      .data;
        file.replace(512 + 20, header.size(), header);
        list.push_back({name, file, imageOf(space.right - space.left, space.bottom - space.top, colorAt)});
    };
    // The 9 × 6 frame at 72 dpi, scaled by 96/72, gives 12 × 8, the size of the space.
    atResolution("96 dpi", 96, {0, 0, 6, 9}, {0, 0, 8, 12}, {{0, 0, 8, 12}});
    atResolution("300 dpi", 300, {0, 0, 6, 6}, {0, 0, 25, 25}, {{0, 0, 25, 25}});
    // The 14 × 4 frame at 360/72 = 5 gives 70 × 20, split into bands of rows 0 to 11 and 12 to 19.
    atResolution("360 dpi in bands", 360, {0, 0, 4, 14}, {0, 0, 20, 70}, {{0, 0, 12, 70}, {12, 0, 20, 70}});
    atResolution("300 dpi away from the origin", 300, {10, 20, 16, 26}, {40, 80, 65, 105},
                 {{40, 80, 65, 105}});
    return list;
}

TEST(PictReader, ReadsEveryBitmapKindAndPlacement) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = codecs::readPict(c.file, &error);
        EXPECT_FALSE(image.isNull()) << error.toStdString();
        // A null image is already reported above, so comparing it would only add noise.
        if (image.isNull())
            continue;
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(firstDifference(image, c.expected), "");
    }
}

} // namespace

namespace {

// A CompressedQuickTime opcode holding a PNG, placed by its matrix (scale 2, offset (3, 1)), then
// the plain bitmap that stands in for it on systems without QuickTime, drawn black at the same
// place: the QuickTime image is what shows.
TEST(PictReader, DrawsQuickTimeImagesInPlaceOfTheirStandIn) {
    const QImage small = imageOf(3, 2, colorAt);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&buffer, "PNG"));
    }
    Bytes qt;
    qt.u16(0);                      // version
    // The matrix is nine 32-bit values, three per row; scale 2 sits at the diagonal and the
    // offsets 3 and 1 in the third row, all in 16.16 fixed point.
    qt.u32(2u << 16).u32(0).u32(0); // matrix: scale 2, offset (3, 1)
    qt.u32(0).u32(2u << 16).u32(0);
    qt.u32(3u << 16).u32(1u << 16).u32(0x40000000);
    qt.u32(0).rect(0, 0, 0, 0).u16(0x40).rect(0, 0, 2, 3).u32(0).u32(0); // no matte, no mask
    // The description names the codec by its four-character type, then gives width 3 and height 2
    // to match the PNG.
    qt.u32(86).raw({'p', 'n', 'g', ' '}).zeros(24).u16(3).u16(2).u32(72u << 16).u32(72u << 16);
    qt.u32(quint32(png.size())).u16(1).zeros(32).u16(24).u16(0xffff);
    qt.raw(png);
    Bytes ops;
    // The opcode's data is length-prefixed and padded to an even size before the next opcode.
    ops.u16(0x8200).u32(quint32(qt.data.size())).raw(qt.data).align();
    Bitmap standIn;
    standIn.opcode = 0x9a;
    standIn.rowBytes = 24;
    standIn.bounds = standIn.source = {0, 0, 4, 6};
    standIn.destination = {1, 3, 5, 9};
    standIn.packType = 4;
    standIn.pixelSize = 32;
    standIn.cmpCount = 3;
    standIn.rows = store(directRows(6, 4, Direct::Planar3, [](int, int) { return qRgb(0, 0, 0); }), 1);
    ops.raw(bitmapOpcode(standIn));

    QString error;
    const QImage image = codecs::readPict(version2(0, 0, 6, 10, ops.data), &error);
    ASSERT_FALSE(image.isNull()) << error.toStdString();
    EXPECT_EQ(firstDifference(image, imageOf(10, 6,
                                             [](int x, int y) {
                                                 const bool inside = x >= 3 && x < 9 && y >= 1 && y < 5;
                                                 // Each PNG pixel covers 2 × 2 output pixels,
                                                 // starting at x 3 and y 1.
                                                 return inside ? colorAt((x - 3) / 2, (y - 1) / 2)
                                                               : qRgb(255, 255, 255);
                                             })),
              "");

    // Without a codec we can decode, the stand-in is what shows.
    QByteArray unknown = version2(0, 0, 6, 10, ops.data);
    unknown.replace(unknown.indexOf("png "), 4, "xyzw");
    EXPECT_EQ(firstDifference(codecs::readPict(unknown), imageOf(10, 6,
                                                                 [](int x, int y) {
                                                                     const bool inside =
                                                                         x >= 3 && x < 9 && y >= 1 && y < 5;
                                                                     return inside ? qRgb(0, 0, 0)
                                                                                   : qRgb(255, 255, 255);
                                                                 })),
              "");
}

} // namespace
