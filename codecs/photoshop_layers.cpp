/*
 * Builds a Photoshop picture from its layers. layerInfo finds the layer records, either in the
 * layer section itself or in an Lr16 or Lr32 tagged block. composeLayers has readLayers parse the
 * records and slice out their channel data. drawLayer then paints each visible layer onto a
 * premultiplied 16-bit canvas, decoding channels row by row with ChannelRows and converting colour
 * with the shared RowComposer. Any damaged layer makes the whole result a null image.
 */
#include "codecs/photoshop_layers.h"

#include "codecs/bytereader.h"
#include "codecs/decodesupport.h"
#include "codecs/pict_packbits.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace codecs::psd {
namespace {

// Tagged blocks whose length field is 64-bit in a large document.
bool hasLongLength(QByteArrayView key) {
    // Any key not listed keeps a 32-bit length, even in a large document.
    static constexpr const char* kKeys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                            "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD"};
    for (const char* k : kKeys) {
        if (key == QByteArrayView(k, 4))
            return true;
    }
    return false;
}

// Values of the two-byte field that starts each channel's data.
enum Compression : quint16 { Raw = 0, PackBits = 1, Zip = 2, ZipPredicted = 3 };

// One channel of one layer, read row after row.
class ChannelRows {
public:
    ChannelRows(QByteArrayView data, qint64 width, qint64 height, int depth, bool large)
        : data_(data), width_(width), height_(height), depth_(depth), large_(large),
          rowBytes_(rowBytesOf(width, depth)) {}
    // inflateEnd runs only after inflateInit has succeeded in open.
    ~ChannelRows() {
        if (zipOpen_)
            inflateEnd(&zip_);
    }
    ChannelRows(const ChannelRows&) = delete;
    ChannelRows& operator=(const ChannelRows&) = delete;

    // Checks what the rows need before any is read.
    bool open() {
        ByteReader r(data_);
        compression_ = r.u16be();
        if (!r.ok())
            return false;
        // Row data starts after the compression field. open must succeed before next is called,
        // because next itself checks no bounds for raw or PackBits data.
        pos_ = 2;
        row_.assign(size_t(rowBytes_), 0);
        switch (compression_) {
        case Raw:
            return rowBytes_ * height_ <= data_.size() - pos_;
        case PackBits: {
            const int countSize = large_ ? 4 : 2;
            // The counts table holds one big-endian count per row: two bytes each, or four in a
            // large document.
            if (height_ * countSize > data_.size() - pos_)
                return false;
            countsAt_ = pos_;
            pos_ += height_ * countSize;
            // A row needs at least two bytes per 128 it unpacks to; holding every count to that bounds
            // the work a small file can ask for.
            const qint64 minimumCount = 2 * ((rowBytes_ + 127) / 128);
            // For 300-byte rows the minimum is 2 * 3 = 6 bytes a row, and all the counts together
            // must fit in the data after the table.
            qint64 total = 0;
            for (qint64 y = 0; y < height_; ++y) {
                const qint64 count = rowCount(y);
                if (count < minimumCount)
                    return false;
                total += count;
            }
            return total <= data_.size() - pos_;
        }
        case Zip:
        case ZipPredicted:
            if (depth_ != 8 && depth_ != 16 && depth_ != 32)
                return false;
            std::memset(&zip_, 0, sizeof zip_);
            if (inflateInit(&zip_) != Z_OK)
                return false;
            zipOpen_ = true;
            zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data_.data() + pos_));
            zip_.avail_in = uInt(std::min<qint64>(data_.size() - pos_, 0x7fffffff));
            return true;
        default:
            return false;
        }
    }

    // The next row, or nullptr when the data does not hold it.
    const uchar* next() {
        const auto* bytes = reinterpret_cast<const uchar*>(data_.data());
        switch (compression_) {
        case Raw: {
            // Raw rows are handed out in place from the data. The other cases return row_, which
            // the next call overwrites.
            const uchar* row = bytes + pos_;
            pos_ += rowBytes_;
            return row;
        }
        case PackBits: {
            // y_ selects this row's count, so rows must be taken strictly in order, and no more
            // than height_ of them.
            const qint64 count = rowCount(y_++);
            if (!pict::unpackBits(bytes + pos_, count, row_.data(), rowBytes_))
                return nullptr;
            pos_ += count;
            return row_.data();
        }
        default: {
            // Inflates straight into row_ until it is full. A stream that ends short of a full
            // row, or any other zlib status, gives nullptr.
            zip_.next_out = row_.data();
            zip_.avail_out = uInt(rowBytes_);
            while (zip_.avail_out > 0) {
                const int status = inflate(&zip_, Z_NO_FLUSH);
                if (status == Z_STREAM_END && zip_.avail_out > 0)
                    return nullptr;
                if (status != Z_OK && status != Z_STREAM_END)
                    return nullptr;
            }
            if (compression_ == ZipPredicted)
                undoPrediction();
            return row_.data();
        }
        }
    }

