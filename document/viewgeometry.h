#pragma once

#include <QRect>

#include <array>
#include <optional>

// The arithmetic of the document view: where the zoomed picture lands on the canvas, the bands
// and frame around a centred picture, the partial redraw of a stroke, and the scroll offsets.
// Pure functions of plain numbers, so the window code stays a thin layer over them.
namespace documentview {

struct ViewInput {
    int canvasWidth = 0;
    int canvasHeight = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    double zoom = 1.0;
    int scrolledX = 0; // picture columns scrolled off the left
    int scrolledY = 0; // picture rows scrolled off the top
};

// One scaled drawing of the picture into the canvas.
struct ViewDrawing {
    QRect destination; // canvas pixels
    QRect source;      // picture pixels
    int canvasXStart = 0;
    int canvasYStart = 0;
};

// The canvas snapped to whole zoomed pixels (equal to the canvas at zoom 1 and below).
int snappedViewLength(int canvasLength, double zoom);

// The full redraw: the visible part of the picture, centred on an axis where it is smaller than
// the view.
ViewDrawing fullView(const ViewInput& in);

// One filled rectangle or the frame, in canvas pixels.
struct Bands {
    bool shown = false;         // only around a centred picture
    std::array<QRect, 4> fills; // left, right, top, bottom (grey); some may be empty
    QRect frame;                // black outline one pixel outside the picture
};
Bands bandsAndFrame(int canvasXStart, int canvasYStart, const ViewInput& in);

// Whether the zoomed picture covers the whole (unsnapped) canvas both ways.
bool coversCanvas(const ViewInput& in);
// The partial redraw of a stroke's bounding box (picture pixels) grown by the pen thickness when
// the zoomed picture covers the canvas; nothing means redraw the whole view. The canvas rectangle
// is whole canvas pixels on the full redraw's grid (so both show the same pixels), at least one
// canvas pixel, clipped to the snapped view (empty when the stroke is out of view).
std::optional<ViewDrawing> strokeView(const ViewInput& in, int x, int y, int width, int height,
                                      int thickness);

// Picture pixels scrolled off for a scroll-bar value: rounded up, so the view moves by whole
// picture pixels.
int scrollOffset(int scrollValue, double zoom);

// Scroll-bar range and page step for one axis.
struct ScrollRange {
    int maximum = 0;
    int pageStep = 0;
};
ScrollRange scrollRange(int canvasLength, int pictureLength, double zoom);

} // namespace documentview
