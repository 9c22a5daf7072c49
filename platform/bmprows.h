#pragma once

#include <QByteArrayView>
#include <QImage>

namespace platform {

// Rows of a picture, counted from the top.
struct RowSpan {
    int first = 0;
    int count = 0;
};

// The rows of an uncompressed BMP file that its data does not reach in full (a file cut off part
// way, which Qt's reader takes without complaint, leaving those rows as it found them). Nothing
// for a complete file, a compressed one, or data that is no BMP.
RowSpan bmpRowsMissing(QByteArrayView data);

// The image with the given rows white, in 32 bits a pixel (converted when it had a palette).
QImage withRowsWhite(QImage image, RowSpan rows);

} // namespace platform
