#pragma once

// What the Photoshop reader's merged picture and layers share: the header and the turning of rows
// of planes into colours.
#include <QByteArrayView>
#include <QImage>

#include <array>
#include <vector>

namespace codecs::psd {

enum ColorMode : quint16 {
    Bitmap = 0,
    Grayscale = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9,
};

struct Header {
    quint16 version = 0;
    quint16 channels = 0;
    quint32 height = 0;
    quint32 width = 0;
    quint16 depth = 0;
    quint16 mode = 0;
};

// Colour planes that make up the picture; 0 for modes we do not read. Multichannel pictures show
// their first three channels as red, green and blue, or their first as grey when they have fewer.
int colorPlaneCount(const Header& h);

// Bytes of one row of one plane.
inline qint64 rowBytesOf(qint64 width, int depth) {
    return (width * depth + 7) / 8;
}

// The rows of a pixel's planes: the colour planes in their order.
using PlaneRows = std::array<const uchar*, 4>;

// Turns rows of planes, at the picture's depth, into opaque colours.
class RowComposer {
public:
    RowComposer(const Header& h, QByteArrayView palette, int paletteCount);

    void colors(const PlaneRows& rows, int width, QRgb* dst);
    // One plane's row as 8-bit samples (alpha takes no transfer curve).
    const uchar* samples8(const uchar* row, int width, int scratch);

private:
    const quint16* samples16(const uchar* row, int width, int scratch);

    quint16 mode_;
    int depth_;
    int planes_;
    std::array<std::vector<uchar>, 5> scratch8_;
    std::array<std::vector<quint16>, 3> scratch16_;
    std::array<QRgb, 256> lut_{};
};

} // namespace codecs::psd
