#include "codecs/pict.h"

#include "codecs/pict_packbits.h"
#include "platform/imagebuffer.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace codecs {

namespace {

using pict::packBits;
using pict::packBitsBound;

// QuickDraw keeps a row's length in 14 bits: 4095 pixels of 4 bytes is the widest bitmap, so
// wider pictures are stored as side-by-side strips.
constexpr int kMaxStripWidth = 4095;
constexpr int kMaxCoordinate = 32767;
constexpr quint32 k72Dpi = 72u << 16;

class Output {
public:
    explicit Output(qsizetype capacity) : bytes_(capacity, Qt::Uninitialized) {
        begin_ = reinterpret_cast<uchar*>(bytes_.data());
        out_ = begin_;
        // A picture's worth of fresh memory: faulting it in 4 KB pages would cost more than
        // packing the pixels.
        platform::preferHugePages(begin_, size_t(capacity));
    }
    void u8(int v) { *out_++ = uchar(v); }
    void u16(int v) {
        out_[0] = uchar(v >> 8);
        out_[1] = uchar(v);
        out_ += 2;
    }
    void u32(quint32 v) {
        u16(int(v >> 16));
        u16(int(v & 0xffff));
    }
    void rect(int top, int left, int bottom, int right) {
        u16(top);
        u16(left);
        u16(bottom);
        u16(right);
    }
    void zeros(qsizetype n) {
        std::fill(out_, out_ + n, uchar(0));
        out_ += n;
    }
    uchar* at() { return out_; }
    void advance(qsizetype n) { out_ += n; }
    qsizetype size() const { return out_ - begin_; }
    uchar* begin() { return begin_; }
    QByteArray finish() {
        bytes_.truncate(size());
        return std::move(bytes_);
    }

private:
    QByteArray bytes_;
    uchar* begin_;
    uchar* out_;
};

// The stored width of a strip. Readers disagree about the rows of a few widths (whether a count
// byte or word comes first, whether narrow rows are packed at all): those are stored a little
// wider, repeating the last pixel, and the source rectangle leaves the extra columns out.
int storedWidth(int width) {
    if (width <= 2)
        return 3;
    if (width >= 63 && width <= 66)
        return 67;
    return width;
}

qsizetype rowBound(int stored) {
    return 2 + 3 * packBitsBound(stored);
}

// Opaque 32-bit pixels; transparency is flattened over white.
QImage opaquePixels(const QImage& image) {
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return flat;
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    return flat;
}

// One DirectBitsRect of columns [left, left + width), packType 4: each row split into red, green
// and blue planes, each plane packed on its own so no run crosses planes.
void writeStrip(Output& out, const QImage& image, int left, int width, std::vector<uchar>& planes) {
    const int height = image.height();
    const int stored = storedWidth(width);
    const int rowBytes = 4 * stored;
    out.u16(0x009a);
    out.u32(0x000000ff); // baseAddr
    out.u16(rowBytes | 0x8000);
    out.rect(0, 0, height, stored);
    out.u16(0); // pmVersion
    out.u16(4); // packType
    out.u32(0); // packSize
    out.u32(k72Dpi);
    out.u32(k72Dpi);
    out.u16(16);                             // pixelType: RGBDirect
    out.u16(32);                             // pixelSize
    out.u16(3);                              // cmpCount
    out.u16(8);                              // cmpSize
    out.zeros(12);                           // planeBytes, pmTable, pmReserved
    out.rect(0, 0, height, width);           // srcRect
    out.rect(0, left, height, left + width); // dstRect
    out.u16(0);                              // srcCopy

    const bool wordCount = rowBytes > 250;
    planes.resize(size_t(3 * stored));
    uchar* red = planes.data();
    uchar* green = red + stored;
    uchar* blue = green + stored;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + left;
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            red[x] = uchar(p >> 16);
            green[x] = uchar(p >> 8);
            blue[x] = uchar(p);
        }
        for (int x = width; x < stored; ++x) {
            red[x] = red[width - 1];
            green[x] = green[width - 1];
            blue[x] = blue[width - 1];
        }
        uchar* count = out.at();
        uchar* packed = count + (wordCount ? 2 : 1);
        qsizetype length = packBits(red, stored, packed);
        length += packBits(green, stored, packed + length);
        length += packBits(blue, stored, packed + length);
        if (wordCount) {
            count[0] = uchar(length >> 8);
            count[1] = uchar(length);
        } else {
            count[0] = uchar(length);
        }
        out.advance(packed + length - count);
    }
    if ((out.size() - 512) & 1)
        out.u8(0);
}

} // namespace

QByteArray writePict(const QImage& image) {
    if (image.isNull() || image.width() > kMaxCoordinate || image.height() > kMaxCoordinate)
        return {};
    const QImage pixels = opaquePixels(image);
    if (pixels.isNull())
        return {};
    const int width = pixels.width();
    const int height = pixels.height();
    // Strips of nearly equal width, each as wide as QuickDraw allows at most.
    const int strips = (width + kMaxStripWidth - 1) / kMaxStripWidth;
    const int stripWidth = (width + strips - 1) / strips;

    qsizetype capacity = 512 + 2 + 8 + 4 + 2 + 24 + 2 + 10 + 2;
    for (int left = 0; left < width; left += stripWidth) {
        const int w = std::min(stripWidth, width - left);
        capacity += 2 + 4 + 50 + 18 + qsizetype(height) * rowBound(storedWidth(w)) + 1;
    }
    Output out(capacity);
    out.zeros(512);
    out.u16(0); // picSize, filled in below
    out.rect(0, 0, height, width);
    out.u16(0x0011); // version 2
    out.u16(0x02ff);
    out.u16(0x0c00); // extended version 2 header at 72 dpi
    out.u16(0xfffe);
    out.u16(0);
    out.u32(k72Dpi);
    out.u32(k72Dpi);
    out.rect(0, 0, height, width);
    out.u32(0);
    out.u16(0x0001); // clip region: the frame
    out.u16(10);
    out.rect(0, 0, height, width);
    std::vector<uchar> planes;
    for (int left = 0; left < width; left += stripWidth)
        writeStrip(out, pixels, left, std::min(stripWidth, width - left), planes);
    out.u16(0x00ff);
    const qsizetype pictureSize = out.size() - 512;
    out.begin()[512] = uchar(pictureSize >> 8);
    out.begin()[513] = uchar(pictureSize);
    return out.finish();
}

} // namespace codecs
