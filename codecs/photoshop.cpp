// Photoshop (PSD and PSB) reader: the merged picture at the end of the file is decoded, its
// transparency (when the file has one) flattened over white; a file saved without a real merged
// picture is built from its visible layers instead. Extra channels are skipped.
#include "codecs/bytereader.h"
#include "codecs/decoders.h"
#include "codecs/decodesupport.h"
#include "codecs/photoshop_layers.h"
#include "codecs/photoshop_pixels.h"
#include "codecs/pict_packbits.h"

#include <array>
#include <optional>
#include <vector>

namespace codecs {
namespace {

using psd::colorPlaneCount;
using psd::Header;

enum Compression : quint16 { Raw = 0, PackBits = 1 };

// The content of the first image resource with this id; none when it is absent. Broken resource
// blocks end the search quietly: they carry nothing the picture needs.
std::optional<QByteArrayView> findResource(QByteArrayView resources, quint16 wanted) {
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
        if (id == wanted)
            return content;
        if ((size & 1) && !r.atEnd())
            r.skip(1);
    }
    return std::nullopt;
}

// The number of real palette entries (image resource 1046); 256 when it is absent or unusable.
int indexedColorCount(QByteArrayView resources) {
    const std::optional<QByteArrayView> content = findResource(resources, 1046);
    if (!content || content->size() < 2)
        return 256;
    const int count = (uchar((*content)[0]) << 8) | uchar((*content)[1]);
    return count >= 1 && count <= 256 ? count : 256;
}

quint32 rowCount(const uchar* table, qint64 index, int countSize) {
    const uchar* p = table + index * countSize;
    if (countSize == 2)
        return quint32((p[0] << 8) | p[1]);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Checks the header; returns an empty string when it describes a picture we can read.
QString checkHeader(const Header& h) {
    if (h.version != 1 && h.version != 2)
        return QStringLiteral("unsupported Photoshop version");
    const quint32 maxSide = h.version == 1 ? 30000 : 300000;
    if (h.channels < 1 || h.channels > 56 || h.width < 1 || h.height < 1 || h.width > maxSide ||
        h.height > maxSide)
        return QStringLiteral("broken Photoshop header");
    if (h.depth != 1 && h.depth != 8 && h.depth != 16 && h.depth != 32)
        return QStringLiteral("unsupported Photoshop bit depth");
    const int planes = colorPlaneCount(h);
    if (planes == 0)
        return QStringLiteral("unsupported Photoshop colour mode");
    if ((h.mode == psd::Bitmap) != (h.depth == 1) || (h.mode == psd::Indexed && h.depth != 8))
        return QStringLiteral("broken Photoshop header");
    if (h.channels < planes)
        return QStringLiteral("missing colour channels");
    if (!pictureSizeWithinCap(h.width, h.height))
        return QStringLiteral("picture too large");
    return {};
}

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
    if (h.mode == psd::Indexed && modeData.size() < 768)
        return decodeFailure(error, QStringLiteral("missing Photoshop palette"));
    if (compression != Raw && compression != PackBits)
        return decodeFailure(error, QStringLiteral("unsupported Photoshop compression"));

    const bool large = h.version == 2;
    const QByteArrayView palette = h.mode == psd::Indexed ? modeData : QByteArrayView();
    psd::RowComposer composer(h, palette, h.mode == psd::Indexed ? indexedColorCount(resources) : 0);
    const QByteArrayView info = psd::layerInfo(layers, large);
    const int colorPlanes = colorPlaneCount(h);

    // Photoshop's own files carry their version info; it says whether the merged picture is real,
    // and Photoshop writes a merged picture with transparency already matted against white.
    const std::optional<QByteArrayView> versionInfo = findResource(resources, 0x0421);
    const bool realMergedData = !versionInfo || versionInfo->size() < 5 || (*versionInfo)[4] != 0;
    if (!realMergedData && h.mode != psd::Bitmap && h.mode != psd::Indexed) {
        // Unreadable layers leave the merged picture, what there is of it, to show.
        if (QImage image = psd::composeLayers(info, h, composer); !image.isNull())
            return image;
    }

    // The first extra channel is the transparency when the layer count is stored negative. Bitmap
    // and multichannel pictures have none.
    const bool hasTransparency = h.mode != psd::Bitmap && h.mode != psd::Multichannel &&
                                 h.channels > colorPlanes && info.size() >= 2 &&
                                 qint16((uchar(info[0]) << 8) | uchar(info[1])) < 0;
    const bool transparent = hasTransparency && !versionInfo;
    const int planes = colorPlanes + (transparent ? 1 : 0);
    const qint64 height = h.height;
    const qint64 rowBytes = psd::rowBytesOf(h.width, h.depth);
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
    std::array<std::vector<uchar>, 5> unpacked;
    if (compression == PackBits) {
        for (int p = 0; p < planes; ++p)
            unpacked[p].resize(size_t(rowBytes));
    }

    std::array<const uchar*, 5> rows{};
    const int width = int(h.width);
    for (qint64 y = 0; y < height; ++y) {
        for (int p = 0; p < planes; ++p) {
            if (compression == Raw) {
                rows[p] = bytes + next[p];
                next[p] += rowBytes;
                continue;
            }
            const quint32 count = rowCount(table, p * height + y, countSize);
            if (!pict::unpackBits(bytes + next[p], count, unpacked[p].data(), rowBytes))
                return decodeFailure(error, QStringLiteral("broken Photoshop RLE data"));
            next[p] += count;
            rows[p] = unpacked[p].data();
        }
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        composer.colors({rows[0], rows[1], rows[2], rows[3]}, width, dst);
        if (!transparent)
            continue;
        const uchar* alpha = composer.samples8(rows[colorPlanes], width, 4);
        for (int x = 0; x < width; ++x) {
            if (alpha[x] != 255)
                dst[x] = overWhite(dst[x], alpha[x]);
        }
    }
    return image;
}

} // namespace codecs
