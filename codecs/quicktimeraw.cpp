// Uncompressed ("raw ") QuickTime pixels: rows top to bottom, each padded to an even length.
#include "codecs/bytereader.h"
#include "codecs/decodesupport.h"
#include "codecs/quicktimeimage.h"

#include <array>

namespace codecs {
namespace {

using Palette = std::array<QRgb, 256>;

// The Mac's default 256-colour table: a 6x6x6 colour cube from white down (without its black),
// then ramps of red, green, blue and grey that skip the cube's levels, then black.
Palette macDefault8BitPalette() {
    Palette p{};
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6 && i < 215; ++b)
                p[size_t(i++)] = qRgb(255 - 51 * r, 255 - 51 * g, 255 - 51 * b);
    static constexpr int ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    for (int k = 0; k < 10; ++k) {
        p[size_t(215 + k)] = qRgb(ramp[k], 0, 0);
        p[size_t(225 + k)] = qRgb(0, ramp[k], 0);
        p[size_t(235 + k)] = qRgb(0, 0, ramp[k]);
        p[size_t(245 + k)] = qRgb(ramp[k], ramp[k], ramp[k]);
    }
    p[255] = qRgb(0, 0, 0);
    return p;
}

// Grey levels running from white (0) to black (the largest value), as Mac grey tables do.
Palette greyRamp(int bits) {
    Palette p{};
    const int top = (1 << bits) - 1;
    for (int i = 0; i <= top; ++i) {
        const int v = 255 - i * 255 / top;
        p[size_t(i)] = qRgb(v, v, v);
    }
    return p;
}

// The colour table stored after the description. Entries it does not list are black.
bool readColorTable(QByteArrayView record, int bits, Palette* palette) {
    ByteReader r(record);
    r.seek(86);
    r.skip(4); // seed
    const quint16 flags = r.u16be();
    const quint64 entries = quint64(r.u16be()) + 1;
    if (!r.ok() || !r.has(entries * 8))
        return false;
    palette->fill(qRgb(0, 0, 0));
    const quint32 limit = 1u << bits;
    for (quint64 i = 0; i < entries; ++i) {
        const quint16 value = r.u16be();
        const int red = r.u16be() >> 8;
        const int green = r.u16be() >> 8;
        const int blue = r.u16be() >> 8;
        // A device table lists its entries in order and leaves the value field unused.
        const quint64 index = (flags & 0x8000) ? i : value;
        if (index < limit)
            (*palette)[size_t(index)] = qRgb(red, green, blue);
    }
    return true;
}

} // namespace

QImage decodeQuickTimeRaw(const QuickTimeDescription& d, QByteArrayView data, QString* error) {
    const int depth = d.depth;
    const bool grey = depth == 34 || depth == 36 || depth == 40;
    const bool indexed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    if (!grey && !indexed && depth != 16 && depth != 24 && depth != 32)
        return decodeFailure(error, QStringLiteral("unsupported QuickTime pixel depth"));
    const int bits = grey ? depth - 32 : depth;
    const qint64 width = d.width;
    const qint64 height = d.height;
    if (!pictureSizeWithinCap(width, height))
        return decodeFailure(error, width == 0 || height == 0 ? QStringLiteral("broken QuickTime image size")
                                                              : QStringLiteral("picture too large"));

    const qint64 rowBytes = (width * bits + 7) / 8;
    qint64 stride = rowBytes + (rowBytes & 1);
    // Some writers pad rows further; the data size then tells the real row length.
    if (d.dataSize != 0 && d.dataSize % height == 0 && qint64(d.dataSize / height) >= stride)
        stride = d.dataSize / height;
    if (stride * (height - 1) + rowBytes > data.size())
        return decodeFailure(error, QStringLiteral("truncated QuickTime image data"));

    Palette palette{};
    if (grey) {
        palette = greyRamp(bits);
    } else if (indexed && d.clutId == 0) {
        if (!readColorTable(d.record, bits, &palette))
            return decodeFailure(error, QStringLiteral("QuickTime colour table runs past its description"));
    } else if (indexed) {
        palette = bits == 8 ? macDefault8BitPalette() : greyRamp(bits);
    }

    QImage image = newOpaqueImage(width, height, error);
    if (image.isNull())
        return {};
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const int w = int(width);
    for (int y = 0; y < int(height); ++y) {
        const uchar* src = bytes + y * stride;
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (bits) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = 0; x < w; ++x) {
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x] = palette[size_t((src[x / perByte] >> shift) & mask)];
            }
            break;
        }
        case 8:
            for (int x = 0; x < w; ++x)
                dst[x] = palette[src[x]];
            break;
        case 16:
            for (int x = 0; x < w; ++x) {
                const uint v = (uint(src[2 * x]) << 8) | src[2 * x + 1];
                const uint r = (v >> 10) & 31;
                const uint g = (v >> 5) & 31;
                const uint b = v & 31;
                dst[x] = 0xff000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
                         ((b << 3) | (b >> 2));
            }
            break;
        case 24:
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = 0xff000000u | (uint(src[0]) << 16) | (uint(src[1]) << 8) | src[2];
            break;
        default: // 32: alpha first, often left zero; dropped
            for (int x = 0; x < w; ++x, src += 4)
                dst[x] = 0xff000000u | (uint(src[1]) << 16) | (uint(src[2]) << 8) | src[3];
            break;
        }
    }
    return image;
}

} // namespace codecs
