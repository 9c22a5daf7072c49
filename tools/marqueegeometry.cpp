/*
 * Maps a selection in picture pixels to its outline on the zoomed, scrolled canvas, snapping each
 * distance to whole zoom steps, then lets the caller cut that outline to the canvas.
 */
#include "tools/marqueegeometry.h"

#include "platform/text.h"

#include <algorithm>

namespace tools {

namespace {

// A distance in picture pixels on the canvas, rounded to whole zoom steps.
int snapped(double pictureDistance, double zoom) {
    using platform::toInt;
    return toInt(toInt(toInt(pictureDistance * zoom) / zoom) * zoom);
}

} // namespace

QRect marqueeOutline(const QRect& selection, const CanvasView& view) {
    const double z = view.zoom > 0 ? view.zoom : 1.0;
    const int left = snapped(selection.x() - view.scrolledX, z) + view.startX;
    const int top = snapped(selection.y() - view.scrolledY, z) + view.startY;
    // Minus one makes left + width the last column: a 5-pixel-wide selection at zoom 2 snaps to
    // 10, giving width 9 and ten canvas columns.
    const int width = snapped(selection.width(), z) - 1;
    const int height = snapped(selection.height(), z) - 1;
    return QRect(left, top, width, height);
}

QRect clampOutlineToCanvas(const QRect& outline, int canvasWidth, int canvasHeight) {
    const int left = std::max(-1, outline.x());
    const int top = std::max(-1, outline.y());
    const int right = std::min(canvasWidth, outline.x() + outline.width());
    const int bottom = std::min(canvasHeight, outline.y() + outline.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace tools
