// BMP reader: the OS/2 1.x header (12 bytes), OS/2 2.x headers (16 to 64 bytes) and the Windows
// headers of 40, 52, 56, 108 and 124 bytes; 1, 2, 4 and 8 bits a pixel through a palette, 16, 24 and
// 32 bits direct, with or without bit masks; 4- and 8-bit run-length compression; rows stored
// bottom up or top down. Pixels the data never reaches (a file cut off part way, or pixels a
// run-length file skips) are white; alpha is flattened over white. Pictures compressed as JPEG or
// PNG inside the file are refused.
#include "codecs/bytereader.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/flatten.h"
#include "platform/imagebuffer.h"
#include "platform/parallelrows.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <vector>

namespace codecs {
namespace {

constexpr qint64 kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;  // OS/2 1.x: 16-bit sizes, three-byte palette entries
constexpr quint32 kInfoHeaderBytes = 40;  // Windows: masks, when any, follow the header
constexpr quint32 kLargestOs2Header = 64; // OS/2 2.x headers run from 16 to 64 bytes
constexpr quint32 kLargestInfoHeader = 124;

enum Compression : quint32 {
    Rgb = 0,
    RunLength8 = 1,
    RunLength4 = 2,
    BitFields = 3, // OS/2: Huffman 1D
    Jpeg = 4,      // OS/2: run-length 24
    Png = 5,
    AlphaBitFields = 6,
};

struct Header {
    quint32 headerBytes = 0;
    quint32 offset = 0; // where the pixels start
    qint64 width = 0;
    qint64 height = 0; // negative: rows stored top down
    int bits = 0;
    quint32 compression = Rgb;
    quint32 colorsUsed = 0;
    std::array<quint32, 4> masks{}; // red, green, blue, alpha
    bool os2 = false;
    bool hasMasks = false;
    qint64 paletteStart = 0;
    int paletteEntryBytes = 4;
};

bool isKnownHeaderSize(quint32 size) {
    return size == kCoreHeaderBytes || (size >= 16 && size <= kLargestOs2Header) ||
           size >= 108; // 108 and 124, and longer ones to come, begin the same way
}

bool isOs2Header(quint32 size) {
    return size != kCoreHeaderBytes && size >= 16 && size <= kLargestOs2Header && size != kInfoHeaderBytes &&
           size != 52 && size != 56;
}

QString readHeader(QByteArrayView data, Header* h) {
    ByteReader r(data);
    if (r.u8() != 'B' || r.u8() != 'M')
        return QStringLiteral("not a BMP file");
    r.skip(8); // file size, reserved
    h->offset = r.u32le();
    h->headerBytes = r.u32le();
    if (!r.ok() || !isKnownHeaderSize(h->headerBytes))
        return QStringLiteral("not a BMP file");
    if (h->headerBytes == kCoreHeaderBytes) {
        h->width = r.u16le();
        h->height = r.u16le();
        r.skip(2); // planes
        h->bits = r.u16le();
        h->paletteEntryBytes = 3;
        h->paletteStart = kFileHeaderBytes + kCoreHeaderBytes;
        return r.ok() ? QString() : QStringLiteral("truncated BMP header");
    }
    // The longer headers share their start; an OS/2 2.x header may stop after any field, and the
    // fields it leaves out are zero.
    const quint32 size = std::min(h->headerBytes, kLargestInfoHeader);
    const QByteArrayView stored = r.bytes(size - 4);
    if (!r.ok())
        return QStringLiteral("truncated BMP header");
    std::array<uchar, kLargestInfoHeader> fields{};
    std::memcpy(fields.data(), stored.data(), size_t(stored.size()));
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(fields.data() + at - 4); };
    h->width = qint32(u32(4));
    h->height = qint32(u32(8));
    h->bits = qFromLittleEndian<quint16>(fields.data() + 14 - 4);
    h->compression = u32(16);
    h->colorsUsed = u32(32);
    h->os2 = isOs2Header(h->headerBytes);
    h->paletteStart = kFileHeaderBytes + h->headerBytes;
    if (h->os2) {
        if (h->compression == BitFields || h->compression == Jpeg)
            return QStringLiteral("unsupported OS/2 BMP compression");
        return {};
    }
    if (h->compression == BitFields || h->compression == AlphaBitFields) {
        h->hasMasks = true;
        if (h->headerBytes >= 52) {
            for (int i = 0; i < 3; ++i)
                h->masks[size_t(i)] = u32(40 + 4 * i);
            if (h->headerBytes >= 56)
                h->masks[3] = u32(52);
        } else {
            // After a 40-byte header: three masks, or four with the alpha one.
            const int count = h->compression == AlphaBitFields ? 4 : 3;
            for (int i = 0; i < count; ++i)
                h->masks[size_t(i)] = r.u32le();
            if (!r.ok())
                return QStringLiteral("truncated BMP header");
            h->paletteStart += 4 * count;
        }
    }
    return {};
}

QString checkHeader(const Header& h) {
    if (h.width <= 0 || h.height == 0 || h.height == std::numeric_limits<qint32>::min())
        return QStringLiteral("broken BMP header");
    const int bits = h.bits;
    switch (h.compression) {
    case Rgb:
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return QStringLiteral("unsupported BMP pixel depth");
        break;
    case RunLength8:
    case RunLength4:
        if (bits != (h.compression == RunLength8 ? 8 : 4))
            return QStringLiteral("broken BMP header");
        break;
    case BitFields:
    case AlphaBitFields:
        if (bits != 16 && bits != 24 && bits != 32)
            return QStringLiteral("unsupported BMP pixel depth");
        break;
    case Jpeg:
    case Png:
        return QStringLiteral("BMP holding a JPEG or PNG picture is not supported");
    default:
        return QStringLiteral("unsupported BMP compression");
    }
    if (!pictureSizeWithinCap(h.width, std::abs(h.height)))
        return QStringLiteral("picture too large");
    return {};
}

// The palette: as many entries as the header asks for (all the depth allows when it says 0), no
// more than fit before the pixels. Indices past it show black.
std::vector<QRgb> readPalette(QByteArrayView data, const Header& h, qint64 pixelsAt) {
    if (h.bits > 8)
        return {};
    const qint64 full = qint64(1) << h.bits;
    qint64 count = h.colorsUsed > 0 && h.colorsUsed < full ? qint64(h.colorsUsed) : full;
    const qint64 room = std::min<qint64>(pixelsAt, data.size()) - h.paletteStart;
    count = std::clamp<qint64>(std::min(count, room / h.paletteEntryBytes), 0, full);
    std::vector<QRgb> palette(size_t(full), 0xff000000u);
    if (count == 0)
        return palette;
    const auto* p = reinterpret_cast<const uchar*>(data.data()) + h.paletteStart;
    for (qint64 i = 0; i < count; ++i, p += h.paletteEntryBytes)
        palette[size_t(i)] = qRgb(p[2], p[1], p[0]);
    return palette;
}

// Where the pixels start: where the file header says, unless that points into the headers or the
// palette, as some writers' files do; then right after the full palette.
qint64 pixelStart(const Header& h) {
    const qint64 paletteBytes =
        h.bits <= 8
            ? (h.colorsUsed > 0 && h.colorsUsed < (1u << h.bits) ? qint64(h.colorsUsed) : 1 << h.bits) *
                  h.paletteEntryBytes
            : 0;
    if (h.offset >= h.paletteStart)
        return h.offset;
    return h.paletteStart + paletteBytes;
}

// One colour channel picked out by a bit mask and scaled to 8 bits.
class Channel {
public:
    explicit Channel(quint32 mask) : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0) {
        const quint64 max = mask >> shift_;
        // value * 255 / max, rounded, in fixed point: value never exceeds max, so this fits.
        scale_ = max ? ((255ull << 32) + max / 2) / max : 0;
    }
    bool present() const { return mask_ != 0; }
    uint operator()(quint32 pixel) const {
        const quint64 value = (pixel & mask_) >> shift_;
        return uint(std::min<quint64>((value * scale_ + (1ull << 31)) >> 32, 255));
    }

private:
    quint32 mask_;
    int shift_;
    quint64 scale_ = 0;
};