private:
    qint64 rowCount(qint64 y) const {
        const auto* p = reinterpret_cast<const uchar*>(data_.data()) + countsAt_ + y * (large_ ? 4 : 2);
        if (!large_)
            return (p[0] << 8) | p[1];
        return (qint64(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }

    // Each sample was stored as its difference from the one before it in the row; 32-bit rows hold
    // their samples' bytes in four planes (all first bytes, then all second bytes, ...), differenced
    // byte by byte.
    void undoPrediction() {
        uchar* row = row_.data();
        if (depth_ == 16) {
            // 16-bit samples are summed as big-endian pairs, wrapping mod 65536: 0x0100 followed
            // by a difference of 0x0005 becomes 0x0105.
            for (qint64 x = 1; x < width_; ++x) {
                const uint v = ((uint(row[2 * x - 2]) << 8) | row[2 * x - 1]) +
                               ((uint(row[2 * x]) << 8) | row[2 * x + 1]);
                row[2 * x] = uchar(v >> 8);
                row[2 * x + 1] = uchar(v);
            }
            return;
        }
        for (qint64 i = 1; i < rowBytes_; ++i)
            row[i] = uchar(row[i] + row[i - 1]);
        if (depth_ != 32)
            return;
        // Then the planes are interleaved. With width_ 2, the bytes A0 A1 B0 B1 C0 C1 D0 D1 become
        // A0 B0 C0 D0 A1 B1 C1 D1.
        planar_.assign(row, row + rowBytes_);
        for (qint64 x = 0; x < width_; ++x)
            for (int b = 0; b < 4; ++b)
                row[4 * x + b] = planar_[size_t(b * width_ + x)];
    }

    QByteArrayView data_;
    qint64 width_;
    qint64 height_;
    int depth_;
    bool large_;
    qint64 rowBytes_;
    quint16 compression_ = Raw;
    // pos_ is the offset of the next unread byte; countsAt_ is where the PackBits counts table
    // begins.
    qint64 pos_ = 0;
    qint64 countsAt_ = 0;
    qint64 y_ = 0;
    std::vector<uchar> row_;
    std::vector<uchar> planar_;
    z_stream zip_{};
    bool zipOpen_ = false;
};

// Ids from 0 up to the colour plane count name colour planes, and -1 names the transparency;
// drawing ignores other ids. data is filled in only after every record has been read.
struct Channel {
    qint16 id = 0;
    quint64 length = 0;
    QByteArrayView data;
};

// Edges in canvas coordinates, with right and bottom exclusive; a layer may reach outside the
// canvas.
struct Layer {
    qint32 top = 0;
    qint32 left = 0;
    qint32 bottom = 0;
    qint32 right = 0;
    quint8 opacity = 255;
    bool hidden = false;
    std::vector<Channel> channels;
};

// The layer count is stored signed, with the sign marking transparency, so its magnitude is used.
// All records come first, then each channel's data in record order. Fails on a zero count, more
// than 56 channels, a bad signature or truncation.
bool readLayers(QByteArrayView info, bool large, std::vector<Layer>& layers) {
    ByteReader r(info);
    const int count = std::abs(int(r.s16be()));
    if (!r.ok() || count == 0)
        return false;
    for (int i = 0; i < count; ++i) {
        Layer layer;
        layer.top = qint32(r.u32be());
        layer.left = qint32(r.u32be());
        layer.bottom = qint32(r.u32be());
        layer.right = qint32(r.u32be());
        const int channels = r.u16be();
        if (channels > 56)
            return false;
        for (int c = 0; c < channels; ++c) {
            Channel channel;
            channel.id = r.s16be();
            channel.length = large ? r.u64be() : r.u32be();
            layer.channels.push_back(channel);
        }
        const QByteArrayView signature = r.bytes(4);
        r.skip(4); // blending mode: every mode draws as normal
        layer.opacity = r.u8();
        r.skip(1); // clipping
        layer.hidden = (r.u8() & 0x02) != 0;
        r.skip(1);
        r.skip(r.u32be()); // mask, blending ranges, name, tagged blocks
        if (!r.ok() || (signature != QByteArrayView("8BIM") && signature != QByteArrayView("8B64")))
            return false;
        layers.push_back(std::move(layer));
    }
    for (Layer& layer : layers) {
        for (Channel& channel : layer.channels) {
            channel.data = r.bytes(channel.length);
            if (!r.ok())
                return false;
        }
    }
    return true;
}

// The canvas being built: colour premultiplied by alpha, 16 bits a component.
struct Pixel {
    quint16 red = 0;
    quint16 green = 0;
    quint16 blue = 0;
    quint16 alpha = 0;
};

// Draws one layer over the canvas; false when its data is damaged.
bool drawLayer(const Layer& layer, const Header& h, bool large, RowComposer& composer,
               std::vector<Pixel>& canvas) {
    const qint64 width = qint64(layer.right) - layer.left;
    const qint64 height = qint64(layer.bottom) - layer.top;
    if (width <= 0 || height <= 0 || layer.hidden || layer.opacity == 0)
        return true; // nothing to draw: an empty layer, a group's boundary, a hidden layer
    if (!pictureSizeWithinCap(width, height))
        return false;
    const int planes = colorPlaneCount(h);
    // When ids repeat, the last channel wins.
    const Channel* colorChannel[4] = {};
    const Channel* alphaChannel = nullptr;
    for (const Channel& channel : layer.channels) {
        if (channel.id >= 0 && channel.id < planes)
            colorChannel[channel.id] = &channel;
        else if (channel.id == -1)
            alphaChannel = &channel;
    }
    // unique_ptr keeps each ChannelRows in place as the vector grows, so the raw pointers below
    // stay valid until return.
    std::vector<std::unique_ptr<ChannelRows>> readers;
    const auto reader = [&](const Channel* channel) -> ChannelRows* {
        if (!channel)
            return nullptr;
        readers.push_back(std::make_unique<ChannelRows>(channel->data, width, height, h.depth, large));
        return readers.back()->open() ? readers.back().get() : nullptr;
    };
    ChannelRows* colorRows[4] = {};
    for (int p = 0; p < planes; ++p) {
        colorRows[p] = reader(colorChannel[p]);
        if (colorChannel[p] && !colorRows[p])
            return false;
    }
    ChannelRows* alphaRows = reader(alphaChannel);
    if (alphaChannel && !alphaRows)
        return false;

    // A colour the layer lacks reads as zero.
    const std::vector<uchar> zeros(size_t(rowBytesOf(width, h.depth)), 0);
    std::vector<QRgb> colors(static_cast<size_t>(width));
    // Only columns that land on the canvas are drawn. With left -10, width 50 and a canvas 30
    // wide, x runs from 10 to 39, which are canvas columns 0 to 29.
    const qint64 x0 = std::max<qint64>(0, -qint64(layer.left));
    const qint64 x1 = std::min<qint64>(width, qint64(h.width) - layer.left);
    const uint opacity = layer.opacity;
    for (qint64 y = 0; y < height; ++y) {
        const qint64 canvasY = layer.top + y;
        // Rows above the canvas are still read, because each channel stream only moves forward.
        if (canvasY >= qint64(h.height))
            break;
        PlaneRows rows{};
        for (int p = 0; p < planes; ++p) {
            rows[size_t(p)] = colorRows[p] ? colorRows[p]->next() : zeros.data();
            if (!rows[size_t(p)])
                return false;
        }
        const uchar* alpha = alphaRows ? alphaRows->next() : nullptr;
        if (alphaRows && !alpha)
            return false;
        if (canvasY < 0 || x1 <= x0)
            continue;
        composer.colors(rows, int(width), colors.data());
        const uchar* alpha8 = alpha ? composer.samples8(alpha, int(width), 4) : nullptr;
        // line[x] is canvas column left + x.
        Pixel* line = canvas.data() + canvasY * qint64(h.width) + layer.left;
        for (qint64 x = x0; x < x1; ++x) {
            // Alpha times opacity, 0 to 65535.
            const uint a8 = alpha8 ? alpha8[x] : 255;
            // Rounds the product from 0–65025 up to the 0–65535 range. Alpha 255 at opacity 128
            // gives 32896, which is 128 * 257. The largest numerator, 255 * 255 * 65535 + 32512,
            // still fits in a uint.
            const uint a = (a8 * opacity * 65535 + 32512) / 65025;
            if (a == 0)
                continue;
            const QRgb c = colors[size_t(x)];
            Pixel& d = line[x];
            const uint rest = 65535 - a;
            // Premultiplied source-over: the colour, widened by * 257, is weighted by a and the
            // canvas below by 65535 - a. The two weights add up to 65535, so each sum stays within
            // 65535 * 65535.
            d.red = quint16((qRed(c) * 257 * a + d.red * rest + 32767) / 65535);
            d.green = quint16((qGreen(c) * 257 * a + d.green * rest + 32767) / 65535);
            d.blue = quint16((qBlue(c) * 257 * a + d.blue * rest + 32767) / 65535);
            d.alpha = quint16(a + (d.alpha * rest + 32767) / 65535);
        }
    }
    return true;
}

} // namespace

