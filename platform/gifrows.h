#pragma once

#include "platform/missingpixels.h"

#include <QByteArrayView>

#include <optional>

namespace platform {

// The first picture of a GIF file: where it lies on the logical screen, and how many of its pixels
// (counted in the order the file stores them) its compressed data reaches. Nothing when the data
// holds no picture, or its layout is not a GIF's.
struct GifFrame {
    QRect area;
    qint64 present = 0;
    RowOrder order = RowOrder::TopDown;
};
std::optional<GifFrame> gifFirstFrame(QByteArrayView data);

// The pixels of a GIF file's first picture that its compressed data does not reach (a file cut off
// part way, which Qt's reader takes, leaving those pixels black or clear). Nothing for a complete
// file, or data whose layout is not a GIF's.
MissingPixels gifPixelsMissing(QByteArrayView data);

} // namespace platform