// Turns stored rows into colours, with the alpha (when the file has one) in the top byte.
class RowDecoder {
public:
    RowDecoder(const Header& h, std::vector<QRgb> palette) : bits_(h.bits), palette_(std::move(palette)) {
        if (bits_ <= 8)
            return;
        std::array<quint32, 4> masks = h.masks;
        if (!h.hasMasks) {
            masks = bits_ == 16 ? std::array<quint32, 4>{0x7c00, 0x3e0, 0x1f, 0}
                                : std::array<quint32, 4>{0xff0000, 0xff00, 0xff, 0};
        }
        alpha_ = masks[3] != 0;
        plain_ = bits_ >= 24 && masks[0] == 0xff0000 && masks[1] == 0xff00 && masks[2] == 0xff &&
                 (masks[3] == 0 || masks[3] == 0xff000000u);
        channels_ = {Channel(masks[0]), Channel(masks[1]), Channel(masks[2]), Channel(masks[3])};
        if (bits_ == 16) {
            lut_.resize(65536);
            for (quint32 p = 0; p < 65536; ++p)
                lut_[p] = general(p);
        }
    }

    bool hasAlpha() const { return alpha_; }
    // The colour of a palette index (of a picture of 8 bits or fewer).
    QRgb indexed(uchar index) const { return palette_[std::min<size_t>(index, palette_.size() - 1)]; }