// Returns the records starting with the layer count, or an empty view. A length of two or more is
// used directly, clipped to the bytes present. A shorter one moves the search past the global mask
// to an Lr16 or Lr32 tagged block.
QByteArrayView layerInfo(QByteArrayView layers, bool large) {
    ByteReader r(layers);
    const quint64 infoLength = large ? r.u64be() : r.u32be();
    if (!r.ok())
        return {};
    if (infoLength >= 2)
        return r.has(infoLength) ? r.bytes(infoLength) : r.bytes(quint64(r.remaining()));
    r.skip(infoLength);
    r.skip(r.u32be()); // global layer mask info
    while (r.ok() && r.remaining() >= 12) {
        const QByteArrayView signature = r.bytes(4);
        if (signature != QByteArrayView("8BIM") && signature != QByteArrayView("8B64"))
            return {};
        const QByteArrayView key = r.bytes(4);
        const quint64 length = large && hasLongLength(key) ? r.u64be() : r.u32be();
        const QByteArrayView content = r.bytes(length);
        if (!r.ok())
            return {};
        if ((key == QByteArrayView("Lr16") || key == QByteArrayView("Lr32")) && content.size() >= 2)
            return content;
        // Blocks are padded to even or to four bytes, depending on the writer.
        for (int pad = 0; pad < 3 && r.remaining() >= 4 && r.data()[r.pos()] == 0; ++pad)
            r.skip(1);
    }
    return {};
}

