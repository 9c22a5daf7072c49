#pragma once

#include <QRect>

// Where the selection's outline lies on the canvas.
namespace tools {

struct CanvasView {
    double zoom = 1.0;
    int scrolledX = 0; // picture pixels scrolled off the left
    int scrolledY = 0;
    int startX = 0; // canvas offset of a centred picture
    int startY = 0;
};

// The outline of the selection (picture pixels) on the canvas, snapped to whole zoom steps, as
// left, top, width and height with the right and bottom edges at left + width and top + height
// (the outline's last column and row). Width or height is -1 when the selection shrinks to nothing
// at this zoom.
QRect marqueeOutline(const QRect& selection, const CanvasView& view);

// The outline cut to the canvas: an edge beyond the canvas moves to just outside it (-1, or the
// canvas's width or height), so that it is not drawn.
QRect clampOutlineToCanvas(const QRect& outline, int canvasWidth, int canvasHeight);

} // namespace tools
