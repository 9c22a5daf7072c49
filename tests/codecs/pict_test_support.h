#pragma once

#include "codecs/pict_packbits.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <initializer_list>
#include <string>

namespace pict_test {

// Appends big-endian fields; enough to hand-build PICT files for the tests.
class Bytes {
public:
    Bytes& u8(int v) {
        data.append(char(v));
        return *this;
    }
    Bytes& u16(int v) { return u8(v >> 8).u8(v); }
    Bytes& u32(quint32 v) { return u16(int(v >> 16)).u16(int(v & 0xffff)); }
    Bytes& rect(int top, int left, int bottom, int right) {
        return u16(top).u16(left).u16(bottom).u16(right);
    }
    Bytes& raw(const QByteArray& bytes) {
        data.append(bytes);
        return *this;
    }
    Bytes& raw(std::initializer_list<int> bytes) {
        for (int b : bytes)
            u8(b);
        return *this;
    }
    Bytes& zeros(int n) {
        data.append(QByteArray(n, '\0'));
        return *this;
    }
    // Pads to an even length counted from `start` (version 2 opcodes are word aligned).
    Bytes& align(int start = 0) {
        if ((data.size() - start) & 1)
            u8(0);
        return *this;
    }
    QByteArray data;
};

inline QByteArray packRow(const QByteArray& row, int unitSize = 1) {
    if (unitSize == 1) {
        QByteArray out(int(codecs::pict::packBitsBound(row.size())), '\0');
        out.resize(int(codecs::pict::packBits(reinterpret_cast<const uchar*>(row.constData()), row.size(),
                                              reinterpret_cast<uchar*>(out.data()))));
        return out;
    }
    // 16-bit units: plain literal runs of up to 128 words.
    QByteArray out;
    for (int i = 0; i < row.size(); i += 256) {
        const int n = std::min<int>(256, int(row.size()) - i);
        out.append(char(n / 2 - 1));
        out.append(row.mid(i, n));
    }
    return out;
}

// Rows packed with a count byte (or word) in front of each.
inline QByteArray packedRows(const QList<QByteArray>& rows, int countSize, int unitSize = 1) {
    Bytes b;
    for (const QByteArray& row : rows) {
        const QByteArray packed = packRow(row, unitSize);
        if (countSize == 2)
            b.u16(int(packed.size()));
        else
            b.u8(int(packed.size()));
        b.raw(packed);
    }
    return b.data;
}

// A version 2 picture around the given opcodes: optional 512-byte header, picSize, frame,
// version, extended header at 72 dpi, then the opcodes and OpEndPic.
inline QByteArray version2(int top, int left, int bottom, int right, const QByteArray& opcodes,
                           bool fileHeader = true) {
    Bytes b;
    if (fileHeader)
        b.zeros(512);
    b.u16(0).rect(top, left, bottom, right).u16(0x0011).u16(0x02ff);
    b.u16(0x0c00).u16(0xfffe).u16(0).u32(72u << 16).u32(72u << 16).rect(top, left, bottom, right).u32(0);
    b.raw(opcodes).align().u16(0x00ff);
    return b.data;
}

// A fixed 46-byte PixMap description (rowBytes flag set) after rowBytes.
inline Bytes& pixMap(Bytes& b, int rowBytes, int top, int left, int bottom, int right, int packType,
                     int pixelSize, int cmpCount, int cmpSize) {
    b.u16(rowBytes | 0x8000).rect(top, left, bottom, right);
    b.u16(0).u16(packType).u32(0).u32(72u << 16).u32(72u << 16);
    b.u16(pixelSize > 8 ? 16 : 0).u16(pixelSize).u16(cmpCount).u16(cmpSize).u32(0).u32(0).u32(0);
    return b;
}

inline QImage filled(int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Deterministic pixels: `colors` == 0 gives noise over all colours, otherwise picks among that
// many colours (so palette writers keep them exact), in short runs so rows pack both ways.
QImage makeImage(int width, int height, int colors, quint32 seed);

// The first differing pixel as text, or an empty string when both are the same size and equal
// (alpha ignored).
std::string firstDifference(const QImage& actual, const QImage& expected);

// Runs an ImageMagick tool; false when it fails. Empty when the tool is not installed.
QString imageMagickTool(const QString& name);
bool runTool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

} // namespace pict_test