// A null result is what readPhotoshop takes as having no layers to show. Layers are drawn in the
// order stored, each over everything drawn before it.
QImage composeLayers(QByteArrayView info, const Header& h, RowComposer& composer) {
    const bool large = h.version == 2;
    std::vector<Layer> layers;
    if (!readLayers(info, large, layers))
        return {};
    QImage image = newOpaqueImage(h.width, h.height, nullptr);
    if (image.isNull())
        return {};
    std::vector<Pixel> canvas;
    // A failed allocation of the 8-bytes-a-pixel canvas gives a null image instead of an
    // exception.
    try {
        canvas.resize(size_t(h.width) * h.height);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (const Layer& layer : layers) {
        if (!drawLayer(layer, h, large, composer, canvas))
            return {};
    }
    // Over white: the white that shows through is added.
    for (quint32 y = 0; y < h.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        const Pixel* src = canvas.data() + size_t(y) * h.width;
        for (quint32 x = 0; x < h.width; ++x) {
            const Pixel& p = src[x];
            // Because the canvas is premultiplied, adding the uncovered share of white completes
            // the composite over white. An untouched pixel (alpha 0) comes out as 255 in every
            // channel.
            const uint white = 65535u - p.alpha;
            line[x] = qRgb(int(std::min((p.red + white + 128) / 257, 255u)),
                           int(std::min((p.green + white + 128) / 257, 255u)),
                           int(std::min((p.blue + white + 128) / 257, 255u)));
        }
    }
    return image;
}

} // namespace codecs::psd
