/*
 * Turns rows of Photoshop colour planes into opaque 32-bit colours. colorPlaneCount fixes how many
 * planes each colour mode uses. A RowComposer is built once from the header, and for indexed
 * pictures it builds its palette table there. colors then converts each row according to the mode,
 * going through samples8 or samples16 for depths other than 8. Those helpers write into scratch
 * buffers picked by index and reused on every call, so a returned pointer stays valid only until
 * the next call with the same index.
 */
#include "codecs/photoshop_pixels.h"

#include "codecs/labcolour.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace codecs::psd {

int colorPlaneCount(const Header& h) {
    switch (h.mode) {
    case Bitmap:
    case Grayscale:
    case Indexed:
    case Duotone: // its ink curves are Photoshop's own; shown as the grey it is stored as
        return 1;
    case Rgb:
    case Lab:
        return 3;
    case Cmyk:
        return 4;
    case Multichannel:
        // A multichannel picture with one or two channels shows its first channel as grey.
        return h.channels >= 3 ? 3 : 1;
    default:
        return 0;
    }
}

namespace {

// A 32-bit sample: a big-endian float, 0 to 1, clamped (NaN reads as 0).
double floatSample(const uchar* p) {
    const quint32 bits = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    const float v = std::bit_cast<float>(bits);
    // A NaN fails the comparison and reads as 0, as do negative values.
    return v > 0 ? std::min(double(v), 1.0) : 0.0;
}

} // namespace

RowComposer::RowComposer(const Header& h, QByteArrayView palette, int paletteCount)
    : mode_(h.mode), depth_(h.depth), planes_(colorPlaneCount(h)) {
    // Only indexed pictures fill the table. Entries past paletteCount stay opaque black, so an
    // out-of-range index still gives a colour.
    if (mode_ == Indexed) {
        lut_.fill(0xff000000);
        const auto* p = reinterpret_cast<const uchar*>(palette.data());
        // The palette is three runs of 256 bytes: all reds, then all greens, then all blues.
        for (int i = 0; i < paletteCount; ++i)
            lut_[size_t(i)] = qRgb(p[i], p[256 + i], p[512 + i]);
    }
}

const uchar* RowComposer::samples8(const uchar* row, int width, int scratch) {
    if (depth_ == 8)
        return row;
    // Each buffer only grows, so repeated rows of the same width allocate nothing.
    std::vector<uchar>& out = scratch8_[size_t(scratch)];
    if (out.size() < size_t(width))
        out.resize(size_t(width));
    if (depth_ == 16) {
        for (int x = 0; x < width; ++x) {
            const uint v = (uint(row[2 * x]) << 8) | row[2 * x + 1];
            // Rounds to the nearest level. For example, 32768 becomes (32768*255+32767)/65535 =
            // 128.
            out[size_t(x)] = uchar((v * 255 + 32767) / 65535);
        }
    } else {
        for (int x = 0; x < width; ++x)
            out[size_t(x)] = uchar(std::lround(floatSample(row + 4 * x) * 255));
    }
    return out.data();
}

const quint16* RowComposer::samples16(const uchar* row, int width, int scratch) {
    std::vector<quint16>& out = scratch16_[size_t(scratch)];
    if (out.size() < size_t(width))
        out.resize(size_t(width));
    for (int x = 0; x < width; ++x) {
        if (depth_ == 8)
            out[size_t(x)] = quint16(row[x] * 257);
        else if (depth_ == 16)
            out[size_t(x)] = quint16((row[2 * x] << 8) | row[2 * x + 1]);
        else
            out[size_t(x)] = quint16(std::lround(floatSample(row + 4 * x) * 65535));
    }
    return out.data();
}

void RowComposer::colors(const PlaneRows& rows, int width, QRgb* dst) {
    const int w = width;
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
    case Cmyk: {
        // Stored inverted (255 = no ink): a plain multiply by black is the usual naive conversion.
        const uchar* c = samples8(rows[0], w, 0);
        const uchar* m = samples8(rows[1], w, 1);
        const uchar* y = samples8(rows[2], w, 2);
        const uchar* k = samples8(rows[3], w, 3);
        for (int x = 0; x < w; ++x) {
            const uint kx = k[x];
            // Each channel is scaled by k and rounded. For example, c=255 and k=128 give
            // (32640+127)/255 = 128.
            dst[x] = 0xff000000u | (((c[x] * kx + 127) / 255) << 16) | (((m[x] * kx + 127) / 255) << 8) |
                     ((y[x] * kx + 127) / 255);
        }
        break;
    }
    case Lab: {
        // At 16 bits a sample: darker colours would lose levels through 8.
        const quint16* l = samples16(rows[0], w, 0);
        const quint16* a = samples16(rows[1], w, 1);
        const quint16* b = samples16(rows[2], w, 2);
        for (int x = 0; x < w; ++x)
            dst[x] =
                labToRgb(l[x] * (100.0 / 65535), 255 * (a[x] / 65535.0 - 0.5), 255 * (b[x] / 65535.0 - 0.5));
        break;
    }
    default: {
        if (planes_ == 3) { // RGB, and multichannel shown as RGB
            const uchar* r = samples8(rows[0], w, 0);
            const uchar* g = samples8(rows[1], w, 1);
            const uchar* b = samples8(rows[2], w, 2);
            for (int x = 0; x < w; ++x)
                dst[x] = 0xff000000u | (uint(r[x]) << 16) | (uint(g[x]) << 8) | b[x];
            break;
        }
        const uchar* s = samples8(rows[0], w, 0); // grey, duotone, a single channel
        for (int x = 0; x < w; ++x)
            dst[x] = 0xff000000u | (uint(s[x]) * 0x010101u);
        break;
    }
    }
}

} // namespace codecs::psd
