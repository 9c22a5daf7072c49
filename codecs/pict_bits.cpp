#include "codecs/pict_bits.h"

#include "codecs/pict_packbits.h"
#include "platform/picture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace codecs::pict {

namespace {

// How one unpacked row holds its pixels.
enum class Pixels {
    Indexed, // 1, 2, 4 or 8 bits, most significant first, through the colour table
    Rgb555,  // big-endian 16-bit words: x RRRRR GGGGG BBBBB
    Planar,  // all red bytes, then green, then blue (after alpha when there are four planes)
    Chunky,  // 4 bytes per pixel: pad or alpha, red, green, blue
    Rgb24,   // 3 bytes per pixel: red, green, blue
};

struct PixMap {
    bool isPixMap = false;
    int rowBytesField = 0;
    int rowBytes = 0;
    Rect bounds;
    int packType = 0;
    int pixelSize = 1;
    int componentCount = 1;
    std::array<QRgb, 256> palette{};
};

// One way the rows may be stored.
struct Layout {
    bool packed = false;
    int countSize = 0;     // 1 or 2 bytes of byte count before each packed row
    int unit = 1;          // PackBits unit: 1 byte, or 2 for 16-bit pixels
    qsizetype rowSize = 0; // bytes of one unpacked row
    // Packed rows are stored in this many equal parts, each with its own count: some writers pack
    // each colour plane of a row on its own.
    int parts = 1;
    Pixels pixels = Pixels::Indexed;
    // Planar rows holding a fourth plane beside three colours: whether that plane comes last.
    bool paddingLast = false;
    bool operator==(const Layout&) const = default;
};

constexpr QRgb kBlack = 0xff000000u;
constexpr QRgb kWhite = 0xffffffffu;

PixMap readPixMap(Cursor& in, bool direct) {
    PixMap pm;
    pm.rowBytesField = in.u16();
    pm.isPixMap = (pm.rowBytesField & 0x8000) != 0;
    pm.bounds = in.rect();
    if (pm.isPixMap) {
        pm.rowBytes = pm.rowBytesField & 0x3fff;
        in.skip(2); // pmVersion
        pm.packType = in.u16();
        in.skip(4 + 8 + 2); // packSize, hRes, vRes, pixelType
        pm.pixelSize = in.u16();
        pm.componentCount = in.u16();
        in.skip(2 + 12); // cmpSize, planeBytes, pmTable, pmReserved
    } else {
        pm.rowBytes = pm.rowBytesField & 0x7fff;
        pm.palette[0] = kWhite;
        pm.palette[1] = kBlack;
    }
    if (direct && !pm.isPixMap)
        fail("a direct bitmap has no pixel map");
    if (pm.bounds.isEmpty() || pm.bounds.width() > platform::kMaxPictureSide ||
        pm.bounds.height() > platform::kMaxPictureSide)
        fail("a bitmap has an impossible size");
    const int size = pm.pixelSize;
    if (direct ? (size != 16 && size != 32) : (size != 1 && size != 2 && size != 4 && size != 8))
        fail("a bitmap has an unsupported pixel size");
    if (pm.packType > 4)
        fail("a bitmap uses an unknown packing");
    return pm;
}

void readColorTable(Cursor& in, PixMap& pm) {
    in.skip(4); // ctSeed
    const bool deviceTable = (in.u16() & 0x8000) != 0;
    const int entries = in.u16() + 1;
    if (entries > 256)
        fail("a colour table is too long");
    in.need(qsizetype(entries) * 8);
    pm.palette.fill(kBlack);
    for (int i = 0; i < entries; ++i) {
        const int value = in.u16();
        const int red = in.u16() >> 8;
        const int green = in.u16() >> 8;
        const int blue = in.u16() >> 8;
        const int index = deviceTable ? i : value;
        if (index < (1 << pm.pixelSize))
            pm.palette[size_t(index)] = qRgb(red, green, blue);
    }
}

void addLayout(std::vector<Layout>& list, Layout layout) {
    if (!layout.packed)
        layout.countSize = 0;
    if (std::find(list.begin(), list.end(), layout) == list.end())
        list.push_back(layout);
}

// The ways the rows may be stored, most likely first: QuickDraw's own rules, then what other
// writers do (count size by unpacked length over 200, rows packed even when short), then the rest.
std::vector<Layout> candidateLayouts(const PixMap& pm, bool unpackedOpcode) {
    const int width = pm.bounds.width();
    const int rowBytes = pm.rowBytes;
    Layout packedRow;
    packedRow.packed = true;
    Layout plainRow;
    bool appleSaysPacked = !unpackedOpcode && rowBytes >= 8;
    int appleCountSize = rowBytes > 250 ? 2 : 1;
    if (pm.pixelSize <= 8) {
        if (rowBytes < (qsizetype(width) * pm.pixelSize + 7) / 8)
            fail("a bitmap's rows are shorter than its width");
        packedRow.rowSize = plainRow.rowSize = rowBytes;
        packedRow.pixels = plainRow.pixels = Pixels::Indexed;
        if (pm.packType == 1)
            appleSaysPacked = false;
    } else if (pm.pixelSize == 16) {
        if (rowBytes < 2 * width)
            fail("a bitmap's rows are shorter than its width");
        if (pm.packType == 2 || pm.packType == 4)
            fail("a bitmap uses an unknown packing");
        packedRow.rowSize = plainRow.rowSize = rowBytes;
        packedRow.unit = 2;
        packedRow.pixels = plainRow.pixels = Pixels::Rgb555;
        if (pm.packType == 1)
            appleSaysPacked = false;
    } else {
        if (pm.componentCount != 3 && pm.componentCount != 4)
            fail("a bitmap has an unsupported number of colour components");
        if (pm.packType == 3)
            fail("a bitmap uses an unknown packing");
        // Some writers let 4 x width overflow the 14-bit row length of wide pictures.
        const int stride = std::max(rowBytes, 4 * width);
        packedRow.rowSize = qsizetype(pm.componentCount) * width;
        packedRow.pixels = Pixels::Planar;
        if (pm.packType == 2) {
            plainRow.rowSize = qsizetype(3) * width;
            plainRow.pixels = Pixels::Rgb24;
        } else {
            plainRow.rowSize = stride;
            plainRow.pixels = Pixels::Chunky;
        }
        appleSaysPacked = stride >= 8 && (pm.packType == 0 || pm.packType == 4);
        appleCountSize = (pm.rowBytesField & 0x7fff) > 250 ? 2 : 1;
    }

    std::vector<Layout> list;
    packedRow.countSize = appleCountSize;
    addLayout(list, appleSaysPacked ? packedRow : plainRow);
    const int otherCountSize = packedRow.rowSize > 200 ? 2 : 1;
    packedRow.countSize = otherCountSize;
    addLayout(list, packedRow);
    packedRow.countSize = 3 - otherCountSize;
    addLayout(list, packedRow);
    if (pm.pixelSize == 32) {
        packedRow.parts = pm.componentCount;
        for (int countSize : {appleCountSize, 3 - appleCountSize}) {
            packedRow.countSize = countSize;
            addLayout(list, packedRow);
        }
        packedRow.parts = 1;
    }
    addLayout(list, plainRow);
    if (pm.pixelSize == 32 && pm.componentCount == 3) {
        // Some writers pack four planes though they declare three, as one run or each on its own;
        // which of them is padding is told by the pixels (see paddingIsLast).
        packedRow.rowSize = qsizetype(4) * width;
        for (int parts : {1, 4}) {
            packedRow.parts = parts;
            for (int countSize : {appleCountSize, 3 - appleCountSize}) {
                packedRow.countSize = countSize;
                addLayout(list, packedRow);
            }
        }
    }
    return list;
}

// Where rows stored with this layout end, or -1 when the data does not hold them.
qsizetype scanRows(const Cursor& in, int rows, const Layout& layout) {
    const uchar* data = in.data();
    const qsizetype size = in.size();
    qsizetype pos = in.pos();
    if (!layout.packed) {
        const qsizetype total = qsizetype(rows) * layout.rowSize;
        return total <= size - pos ? pos + total : -1;
    }
    const qsizetype partSize = layout.rowSize / layout.parts;
    for (qint64 part = 0; part < qint64(rows) * layout.parts; ++part) {
        if (size - pos < layout.countSize)
            return -1;
        qsizetype count = data[pos];
        if (layout.countSize == 2)
            count = count << 8 | data[pos + 1];
        pos += layout.countSize;
        if (count == 0 || count > size - pos || !unpacksExactly(data + pos, count, partSize, layout.unit))
            return -1;
        pos += count;
    }
    return pos;
}

constexpr int kLookAheadOpcodes = 32;
// The follower score of data right before the end of the picture or the next bitmap.
constexpr int kBestFollower = 1 + kLookAheadOpcodes;

// How well the rest of the picture reads when a bitmap's data ends at pos: 0 when the following
// opcodes run into an error, 1 when they read well for a while, and more when they lead to the
// end of the picture or to the next bitmap, the more the fewer opcodes lie between (kBestFollower
// when none does). Looking ahead is what tells apart row layouts that both fit: rows read with
// the wrong layout end inside the pixel data, which may still read as opcodes up to the end.
int follower(const Cursor& in, const Stream& stream, qsizetype pos) {
    if (stream.lookingAhead)
        return 1;
    Stream ahead = stream;
    ahead.lookingAhead = true;
    Cursor next(in.data(), in.size());
    next.seek(pos);
    try {
        for (int i = 0; i < kLookAheadOpcodes; ++i) {
            const int opcode = nextOpcode(next, ahead);
            if (opcode < 0 || opcode == kEndOfPicture || isBitmapOpcode(opcode))
                return kBestFollower - i;
            skipOpcode(next, opcode, ahead);
        }
        return 1;
    } catch (const Failure&) {
        return 0;
    }
}

// The layout whose rows fit the data and are best followed; the earlier in the list on a tie.
Layout chooseLayout(const Cursor& in, const Stream& stream, int rows, const std::vector<Layout>& candidates) {
    const Layout* best = nullptr;
    int bestScore = -1;
    for (const Layout& layout : candidates) {
        const qsizetype end = scanRows(in, rows, layout);
        if (end < 0)
            continue;
        const int score = follower(in, stream, end);
        if (score > bestScore) {
            best = &layout;
            bestScore = score;
            if (score == kBestFollower || stream.lookingAhead)
                break;
        }
    }
    if (!best)
        fail("a bitmap's pixel data is damaged or cut short");
    return *best;
}

inline QRgb fromRgb(uint red, uint green, uint blue) {
    return kBlack | red << 16 | green << 8 | blue;
}

// The hot loop of most pictures; restrict lets the compiler vectorize it.
void planesToRgb(const uchar* __restrict red, const uchar* __restrict green, const uchar* __restrict blue,
                 QRgb* __restrict out, int count) {
    for (int i = 0; i < count; ++i)
        out[i] = fromRgb(red[i], green[i], blue[i]);
}

// Converts source columns [from, to) of one unpacked row.
void convertRow(const PixMap& pm, const Layout& layout, const uchar* row, int from, int to, QRgb* out) {
    const QRgb* palette = pm.palette.data();
    const int width = pm.bounds.width();
    switch (layout.pixels) {
    case Pixels::Indexed:
        switch (pm.pixelSize) {
        case 8:
            for (int x = from; x < to; ++x)
                *out++ = palette[row[x]];
            break;
        case 4:
            for (int x = from; x < to; ++x)
                *out++ = palette[(row[x >> 1] >> (4 - 4 * (x & 1))) & 15];
            break;
        case 2:
            for (int x = from; x < to; ++x)
                *out++ = palette[(row[x >> 2] >> (6 - 2 * (x & 3))) & 3];
            break;
        default:
            for (int x = from; x < to; ++x)
                *out++ = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        }
        break;
    case Pixels::Rgb555:
        for (int x = from; x < to; ++x) {
            const uint v = uint(row[2 * x]) << 8 | row[2 * x + 1];
            const uint red = (v >> 10) & 31;
            const uint green = (v >> 5) & 31;
            const uint blue = v & 31;
            *out++ = fromRgb(red << 3 | red >> 2, green << 3 | green >> 2, blue << 3 | blue >> 2);
        }
        break;
    case Pixels::Planar: {
        // Alpha or padding beside red, green and blue is ignored, as QuickDraw ignores it.
        const uchar* red = row + (layout.paddingLast ? 0 : layout.rowSize - 3 * qsizetype(width));
        planesToRgb(red + from, red + width + from, red + 2 * width + from, out, to - from);
        break;
    }
    case Pixels::Chunky:
        for (int x = from; x < to; ++x)
            *out++ = fromRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
        break;
    case Pixels::Rgb24:
        for (int x = from; x < to; ++x)
            *out++ = fromRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        break;
    }
}

// Reads one row stored with the chosen layout (already checked to fit the data) and returns its
// bytes: unpacked into `unpacked` (rowSize bytes) when `unpack` is set, stepped over otherwise.
const uchar* readRow(Cursor& in, const Layout& layout, uchar* unpacked, bool unpack) {
    if (!layout.packed) {
        in.need(layout.rowSize);
        const uchar* row = in.here();
        in.skip(layout.rowSize);
        return row;
    }
    const qsizetype partSize = layout.rowSize / layout.parts;
    for (int part = 0; part < layout.parts; ++part) {
        qsizetype count = in.u8();
        if (layout.countSize == 2)
            count = count << 8 | in.u8();
        in.need(count);
        if (unpack && !unpackBits(in.here(), count, unpacked + part * partSize, partSize, layout.unit))
            fail("a bitmap's pixel data is damaged");
        in.skip(count);
    }
    return unpacked;
}

// Four planes stored where three colours are declared: Apple's pixels put the unused byte first,
// but some writers put it last. Padding holds one value throughout, so the last plane is taken for
// padding when it does and the first does not.
bool paddingIsLast(const Cursor& in, int rows, const Layout& layout) {
    Cursor rowsAhead(in.data(), in.size());
    rowsAhead.seek(in.pos());
    const qsizetype width = layout.rowSize / 4;
    std::vector<uchar> unpacked(size_t(layout.rowSize));
    const auto constant = [&](const uchar* plane, uchar value) {
        return std::all_of(plane, plane + width, [value](uchar byte) { return byte == value; });
    };
    bool firstConstant = true;
    bool lastConstant = true;
    uchar firstValue = 0;
    uchar lastValue = 0;
    for (int r = 0; r < rows && (firstConstant || lastConstant); ++r) {
        const uchar* row = readRow(rowsAhead, layout, unpacked.data(), true);
        const uchar* last = row + 3 * width;
        if (r == 0) {
            firstValue = row[0];
            lastValue = last[0];
        }
        firstConstant = firstConstant && constant(row, firstValue);
        lastConstant = lastConstant && constant(last, lastValue);
    }
    return !firstConstant && lastConstant;
}

// Reads rows stored with the chosen layout (already checked to fit the data) and draws the ones
// the placement shows.
void drawRows(Cursor& in, const PixMap& pm, const Layout& layout, const Placement& place, Canvas& canvas) {
    const int rows = pm.bounds.height();
    std::vector<uchar> unpacked(layout.packed ? size_t(layout.rowSize) : 0);
    std::vector<QRgb> stretchedRow;
    const int firstColumn = place.isEmpty() ? 0 : place.firstSourceColumn();
    if (!place.isEmpty()) {
        canvas.charge(qint64(place.x1 - place.x0) * (place.y1 - place.y0));
        if (place.stretched)
            stretchedRow.resize(size_t(place.lastSourceColumn() - firstColumn + 1));
    }
    const size_t drawnBytes = size_t(place.x1 - place.x0) * sizeof(QRgb);
    int y = place.y0;
    for (int r = 0; r < rows; ++r) {
        const bool shown = y < place.y1 && place.sourceRow(y) == r;
        const uchar* row = readRow(in, layout, unpacked.data(), shown);
        if (!shown)
            continue;
        QRgb* first = canvas.row(y, place.x0, place.x1) + place.x0;
        if (place.stretched) {
            convertRow(pm, layout, row, firstColumn, place.lastSourceColumn() + 1, stretchedRow.data());
            for (int x = place.x0; x < place.x1; ++x)
                first[x - place.x0] = stretchedRow[size_t(place.columns[size_t(x - place.x0)] - firstColumn)];
        } else {
            convertRow(pm, layout, row, firstColumn, firstColumn + (place.x1 - place.x0), first);
        }
        // A source row stretched over several canvas rows.
        for (++y; y < place.y1 && place.sourceRow(y) == r; ++y)
            std::memcpy(canvas.row(y, place.x0, place.x1) + place.x0, first, drawnBytes);
    }
}

void skipRegion(Cursor& in) {
    const int size = in.u16();
    if (size < 10)
        fail("a region is damaged");
    in.skip(size - 2);
}

} // namespace

