#pragma once

// JPEG files as cameras write them: the pixels as the sensor read them, and an EXIF Orientation
// value saying how to turn them for showing.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

#include <cstdlib>

namespace turnedjpeg {

inline constexpr QRgb kRed = 0xffe01010, kGreen = 0xff10c020, kBlue = 0xff1020e0, kYellow = 0xfff0e010;

// 48 x 32 pixels in four quadrants: red, green above blue, yellow.
inline QImage quadrantPicture() {
    QImage image(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, y < 16 ? (x < 24 ? kRed : kGreen) : (x < 24 ? kBlue : kYellow));
    return image;
}

inline QByteArray jpegOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    return writer.write(image) ? bytes : QByteArray();
}

// The JPEG data with an EXIF segment holding only an Orientation tag, right after the start marker
// as cameras put it.
inline QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation, bool bigEndian = false) {
    QByteArray tiff;
    const auto u16 = [&](quint16 v) {
        tiff += char(bigEndian ? v >> 8 : v & 0xff);
        tiff += char(bigEndian ? v & 0xff : v >> 8);
    };
    const auto u32 = [&](quint32 v) {
        u16(quint16(bigEndian ? v >> 16 : v & 0xffff));
        u16(quint16(bigEndian ? v & 0xffff : v >> 16));
    };
    tiff += bigEndian ? "MM" : "II";
    u16(42), u32(8);             // the first directory follows the header
    u16(1);                      // one entry:
    u16(0x0112), u16(3), u32(1); // Orientation, one short,
    u16(orientation), u16(0);    // its value in the first two of four bytes
    u32(0);                      // no further directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1");
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xff);
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

struct Quadrants {
    QRgb topLeft, topRight, bottomLeft, bottomRight;
};

// What the quadrant picture stored with the given orientation shows: for 5 to 8 it stands 32 x 48.
inline Quadrants quadrantsShown(int orientation) {
    switch (orientation) {
    case 2: // mirrored
        return {kGreen, kRed, kYellow, kBlue};
    case 3: // turned half way
        return {kYellow, kBlue, kGreen, kRed};
    case 4: // upside down
        return {kBlue, kYellow, kRed, kGreen};
    case 5: // rows and columns swapped
        return {kRed, kBlue, kGreen, kYellow};
    case 6: // turned a quarter clockwise
        return {kBlue, kRed, kYellow, kGreen};
    case 7: // rows and columns swapped across the other diagonal
        return {kYellow, kGreen, kBlue, kRed};
    case 8: // turned a quarter counter-clockwise
        return {kGreen, kYellow, kRed, kBlue};
    default: // 1, or no value that means anything: as stored
        return {kRed, kGreen, kBlue, kYellow};
    }
}

inline QSize sizeShown(int orientation) {
    return orientation >= 5 && orientation <= 8 ? QSize(32, 48) : QSize(48, 32);
}

// Whether the image shows the four quadrants, each judged at its middle, within JPEG's error.
inline bool showsQuadrants(const QImage& image, const Quadrants& expected) {
    const int w = image.width(), h = image.height();
    const auto near = [&](int x, int y, QRgb colour) {
        const QRgb p = image.pixel(x, y);
        return std::abs(qRed(p) - qRed(colour)) <= 24 && std::abs(qGreen(p) - qGreen(colour)) <= 24 &&
               std::abs(qBlue(p) - qBlue(colour)) <= 24;
    };
    return near(w / 4, h / 4, expected.topLeft) && near(w * 3 / 4, h / 4, expected.topRight) &&
           near(w / 4, h * 3 / 4, expected.bottomLeft) && near(w * 3 / 4, h * 3 / 4, expected.bottomRight);
}

} // namespace turnedjpeg
