#include "platform/bmprows.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

constexpr qsizetype kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12; // the oldest form: 16-bit sizes, never compressed
constexpr qsizetype kInfoHeaderBytes = 40;
// Compressions whose rows are stored whole, one after another.
constexpr quint32 kUncompressed = 0, kBitFields = 3, kAlphaBitFields = 6;
// Run-length compressions, of 8 and of 4 bits a pixel.
constexpr quint32 kRunLength8 = 1, kRunLength4 = 2;

template <class T> T at(QByteArrayView data, qsizetype offset) {
    return qFromLittleEndian<T>(data.data() + offset);
}

// How many pixels of a run-length picture, counted along its rows as stored, its codes reach before
// the data ends; the whole picture when they reach its end-of-bitmap code (or its last row). A code
// whose bytes are not all there reaches nothing: Qt's reader paints such a run all the same, with
// a colour it never read.
qint64 runLengthPixelsPresent(QByteArrayView data, qint64 at, qint64 width, qint64 height, int bits) {
    const qint64 all = width * height;
    qint64 x = 0, y = 0;
    const auto here = [&] { return std::min(y * width + std::min(x, width), all); };
    while (y < height) {
        if (data.size() - at < 2)
            return here();
        const int count = quint8(data[at]), value = quint8(data[at + 1]);
        if (count > 0) { // a run of one colour
            x += count;
            at += 2;
        } else if (value == 0) { // end of line
            x = 0, ++y;
            at += 2;
        } else if (value == 1) { // end of bitmap
            return all;
        } else if (value == 2) { // move right and up
            if (data.size() - at < 4)
                return here();
            x += quint8(data[at + 2]), y += quint8(data[at + 3]);
            at += 4;
        } else { // value pixels stored one by one, padded to two bytes
            const qint64 bytes = bits == 8 ? value : (value + 1) / 2;
            if (data.size() - at - 2 < bytes)
                return here();
            x += value;
            at += 2 + (bytes + 1) / 2 * 2;
        }
    }
    return all;
}

} // namespace

MissingPixels bmpRowsMissing(QByteArrayView data) {
    if (data.size() < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M')
        return {};
    const quint32 offset = at<quint32>(data, 10);
    const quint32 headerBytes = at<quint32>(data, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = kUncompressed;
    if (headerBytes == kCoreHeaderBytes && data.size() >= kFileHeaderBytes + kCoreHeaderBytes) {
        width = at<quint16>(data, 18);
        height = at<quint16>(data, 20);
        bits = at<quint16>(data, 24);
    } else if (headerBytes >= kInfoHeaderBytes && data.size() >= kFileHeaderBytes + kInfoHeaderBytes) {
        width = at<qint32>(data, 18);
        height = at<qint32>(data, 22);
        bits = at<quint16>(data, 28);
        compression = at<quint32>(data, 30);
        if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields &&
            compression != kRunLength8 && compression != kRunLength4)
            return {};
    } else {
        return {};
    }
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32 || height > (1 << 30))
        return {};
    const QRect area(0, 0, int(width), int(height));
    const RowOrder order = topDown ? RowOrder::TopDown : RowOrder::BottomUp;
    if (compression == kRunLength8 || compression == kRunLength4) {
        if (bits != (compression == kRunLength8 ? 8 : 4))
            return {};
        return {area, runLengthPixelsPresent(data, offset, width, height, bits), order};
    }
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 present = std::clamp<qint64>((qint64(data.size()) - offset) / rowBytes, 0, height);
    if (present == height)
        return {};
    return {area, present * width, order};
}

} // namespace platform