void readBitmapOpcode(Cursor& in, int opcode, const Stream& stream, Canvas& canvas,
                      const std::optional<Rect>& notAt) {
    const bool direct = opcode == 0x9a || opcode == 0x9b;
    if (direct)
        in.skip(4); // baseAddr
    PixMap pm = readPixMap(in, direct);
    if (pm.isPixMap && !direct)
        readColorTable(in, pm);
    const Rect source = in.rect();
    const Rect destination = in.rect();
    in.skip(2); // transfer mode: every mode draws as a plain copy
    if (opcode & 1)
        skipRegion(in); // the mask region; the bitmap is drawn whole
    const std::vector<Layout> candidates = candidateLayouts(pm, opcode == 0x90 || opcode == 0x91);
    Layout layout = chooseLayout(in, stream, pm.bounds.height(), candidates);
    if (layout.pixels == Pixels::Planar && pm.componentCount == 3 &&
        layout.rowSize == 4 * qsizetype(pm.bounds.width()))
        layout.paddingLast = paddingIsLast(in, pm.bounds.height(), layout);
    const Placement place = notAt == destination ? Placement{} : canvas.place(pm.bounds, source, destination);
    drawRows(in, pm, layout, place, canvas);
}

void skipPixelPattern(Cursor& in, const Stream& stream) {
    const int type = in.u16();
    in.skip(8); // the old-style pattern
    if (type == 2) {
        in.skip(6); // dither colour
        return;
    }
    if (type != 1)
        fail("a pattern has an unknown type");
    PixMap pm = readPixMap(in, false);
    if (pm.isPixMap)
        readColorTable(in, pm);
    const Layout layout = chooseLayout(in, stream, pm.bounds.height(), candidateLayouts(pm, false));
    in.seek(scanRows(in, pm.bounds.height(), layout));
}

} // namespace codecs::pict