    void decode(const uchar* src, int width, QRgb* dst) const {
        switch (bits_) {
        case 1:
        case 2:
        case 4: {
            const int perByte = 8 / bits_, mask = (1 << bits_) - 1;
            for (int x = 0; x < width; ++x) {
                const int shift = 8 - bits_ * (x % perByte + 1);
                dst[x] = palette_[size_t((src[x / perByte] >> shift) & mask)];
            }
            break;
        }
        case 8:
            for (int x = 0; x < width; ++x)
                dst[x] = palette_[src[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x)
                dst[x] = lut_[src[2 * x] | (src[2 * x + 1] << 8)];
            break;
        case 24:
            if (plain_) {
                for (int x = 0; x < width; ++x, src += 3)
                    dst[x] = 0xff000000u | (uint(src[2]) << 16) | (uint(src[1]) << 8) | src[0];
            } else {
                for (int x = 0; x < width; ++x, src += 3)
                    dst[x] = general(uint(src[0]) | (uint(src[1]) << 8) | (uint(src[2]) << 16));
            }
            break;
        default:
            if (plain_) {
                std::memcpy(dst, src, size_t(width) * 4);
                if (!alpha_)
                    for (int x = 0; x < width; ++x)
                        dst[x] |= 0xff000000u;
            } else {
                for (int x = 0; x < width; ++x)
                    dst[x] = general(qFromLittleEndian<quint32>(src + 4 * x));
            }
            break;
        }
    }

private:
    QRgb general(quint32 p) const {
        const auto& [red, green, blue, alpha] = channels_;
        return (alpha_ ? alpha(p) << 24 : 0xff000000u) | (red(p) << 16) | (green(p) << 8) | blue(p);
    }

    int bits_;
    std::vector<QRgb> palette_;
    std::vector<QRgb> lut_;
    bool alpha_ = false;
    bool plain_ = false;
    std::array<Channel, 4> channels_{Channel(0), Channel(0), Channel(0), Channel(0)};
};

// The row of the picture that the index-th stored row is.
int pictureRow(const Header& h, qint64 index) {
    return h.height < 0 ? int(index) : int(h.height - 1 - index);
}

// Uncompressed rows; those the data does not reach stay white, and so do the pixels of a row cut
// part way. False when not one pixel is there.
bool decodeRows(QByteArrayView data, qint64 at, const Header& h, const RowDecoder& decoder, QImage& image) {
    const int width = int(h.width);
    const qint64 height = std::abs(h.height);
    const qint64 rowBytes = (h.width * h.bits + 31) / 32 * 4;
    const qint64 available = std::max<qint64>(data.size() - at, 0);
    const qint64 wholeRows = std::min(height, available / rowBytes);
    const auto* bytes = reinterpret_cast<const uchar*>(data.data()) + at;
    platform::forRowRanges(int(wholeRows), wholeRows * width, [&](int first, int end) {
        for (int row = first; row < end; ++row)
            decoder.decode(bytes + qint64(row) * rowBytes, width,
                           reinterpret_cast<QRgb*>(image.scanLine(pictureRow(h, row))));
    });
    const qint64 rest = available - wholeRows * rowBytes;
    const int partPixels = int(std::min<qint64>(rest * 8 / h.bits, width));
    if (wholeRows < height && partPixels > 0) {
        std::vector<uchar> row(size_t(rowBytes), 0);
        std::memcpy(row.data(), bytes + wholeRows * rowBytes, size_t(rest));
        decoder.decode(row.data(), partPixels,
                       reinterpret_cast<QRgb*>(image.scanLine(pictureRow(h, wholeRows))));
    }
    return wholeRows > 0 || partPixels > 0;
}

// Run-length rows: pixels that a code skips (a move, a row or picture ended early) or that the data
// never reaches stay white; runs past the end of a row are cut there. False when not one pixel is
// there.
bool decodeRunLength(QByteArrayView data, qint64 at, const Header& h, const RowDecoder& decoder,
                     QImage& image) {
    ByteReader r(data);
    if (!r.seek(quint64(at)))
        return false;
    const qint64 width = h.width, height = std::abs(h.height);
    const bool four = h.compression == RunLength4;
    qint64 x = 0, y = 0;
    bool any = false;
    std::vector<uchar> indices(static_cast<size_t>(width));
    // Colours the indices of [from, to) of the current row.
    const auto put = [&](qint64 from, qint64 to) {
        if (to <= from || y >= height)
            return;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(pictureRow(h, y)));
        for (qint64 i = from; i < to; ++i)
            line[i] = decoder.indexed(indices[size_t(i)]);
        any = true;
    };
    while (y < height && r.has(2)) {
        const int count = r.u8(), value = r.u8();
        if (count > 0) { // a run: one index, or two taking turns
            const qint64 end = std::min(width, x + count);
            for (qint64 i = x; i < end; ++i)
                indices[size_t(i)] = uchar(four ? ((i - x) % 2 ? value & 15 : value >> 4) : value);
            put(x, end);
            x += count;
        } else if (value == 0) { // end of row
            x = 0, ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (!r.has(2))
                break;
            x += r.u8();
            y += r.u8();
        } else { // value indices stored one by one, padded to two bytes
            const qint64 bytes = four ? (value + 1) / 2 : value;
            const QByteArrayView stored = r.bytes(quint64(bytes));
            if (!r.ok()) // cut off inside: keep none of it
                break;
            const auto* p = reinterpret_cast<const uchar*>(stored.data());
            const qint64 end = std::min(width, x + value);
            for (qint64 i = x; i < end; ++i) {
                const qint64 k = i - x;
                indices[size_t(i)] = four ? uchar(k % 2 ? p[k / 2] & 15 : p[k / 2] >> 4) : p[k];
            }
            put(x, end);
            x += value;
            if (bytes % 2)
                r.skip(1);
        }
    }
    return any;
}

} // namespace

