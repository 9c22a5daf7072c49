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

template <class T> T at(QByteArrayView data, qsizetype offset) {
    return qFromLittleEndian<T>(data.data() + offset);
}

} // namespace

MissingPixels bmpRowsMissing(QByteArrayView data) {
    if (data.size() < kFileHeaderBytes + 4 || data[0] != 'B' || data[1] != 'M')
        return {};
    const quint32 offset = at<quint32>(data, 10);
    const quint32 headerBytes = at<quint32>(data, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    if (headerBytes == kCoreHeaderBytes && data.size() >= kFileHeaderBytes + kCoreHeaderBytes) {
        width = at<quint16>(data, 18);
        height = at<quint16>(data, 20);
        bits = at<quint16>(data, 24);
    } else if (headerBytes >= kInfoHeaderBytes && data.size() >= kFileHeaderBytes + kInfoHeaderBytes) {
        width = at<qint32>(data, 18);
        height = at<qint32>(data, 22);
        bits = at<quint16>(data, 28);
        const quint32 compression = at<quint32>(data, 30);
        if (compression != kUncompressed && compression != kBitFields && compression != kAlphaBitFields)
            return {};
    } else {
        return {};
    }
    const bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || bits <= 0 || bits > 32 || height > (1 << 30))
        return {};
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 present = std::clamp<qint64>((qint64(data.size()) - offset) / rowBytes, 0, height);
    if (present == height)
        return {};
    return {QRect(0, 0, int(width), int(height)), present * width,
            topDown ? RowOrder::TopDown : RowOrder::BottomUp};
}

} // namespace platform
