/*
 * Paints white the parts of an image that hold no data: everything outside a shown rectangle, or
 * the pixels of an area not yet stored, whose rows arrive top-down, bottom-up or interlaced. Both
 * functions return a null image, or one with nothing to paint, as it is; otherwise they pass it
 * through inThirtyTwoBits and whiten row spans clipped to the image.
 */
#include "platform/missingpixels.h"

#include "platform/imagebuffer.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The row of area (counted from its top) stored as the index-th, for an area of the given height.
int storedRow(RowOrder order, int index, int height) {
    switch (order) {
    case RowOrder::TopDown:
        return index;
    case RowOrder::BottomUp:
        return height - 1 - index;
    case RowOrder::Interlaced:
        break;
    }
    struct Pass {
        int first, step;
    };
    // Interlaced rows come in four passes, each as first row plus step. For height 10 the passes
    // hold 2, 1, 2 and 5 rows, so index 3 falls in the third pass and gives row 2.
    for (const Pass pass : {Pass{0, 8}, Pass{4, 8}, Pass{2, 4}, Pass{1, 2}}) {
        const int rows = height > pass.first ? (height - pass.first + pass.step - 1) / pass.step : 0;
        if (index < rows)
            return pass.first + index * pass.step;
        index -= rows;
    }
    return height; // past the area
}

void whiten(QImage& image, int y, int left, int right) {
    if (left <= right)
        std::memset(image.scanLine(y) + size_t(left) * 4, 0xff, size_t(right - left + 1) * 4);
}

} // namespace

QImage withWhiteOutside(QImage image, const QRect& shown) {
    if (image.isNull() || shown.contains(image.rect()))
        return image;
    image = inThirtyTwoBits(std::move(image));
    if (image.isNull())
        return image;
    const QRect inside = shown & image.rect();
    for (int y = 0; y < image.height(); ++y) {
        // Rows outside the shown rectangle are whitened entirely; rows inside it only to its left
        // and right.
        if (inside.isEmpty() || y < inside.top() || y > inside.bottom()) {
            whiten(image, y, 0, image.width() - 1);
        } else {
            whiten(image, y, 0, inside.left() - 1);
            whiten(image, y, inside.right() + 1, image.width() - 1);
        }
    }
    return image;
}

QImage withMissingPixelsWhite(QImage image, const MissingPixels& missing) {
    if (image.isNull() || !missing.any())
        return image;
    image = inThirtyTwoBits(std::move(image));
    if (image.isNull())
        return image;
    const QRect& area = missing.area;
    const int width = area.width(), height = area.height();
    const qint64 present = std::max<qint64>(missing.present, 0);
    const QRect visible = area & image.rect();
    // present counts pixels already stored, in stored order. With width 10 and present 25, index 2
    // is whitened from its sixth pixel, and every later index in full.
    for (qint64 index = present / width; index < height; ++index) {
        const int y = area.top() + storedRow(missing.order, int(index), height);
        if (y < visible.top() || y > visible.bottom())
            continue;
        const int from = std::max(index == present / width ? area.left() + int(present % width) : area.left(),
                                  visible.left());
        whiten(image, y, from, visible.right());
    }
    return image;
}

} // namespace platform