bool hasBmpSignature(QByteArrayView data) {
    return data.size() >= kFileHeaderBytes + 4 && data[0] == 'B' && data[1] == 'M' &&
           isKnownHeaderSize(qFromLittleEndian<quint32>(data.data() + kFileHeaderBytes));
}

QImage readBmp(QByteArrayView data, QString* error) {
    Header h;
    if (QString problem = readHeader(data, &h); !problem.isEmpty())
        return decodeFailure(error, problem);
    if (QString problem = checkHeader(h); !problem.isEmpty())
        return decodeFailure(error, problem);
    const qint64 at = pixelStart(h);
    if (at >= data.size())
        return decodeFailure(error, QStringLiteral("truncated BMP file: no pixels"));
    const RowDecoder decoder(h, readPalette(data, h, at));
    const bool runLength = h.compression == RunLength8 || h.compression == RunLength4;
    const qint64 height = std::abs(h.height);
    const qint64 rowBytes = (h.width * h.bits + 31) / 32 * 4;
    QImage image;
    if (!runLength && data.size() - at >= rowBytes * height) {
        // Every pixel is there: no need to make the picture white first.
        if (!pictureSizeWithinCap(h.width, height))
            return decodeFailure(error, QStringLiteral("picture too large"));
        image = platform::newImageBuffer(int(h.width), int(height), QImage::Format_RGB32);
        if (image.isNull())
            return decodeFailure(error, QStringLiteral("not enough memory for the picture"));
    } else {
        image = newOpaqueImage(h.width, height, error);
        if (image.isNull())
            return {};
    }
    const bool any =
        runLength ? decodeRunLength(data, at, h, decoder, image) : decodeRows(data, at, h, decoder, image);
    if (!any)
        return decodeFailure(error, QStringLiteral("truncated BMP file: no pixels"));
    if (decoder.hasAlpha())
        flattenUsedAlphaOverWhite(image, false);
    return image;
}

} // namespace codecs
