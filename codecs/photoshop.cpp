// Photoshop (PSD and PSB) reader: only the merged composite at the end of the file is decoded, its
// transparency (when the file has one) flattened over white; layers and other extra channels are
// skipped.
#include "codecs/bytereader.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"

#include <array>
#include <cstring>
#include <vector>

namespace codecs {
namespace {

enum ColorMode : quint16 { Bitmap = 0, Grayscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Duotone = 8 };
enum Compression : quint16 { Raw = 0, PackBits = 1 };

// Colour planes that make up the picture in each supported mode; 0 for modes we do not read.
int colorPlaneCount(quint16 mode) {
    switch (mode) {
    case Bitmap:
    case Grayscale:
    case Indexed:
    case Duotone: // its ink curves are Photoshop's own; shown as the grey it is stored as
        return 1;
    case Rgb:
        return 3;
    case Cmyk:
        return 4;
    default:
        return 0;
    }
}

// Unpacks one PackBits row. False unless it gives exactly outSize bytes; a flag byte of -128 is a
// no-op, as some writers end every row with one.
bool unpackBits(const uchar* in, qsizetype inSize, uchar* out, qsizetype outSize) {
    qsizetype i = 0;
    qsizetype o = 0;
    while (i < inSize) {
        const int flag = qint8(in[i++]);
        if (flag >= 0) {
            const qsizetype count = flag + 1;
            if (count > inSize - i || count > outSize - o)
                return false;
            std::memcpy(out + o, in + i, size_t(count));
            i += count;
            o += count;
        } else if (flag != -128) {
            const qsizetype count = 1 - flag;
            if (i >= inSize || count > outSize - o)
                return false;
            std::memset(out + o, in[i++], size_t(count));
            o += count;
        }
    }
    return o == outSize;
}

// The number of real palette entries (image resource 1046); 256 when it is absent or unusable.
// Broken resource blocks end the search quietly: they carry nothing the picture needs.
int indexedColorCount(QByteArrayView resources) {
    ByteReader r(resources);
    while (r.ok() && r.remaining() >= 12) {
        r.skip(4); // signature: "8BIM" and a few older ones
        const quint16 id = r.u16be();
        const quint8 nameLength = r.u8();
        r.skip(nameLength + ((nameLength + 1) & 1)); // the name with its length byte is padded to even
        const quint32 size = r.u32be();
        const QByteArrayView content = r.bytes(size);
        if (!r.ok())
            break;
        if (id == 1046 && size >= 2) {
            const int count = (uchar(content[0]) << 8) | uchar(content[1]);
            return count >= 1 && count <= 256 ? count : 256;
        }
        if ((size & 1) && !r.atEnd())
            r.skip(1);
    }
    return 256;
}

// Tagged blocks whose length field is 64-bit in a large document.
bool hasLongLength(QByteArrayView key) {
    static constexpr const char* kKeys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                            "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    for (const char* k : kKeys) {
        if (key == QByteArrayView(k, 4))
            return true;
    }
    return false;
}

// Whether the first extra channel of the composite is its transparency: the layer count is then
// stored negative. Documents of more than 8 bits keep their layers in an "Lr16" or "Lr32" tagged
// block after an empty layer info. Anything unreadable counts as no transparency.
bool compositeHasTransparency(QByteArrayView layers, bool large) {
    ByteReader r(layers);
    const quint64 infoLength = large ? r.u64be() : r.u32be();
    if (!r.ok())
        return false;
    if (infoLength >= 2)
        return r.s16be() < 0;
    r.skip(infoLength);
    r.skip(r.u32be()); // global layer mask info
    while (r.ok() && r.remaining() >= 12) {
        const QByteArrayView signature = r.bytes(4);
        if (signature != QByteArrayView("8BIM") && signature != QByteArrayView("8B64"))
            return false;
        const QByteArrayView key = r.bytes(4);
        const quint64 length = large && hasLongLength(key) ? r.u64be() : r.u32be();
        const QByteArrayView content = r.bytes(length);
        if (!r.ok())
            return false;
        if ((key == QByteArrayView("Lr16") || key == QByteArrayView("Lr32")) && content.size() >= 2)
            return qint16((uchar(content[0]) << 8) | uchar(content[1])) < 0;
        // Blocks are padded to even or to four bytes, depending on the writer.
        for (int pad = 0; pad < 3 && r.remaining() >= 4 && r.data()[r.pos()] == 0; ++pad)
            r.skip(1);
    }
    return false;
}

quint32 rowCount(const uchar* table, qint64 index, int countSize) {
    const uchar* p = table + index * countSize;
    if (countSize == 2)
        return quint32((p[0] << 8) | p[1]);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// One plane's row as 8-bit samples: 8-bit rows as they are, 16-bit ones scaled into scratch.
const uchar* samples8(const uchar* row, int depth, int width, uchar* scratch) {
    if (depth == 8)
        return row;
    for (int x = 0; x < width; ++x) {
        const uint v = (uint(row[2 * x]) << 8) | row[2 * x + 1];
        scratch[x] = uchar((v * 255 + 32767) / 65535);
    }
    return scratch;
}

struct Header {
    quint16 version = 0;
    quint16 channels = 0;
    quint32 height = 0;
    quint32 width = 0;
    quint16 depth = 0;
    quint16 mode = 0;
};

// Checks the header; returns an empty string when it describes a picture we can read.
QString checkHeader(const Header& h) {
    if (h.version != 1 && h.version != 2)
        return QStringLiteral("unsupported Photoshop version");
    const quint32 maxSide = h.version == 1 ? 30000 : 300000;
    if (h.channels < 1 || h.channels > 56 || h.width < 1 || h.height < 1 || h.width > maxSide ||
        h.height > maxSide)
        return QStringLiteral("broken Photoshop header");
    if (h.depth != 1 && h.depth != 8 && h.depth != 16)
        return QStringLiteral("unsupported Photoshop bit depth");
    const int planes = colorPlaneCount(h.mode);
    if (planes == 0)
        return QStringLiteral("unsupported Photoshop colour mode");
    if ((h.mode == Bitmap) != (h.depth == 1) || (h.mode == Indexed && h.depth != 8))
        return QStringLiteral("broken Photoshop header");
    if (h.channels < planes)
        return QStringLiteral("missing colour channels");
    if (!pictureSizeWithinCap(h.width, h.height))
        return QStringLiteral("picture too large");
    return {};
}

// The planes of one row: the colour planes, then the transparency when there is one.
using PlaneRows = std::array<const uchar*, 5>;

// Turns one row of planes into opaque pixels, flattening any transparency over white.
class RowComposer {
public:
    RowComposer(const Header& h, QByteArrayView palette, int paletteCount, bool transparent)
        : mode_(h.mode), depth_(h.depth), width_(int(h.width)),
          alphaPlane_(transparent ? colorPlaneCount(h.mode) : -1) {
        for (auto& s : scratch_)
            s.resize(h.depth == 16 ? h.width : 0);
        if (mode_ == Indexed) {
            lut_.fill(0xff000000);
            const auto* p = reinterpret_cast<const uchar*>(palette.data());
            for (int i = 0; i < paletteCount; ++i)
                lut_[i] = qRgb(p[i], p[256 + i], p[512 + i]);
        }
    }

    void compose(const PlaneRows& rows, QRgb* dst) {
        const int w = width_;
        switch (mode_) {
        case Bitmap: {
            const uchar* bits = rows[0];
            for (int x = 0; x < w; ++x)
                dst[x] = (bits[x >> 3] & (0x80 >> (x & 7))) ? 0xff000000u : 0xffffffffu;
            break;
        }
        case Indexed: {
            const uchar* s = rows[0];
            for (int x = 0; x < w; ++x)
                dst[x] = lut_[s[x]];
            break;
        }
        case Rgb: {
            const uchar* r = plane(rows, 0);
            const uchar* g = plane(rows, 1);
            const uchar* b = plane(rows, 2);
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | (uint(r[x]) << 16) | (uint(g[x]) << 8) | b[x];
            break;
        }
        case Cmyk: {
            // Stored inverted (255 = no ink): a plain multiply by black is the usual naive conversion.
            const uchar* c = plane(rows, 0);
            const uchar* m = plane(rows, 1);
            const uchar* y = plane(rows, 2);
            const uchar* k = plane(rows, 3);
            for (int x = 0; x < w; ++x) {
                const uint kx = k[x];
                dst[x] = 0xff000000u | (((c[x] * kx + 127) / 255) << 16) | (((m[x] * kx + 127) / 255) << 8) |
                         ((y[x] * kx + 127) / 255);
            }
            break;
        }
        default: { // Grayscale, Duotone
            const uchar* s = plane(rows, 0);
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | (uint(s[x]) * 0x010101u);
            break;
        }
        }
        if (alphaPlane_ < 0)
            return;
        const uchar* a = plane(rows, alphaPlane_);
        for (int x = 0; x < w; ++x) {
            if (a[x] != 255)
                dst[x] = overWhite(dst[x], a[x]);
        }
    }

private:
    const uchar* plane(const PlaneRows& rows, int i) {
        return samples8(rows[i], depth_, width_, scratch_[i].data());
    }

    quint16 mode_;
    int depth_;
    int width_;
    int alphaPlane_; // -1 when opaque
    std::array<std::vector<uchar>, 5> scratch_;
    std::array<QRgb, 256> lut_{};
};

} // namespace

QImage readPhotoshop(QByteArrayView data, QString* error) {
    ByteReader r(data);
    if (r.bytes(4) != QByteArrayView("8BPS"))
        return decodeFailure(error, QStringLiteral("not a Photoshop file"));
    Header h;
    h.version = r.u16be();
    r.skip(6);
    h.channels = r.u16be();
    h.height = r.u32be();
    h.width = r.u32be();
    h.depth = r.u16be();
    h.mode = r.u16be();
    if (!r.ok())
        return decodeFailure(error, QStringLiteral("truncated Photoshop header"));
    if (const QString problem = checkHeader(h); !problem.isEmpty())
        return decodeFailure(error, problem);

    // Each section is skipped by its own length; inner lengths are not trusted to agree with it.
    const QByteArrayView modeData = r.bytes(r.u32be());
    const QByteArrayView resources = r.bytes(r.u32be());
    const QByteArrayView layers = r.bytes(h.version == 1 ? r.u32be() : r.u64be());
    const quint16 compression = r.u16be();
    if (!r.ok())
        return decodeFailure(error, QStringLiteral("truncated Photoshop file"));
    if (h.mode == Indexed && modeData.size() < 768)
        return decodeFailure(error, QStringLiteral("missing Photoshop palette"));
    if (compression != Raw && compression != PackBits)
        return decodeFailure(error, QStringLiteral("unsupported Photoshop compression"));

    // Bitmap pictures have no transparency.
    const bool transparent = h.mode != Bitmap && h.channels > colorPlaneCount(h.mode) &&
                             compositeHasTransparency(layers, h.version == 2);
    const int planes = colorPlaneCount(h.mode) + (transparent ? 1 : 0);
    const qint64 height = h.height;
    const qint64 rowBytes = (qint64(h.width) * h.depth + 7) / 8;
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const qint64 start = r.pos();

    // Where each plane's rows begin; for PackBits, also where the row counts are.
    std::array<qint64, 5> next{};
    const uchar* table = nullptr;
    const int countSize = h.version == 1 ? 2 : 4;
    if (compression == Raw) {
        if (planes * height * rowBytes > r.remaining())
            return decodeFailure(error, QStringLiteral("truncated Photoshop image data"));
        for (int p = 0; p < planes; ++p)
            next[p] = start + p * height * rowBytes;
    } else {
        const qint64 tableSize = qint64(h.channels) * height * countSize;
        if (tableSize > r.remaining())
            return decodeFailure(error, QStringLiteral("truncated Photoshop image data"));
        table = bytes + start;
        // A row needs at least two bytes per 128 it unpacks to; holding every count to that bounds
        // what a small file can make us allocate.
        const qint64 minimumCount = 2 * ((rowBytes + 127) / 128);
        qint64 offset = start + tableSize;
        for (int p = 0; p < planes; ++p) {
            next[p] = offset;
            for (qint64 y = 0; y < height; ++y) {
                const quint32 count = rowCount(table, p * height + y, countSize);
                if (count < minimumCount)
                    return decodeFailure(error, QStringLiteral("broken Photoshop RLE data"));
                offset += count;
            }
        }
        if (offset > data.size())
            return decodeFailure(error, QStringLiteral("truncated Photoshop image data"));
    }

    QImage image = newOpaqueImage(h.width, h.height, error);
    if (image.isNull())
        return {};
    const QByteArrayView palette = h.mode == Indexed ? modeData : QByteArrayView();
    RowComposer composer(h, palette, h.mode == Indexed ? indexedColorCount(resources) : 0, transparent);
    std::array<std::vector<uchar>, 5> unpacked;
    if (compression == PackBits) {
        for (int p = 0; p < planes; ++p)
            unpacked[p].resize(size_t(rowBytes));
    }

    PlaneRows rows{};
    for (qint64 y = 0; y < height; ++y) {
        for (int p = 0; p < planes; ++p) {
            if (compression == Raw) {
                rows[p] = bytes + next[p];
                next[p] += rowBytes;
                continue;
            }
            const quint32 count = rowCount(table, p * height + y, countSize);
            if (!unpackBits(bytes + next[p], count, unpacked[p].data(), rowBytes))
                return decodeFailure(error, QStringLiteral("broken Photoshop RLE data"));
            next[p] += count;
            rows[p] = unpacked[p].data();
        }
        composer.compose(rows, reinterpret_cast<QRgb*>(image.scanLine(int(y))));
    }
    return image;
}

} // namespace codecs
