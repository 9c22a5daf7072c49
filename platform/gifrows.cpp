#include "platform/gifrows.h"

#include <QtEndian>

#include <array>

namespace platform {

namespace {

constexpr int kMaxCodes = 4096; // codes are at most 12 bits wide

// Walks the file's blocks; every read is checked against the end of the data.
class GifCursor {
public:
    explicit GifCursor(QByteArrayView data) : data_(data) {}
    bool has(qsizetype bytes) const { return data_.size() - at_ >= bytes; }
    int byte() { return has(1) ? quint8(data_[at_++]) : -1; }
    int word() {
        if (!has(2))
            return -1;
        at_ += 2;
        return qFromLittleEndian<quint16>(data_.data() + at_ - 2);
    }
    bool skip(qsizetype bytes) {
        if (!has(bytes))
            return false;
        at_ += bytes;
        return true;
    }
    // Skips sub-blocks up to and with the empty one that ends them.
    bool skipSubBlocks() {
        for (int size = byte(); size > 0; size = byte())
            if (!skip(size))
                return false;
        return has(0);
    }

private:
    QByteArrayView data_;
    qsizetype at_ = 0;
};

// Counts the pixels the LZW codes in the sub-blocks produce, up to wanted, decoding them the way
// Qt's reader does: a code past the table repeats the previous string plus its first pixel, as
// the one code that may follow the table does.
qint64 countDecodedPixels(GifCursor& cursor, int minimumCodeSize, qint64 wanted) {
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    std::array<qint32, kMaxCodes> lengths{};
    lengths.fill(1);
    int width = minimumCodeSize + 1, next = clear + 2, previous = -1;
    quint32 bits = 0;
    int count = 0;
    qint64 pixels = 0;
    for (int size = cursor.byte(); size > 0; size = cursor.byte()) {
        for (int i = 0; i < size; ++i) {
            const int byte = cursor.byte();
            if (byte < 0)
                return pixels;
            bits |= quint32(byte) << count;
            count += 8;
            while (count >= width) {
                const int code = int(bits & ((1u << width) - 1));
                bits >>= width;
                count -= width;
                if (code == clear) {
                    width = minimumCodeSize + 1, next = clear + 2, previous = -1;
                    continue;
                }
                if (code == end)
                    return pixels;
                if (previous < 0) {
                    pixels += 1;
                } else {
                    const qint32 length = code < next ? lengths[code] : lengths[previous] + 1;
                    pixels += length;
                    if (next < kMaxCodes) {
                        lengths[next++] = lengths[previous] + 1;
                        if (next == 1 << width && width < 12)
                            ++width;
                    }
                }
                previous = code < next ? code : next - 1;
                if (pixels >= wanted)
                    return pixels;
            }
        }
    }
    return pixels;
}

} // namespace

std::optional<GifFrame> gifFirstFrame(QByteArrayView data) {
    if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a"))
        return {};
    GifCursor cursor(data);
    cursor.skip(6 + 4); // signature, screen size
    const int screenFlags = cursor.byte();
    if (screenFlags < 0 || !cursor.skip(2) ||
        ((screenFlags & 0x80) && !cursor.skip(3 << ((screenFlags & 7) + 1))))
        return {};
    for (;;) {
        const int introducer = cursor.byte();
        if (introducer == 0x21) { // an extension: its label, then sub-blocks
            if (cursor.byte() < 0 || !cursor.skipSubBlocks())
                return {};
            continue;
        }
        if (introducer != 0x2c) // the trailer, or no GIF we understand
            return {};
        const int left = cursor.word(), top = cursor.word(), width = cursor.word(), height = cursor.word();
        const int flags = cursor.byte();
        if (flags < 0 || ((flags & 0x80) && !cursor.skip(3 << ((flags & 7) + 1))))
            return {};
        if (width <= 0 || height <= 0)
            return {};
        const QRect area(left, top, width, height);
        const RowOrder order = (flags & 0x40) ? RowOrder::Interlaced : RowOrder::TopDown;
        const int minimumCodeSize = cursor.byte();
        if (minimumCodeSize < 0) // cut off before its first code
            return GifFrame{area, 0, order};
        if (minimumCodeSize < 1 || minimumCodeSize > 11)
            return {};
        return GifFrame{area, countDecodedPixels(cursor, minimumCodeSize, qint64(width) * height), order};
    }
}

MissingPixels gifPixelsMissing(QByteArrayView data) {
    const std::optional<GifFrame> frame = gifFirstFrame(data);
    if (!frame)
        return {};
    return {frame->area, frame->present, frame->order};
}

} // namespace platform
