#pragma once

#include <QImage>
#include <QRect>

namespace platform {

// The order in which a file stores the rows of its picture.
enum class RowOrder {
    TopDown,
    BottomUp,
    Interlaced, // GIF's four passes: every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from
                // 1
};

// The pixels of a picture that a file cut off part way does not reach: inside area, the rows taken in
// the order the file stores them, everything from pixel number present on (counted along those rows).
// Nothing is missing when present covers the area, the default.
struct MissingPixels {
    QRect area;
    qint64 present = 0;
    RowOrder order = RowOrder::TopDown;

    bool any() const { return !area.isEmpty() && present < qint64(area.width()) * area.height(); }
};

// The image with the missing pixels opaque white, in 32 bits a pixel (converted when it had another
// format); as it was when nothing is missing.
QImage withMissingPixelsWhite(QImage image, const MissingPixels& missing);

// The image with every pixel outside shown opaque white, in 32 bits a pixel (converted when it had
// another format); as it was when shown covers it.
QImage withWhiteOutside(QImage image, const QRect& shown);

} // namespace platform
