/*
 * Scales a picture by nearest neighbour: index tables map each destination column and row to a
 * source one, and rows are filled in parallel ranges, copying a finished row whenever the next
 * maps to the same source row.
 */
#include "commands/scaling.h"

#include "platform/blit.h"
#include "platform/imagebuffer.h"
#include "platform/parallelrows.h"

#include <cstring>

namespace commands {

platform::PicturePtr scalePicture(const platform::Picture& picture, int width, int height) {
    // Disallowed sizes and pictures whose storage is not intact are refused before anything is
    // allocated.
    if (!platform::pictureSizeAllowed(width, height) || !picture.storageIntact())
        return nullptr;
    const QImage source = picture.toImage();
    QImage dest = platform::newImageBuffer(width, height, QImage::Format_RGB32);
    if (dest.isNull())
        return nullptr;
    int firstX = 0, firstY = 0;
    const auto columns =
        platform::blit::sourceIndexTable(0, width, width, 0, source.width(), source.width(), firstX);
    const auto rows =
        platform::blit::sourceIndexTable(0, height, height, 0, source.height(), source.height(), firstY);
    // A table of the wrong length would be indexed past its end, so the scale gives up.
    if (int(columns.size()) != width || int(rows.size()) != height)
        return nullptr;
    const size_t rowBytes = size_t(width) * sizeof(QRgb);
    // bits() is taken once here, before the threads start.
    uchar* const destBits = dest.bits();
    const qsizetype destStride = dest.bytesPerLine();
    const int* const columnTable = columns.data();
    platform::forRowRanges(height, qint64(width) * height, [&](int first, int end) {
        // previous starts null in each range, so the first row of a range is always built from the
        // source and rows[v - 1] is read only inside the range. Example: 2 rows enlarged to 4 map
        // to 0, 0, 1, 1, so rows 1 and 3 are copies.
        const QRgb* previous = nullptr;
        for (int v = first; v < end; ++v) {
            QRgb* out = reinterpret_cast<QRgb*>(destBits + v * destStride);
            // Enlarging repeats source rows: copy the row already made.
            if (previous && rows[size_t(v)] == rows[size_t(v - 1)]) {
                std::memcpy(out, previous, rowBytes);
            } else {
                const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(rows[size_t(v)]));
                for (int u = 0; u < width; ++u)
                    out[u] = in[columnTable[u]];
            }
            previous = out;
        }
    });
    return platform::Picture::fromImage(dest);
}

} // namespace commands
