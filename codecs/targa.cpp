// Truevision Targa reader: colour-mapped, true-colour and grey pictures, raw or run-length encoded,
// in any of the four origins. The alpha of 32-bit colours (pixels or colour map entries) and of 16-bit
// grey is flattened over white; the one attribute bit of 16-bit colour is dropped.
#include "codecs/bytereader.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/flatten.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace codecs {
namespace {

enum ImageKind { ColorMapped = 1, TrueColor = 2, Grey = 3 };

struct Header {
    quint8 idLength = 0;
    quint8 mapType = 0;
    quint8 imageType = 0;
    quint16 mapFirst = 0;
    quint16 mapLength = 0;
    quint8 mapEntryBits = 0;
    quint16 width = 0;
    quint16 height = 0;
    quint8 pixelBits = 0;
    quint8 descriptor = 0;

    int kind() const { return imageType & 7; }
    bool runLength() const { return imageType & 8; }
    bool rightToLeft() const { return descriptor & 0x10; }
    bool topToBottom() const { return descriptor & 0x20; }
    int pixelBytes() const { return (pixelBits + 7) / 8; }
    // Bytes of one stored row: 1-bit grey packs eight pixels to a byte, rows padded to whole bytes.
    qint64 rowBytes() const {
        return pixelBits == 1 ? (qint64(width) + 7) / 8 : qint64(width) * pixelBytes();
    }
    // What a row holds for run-length packets: pixels, or the bytes of a 1-bit row.
    int rowUnits() const { return pixelBits == 1 ? int(rowBytes()) : width; }
};

QRgb rgb555(uint v) {
    const uint r = (v >> 10) & 31;
    const uint g = (v >> 5) & 31;
    const uint b = v & 31;
    return 0xff000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

// One stored colour (a map entry or a true-colour pixel) of 1 to 4 bytes, little-endian: opaque, or
// with the alpha of a 4-byte colour in the top byte when keepAlpha.
QRgb storedColor(const uchar* p, int bytes, bool keepAlpha) {
    switch (bytes) {
    case 1:
        return 0xff000000u | (uint(p[0]) * 0x010101u);
    case 2:
        return rgb555(uint(p[0]) | (uint(p[1]) << 8));
    default: {
        const uint alpha = keepAlpha && bytes == 4 ? p[3] : 0xffu;
        return (alpha << 24) | (uint(p[2]) << 16) | (uint(p[1]) << 8) | p[0];
    }
    }
}

// How the extension area of a 2.0 file says to take the alpha channel; -1 when the file has none.
enum Attributes { NoAlpha = 0, Undefined = 1, UndefinedRetained = 2, Straight = 3, Premultiplied = 4 };
int attributesType(QByteArrayView data) {
    constexpr qint64 kFooter = 26;
    constexpr qint64 kExtension = 495;
    const qint64 size = data.size();
    if (size < 18 + kFooter || data.last(18) != QByteArrayView("TRUEVISION-XFILE.\0", 18))
        return -1;
    ByteReader r(data);
    r.seek(quint64(size - kFooter));
    const quint32 offset = r.u32le();
    if (offset < 18 || offset > size - kFooter - kExtension)
        return -1;
    r.seek(offset);
    if (r.u16le() != kExtension)
        return -1;
    r.seek(offset + kExtension - 1);
    return r.u8();
}

// What the fourth byte of 32-bit colours, or the second of 16-bit grey, holds.
enum class Alpha { Ignored, Straight, Premultiplied };

Alpha alphaOf(const Header& h, QByteArrayView data) {
    // The second byte of 16-bit grey can only be alpha, whatever the descriptor's alpha bits say.
    const bool greyAndAlpha = h.kind() == Grey && h.pixelBits == 16;
    // Nor is the fourth byte of a 32-bit colour anything else. Writers leave the descriptor's alpha
    // bits at 0, and the extension area's "no alpha", over real alpha channels (icons, font sheets,
    // game textures); only "undefined data" says the byte is to be ignored.
    const bool colourAndAlpha =
        (h.kind() == TrueColor && h.pixelBits == 32) || (h.kind() == ColorMapped && h.mapEntryBits == 32);
    if (!greyAndAlpha && !colourAndAlpha)
        return Alpha::Ignored;
    switch (attributesType(data)) {
    case NoAlpha: // trusted for 16-bit grey only
        return colourAndAlpha ? Alpha::Straight : Alpha::Ignored;
    case Undefined:
    case UndefinedRetained:
        return Alpha::Ignored;
    case Premultiplied:
        return Alpha::Premultiplied;
    default:
        return Alpha::Straight;
    }
}

QString checkHeader(const Header& h) {
    if (h.mapType > 1)
        return QStringLiteral("not a Targa file");
    const int kind = h.kind();
    if (h.imageType == 0)
        return QStringLiteral("Targa file without a picture");
    if ((h.imageType & ~8) < ColorMapped || (h.imageType & ~8) > Grey)
        return QStringLiteral("unsupported Targa image type");
    const int bits = h.pixelBits;
    const bool bitsFit = kind == ColorMapped ? (bits == 8 || bits == 16)
                         : kind == TrueColor ? (bits == 15 || bits == 16 || bits == 24 || bits == 32)
                                             : (bits == 1 || bits == 8 || bits == 16); // 16: grey, alpha
    if (!bitsFit)
        return QStringLiteral("unsupported Targa pixel depth");
    if (h.mapType == 1) {
        const int e = h.mapEntryBits;
        if (e != 8 && e != 15 && e != 16 && e != 24 && e != 32)
            return QStringLiteral("unsupported Targa colour map");
        if (int(h.mapFirst) + h.mapLength > 65536)
            return QStringLiteral("broken Targa colour map");
    }
    if (kind == ColorMapped && (h.mapType != 1 || h.mapLength == 0))
        return QStringLiteral("Targa colour map missing");
    if (h.width == 0 || h.height == 0)
        return QStringLiteral("broken Targa header");
    if (!pictureSizeWithinCap(h.width, h.height))
        return QStringLiteral("picture too large");
    return {};
}

// Turns one row of stored pixels into colours, left to right in storage order: opaque, or with the
// stored alpha in the top byte when keepAlpha.
class RowConverter {
public:
    RowConverter(const Header& h, QByteArrayView map, bool keepAlpha)
        : kind_(h.kind()), bits_(h.pixelBits), keepAlpha_(keepAlpha) {
        if (kind_ != ColorMapped)
            return;
        // Indices outside the map show black.
        lut_.assign(bits_ == 8 ? 256 : 65536, 0xff000000u);
        const int entryBytes = (h.mapEntryBits + 7) / 8;
        const auto* p = reinterpret_cast<const uchar*>(map.data());
        const int last = std::min<int>(h.mapFirst + h.mapLength, int(lut_.size()));
        for (int i = h.mapFirst; i < last; ++i)
            lut_[size_t(i)] = storedColor(p + (i - h.mapFirst) * entryBytes, entryBytes, keepAlpha);
    }

    void convert(const uchar* src, int width, QRgb* dst) const {
        if (kind_ == ColorMapped) {
            if (bits_ == 8) {
                for (int x = 0; x < width; ++x)
                    dst[x] = lut_[src[x]];
            } else {
                for (int x = 0; x < width; ++x)
                    dst[x] = lut_[src[2 * x] | (src[2 * x + 1] << 8)];
            }
        } else if (kind_ == Grey && bits_ == 1) {
            for (int x = 0; x < width; ++x)
                dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xffffffffu : 0xff000000u;
        } else if (kind_ == Grey && bits_ == 16 && keepAlpha_) {
            for (int x = 0; x < width; ++x, src += 2)
                dst[x] = (uint(src[1]) << 24) | (uint(src[0]) * 0x010101u);
        } else if (kind_ == Grey) {
            const int step = bits_ / 8; // the second byte of 16-bit grey is alpha
            for (int x = 0; x < width; ++x)
                dst[x] = 0xff000000u | (uint(src[x * step]) * 0x010101u);
        } else if (bits_ <= 16) {
            for (int x = 0; x < width; ++x)
                dst[x] = rgb555(uint(src[2 * x]) | (uint(src[2 * x + 1]) << 8));
        } else if (keepAlpha_) {
            for (int x = 0; x < width; ++x, src += 4)
                dst[x] = (uint(src[3]) << 24) | (uint(src[2]) << 16) | (uint(src[1]) << 8) | src[0];
        } else {
            const int step = bits_ / 8;
            for (int x = 0; x < width; ++x, src += step)
                dst[x] = 0xff000000u | (uint(src[2]) << 16) | (uint(src[1]) << 8) | src[0];
        }
    }

private:
    int kind_;
    int bits_;
    bool keepAlpha_;
    std::vector<QRgb> lut_;
};

// Unpacks run-length packets row by row. Packets may run on from one row into the next, as older
// writers let them.
class RunLengthRows {
public:
    RunLengthRows(ByteReader& reader, int pixelBytes) : r_(reader), pixelBytes_(pixelBytes) {}

    // Fills one row of width pixels; false when the data ends first.
    bool next(uchar* out, int width) {
        int needed = width;
        while (needed > 0) {
            if (left_ == 0) {
                const quint8 packet = r_.u8();
                left_ = (packet & 0x7f) + 1;
                run_ = packet & 0x80;
                if (run_) {
                    const QByteArrayView value = r_.bytes(quint64(pixelBytes_));
                    if (r_.ok())
                        std::memcpy(value_, value.data(), size_t(pixelBytes_));
                }
                if (!r_.ok())
                    return false;
            }
            const int n = std::min(left_, needed);
            if (run_) {
                // Lay down one pixel, then keep doubling what is there.
                const size_t total = size_t(n) * pixelBytes_;
                std::memcpy(out, value_, size_t(pixelBytes_));
                for (size_t filled = size_t(pixelBytes_); filled < total; filled *= 2)
                    std::memcpy(out + filled, out, std::min(filled, total - filled));
            } else {
                const QByteArrayView raw = r_.bytes(quint64(n) * pixelBytes_);
                if (!r_.ok())
                    return false;
                std::memcpy(out, raw.data(), size_t(raw.size()));
            }
            out += n * pixelBytes_;
            left_ -= n;
            needed -= n;
        }
        return true;
    }

private:
    ByteReader& r_;
    int pixelBytes_;
    int left_ = 0;
    bool run_ = false;
    uchar value_[4] = {};
};

} // namespace

QImage readTarga(QByteArrayView data, QString* error) {
    ByteReader r(data);
    Header h;
    h.idLength = r.u8();
    h.mapType = r.u8();
    h.imageType = r.u8();
    h.mapFirst = r.u16le();
    h.mapLength = r.u16le();
    h.mapEntryBits = r.u8();
    r.skip(4); // screen origin
    h.width = r.u16le();
    h.height = r.u16le();
    h.pixelBits = r.u8();
    h.descriptor = r.u8();
    if (!r.ok())
        return decodeFailure(error, QStringLiteral("not a Targa file"));
    if (const QString problem = checkHeader(h); !problem.isEmpty())
        return decodeFailure(error, problem);

    r.skip(h.idLength);
    const QByteArrayView map =
        h.mapType == 1 ? r.bytes(quint64(h.mapLength) * ((h.mapEntryBits + 7) / 8)) : QByteArrayView();
    if (!r.ok())
        return decodeFailure(error, QStringLiteral("truncated Targa file"));

    const int width = h.width;
    const int height = h.height;
    const int pixelBytes = h.pixelBytes();
    const qint64 rowBytes = h.rowBytes();
    const qint64 units = qint64(h.rowUnits()) * height;
    // Raw data must be all there; packed data at least as long as the densest packing of that many
    // pixels, which bounds what a small file can make us allocate.
    const qint64 needed = h.runLength() ? (units + 127) / 128 * (1 + pixelBytes) : rowBytes * height;
    if (needed > r.remaining())
        return decodeFailure(error, QStringLiteral("truncated Targa file"));

    QImage image = newOpaqueImage(width, height, error);
    if (image.isNull())
        return {};
    const Alpha alpha = alphaOf(h, data);
    const RowConverter converter(h, map, alpha != Alpha::Ignored);
    const auto* bytes = reinterpret_cast<const uchar*>(data.data());
    const qint64 start = r.pos();
    std::vector<uchar> rowBuffer(h.runLength() ? size_t(rowBytes) : 0);
    RunLengthRows packets(r, pixelBytes);

    for (int row = 0; row < height; ++row) {
        const uchar* src = nullptr;
        if (h.runLength()) {
            if (!packets.next(rowBuffer.data(), h.rowUnits()))
                return decodeFailure(error, QStringLiteral("truncated Targa RLE data"));
            src = rowBuffer.data();
        } else {
            src = bytes + start + qint64(row) * rowBytes;
        }
        const int y = h.topToBottom() ? row : height - 1 - row;
        QRgb* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        converter.convert(src, width, dst);
        if (h.rightToLeft())
            std::reverse(dst, dst + width);
    }
    // A last packet running past the picture is cut at its end, as other readers do.
    if (alpha != Alpha::Ignored)
        flattenUsedAlphaOverWhite(image, alpha == Alpha::Premultiplied);
    return image;
}

} // namespace codecs
