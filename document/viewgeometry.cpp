/*
 * Works out, from canvas size, picture size, zoom and scroll offsets alone, where the picture
 * lands on the canvas. It gives the rectangles for a full redraw and for a stroke's quick redraw,
 * the grey bands and frame around a centred picture, and the scroll offsets and ranges. Both
 * redraws build on snappedViewLength, the part of the canvas made of whole zoomed pixels. Nothing
 * here keeps state.
 */
#include "document/viewgeometry.h"

#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace documentview {

using platform::toInt;

namespace {

// One axis of the full redraw.
struct AxisDrawing {
    int destStart = 0;
    int destLength = 0;
    int sourceStart = 0;
    int sourceLength = 0;
    // Where a centred picture starts on the canvas; it stays 0 when the picture fills the view.
    int canvasStart = 0;
};

// Example: canvas 400, zoom 3, picture 500 gives view 399 and zoomed length 1500, so 133 picture
// pixels from the scroll offset fill 399 canvas pixels. With picture 100 at zoom 2 on canvas 400,
// the 200-pixel image starts at 100 and the scroll offset is ignored.
AxisDrawing fullAxis(int canvasLength, int pictureLength, double zoom, int scrolled) {
    const int view = snappedViewLength(canvasLength, zoom);
    const double zoomed = pictureLength * zoom;
    AxisDrawing axis;
    if (zoomed >= view) {
        axis.destLength = view;
        axis.sourceStart = scrolled;
        axis.sourceLength = toInt(view / zoom);
    } else {
        // A picture of a few pixels at a reduced zoom still shows as one canvas pixel.
        axis.canvasStart = toInt(view / 2.0 - zoomed / 2.0);
        axis.destStart = axis.canvasStart;
        // Example: a 1-pixel picture at zoom 0.25 would be 0.25 pixels wide, and it is drawn 1
        // pixel wide instead.
        axis.destLength = std::max(1, toInt(zoomed));
        axis.sourceLength = pictureLength;
    }
    return axis;
}

// The canvas span [first, end) of picture pixels [from, to) on the full redraw's grid.
struct Span {
    int first = 0;
    int end = 0;
};

// Floors the start and ceils the end so partly covered canvas pixels are redrawn, keeps at least
// one pixel, and clamps to [0, view]. Example: zoom 2, scrolled 10, pixels 12 to 15 give canvas
// span 4 to 10.
Span strokeSpan(int from, int to, int scrolled, int view, double zoom) {
    const double first = std::floor((from - scrolled) * zoom);
    const double end = std::max(first + 1, std::ceil((to - scrolled) * zoom));
    return {toInt(std::clamp(first, 0.0, double(view))), toInt(std::clamp(end, 0.0, double(view)))};
}

} // namespace

int snappedViewLength(int canvasLength, double zoom) {
    // Example: canvas 400 at zoom 3 gives 133 whole pixels, so the view is 399.
    return toInt(toInt(canvasLength / zoom) * zoom);
}

ViewDrawing fullView(const ViewInput& in) {
    const AxisDrawing h = fullAxis(in.canvasWidth, in.pictureWidth, in.zoom, in.scrolledX);
    const AxisDrawing v = fullAxis(in.canvasHeight, in.pictureHeight, in.zoom, in.scrolledY);
    ViewDrawing out;
    out.destination = QRect(h.destStart, v.destStart, h.destLength, v.destLength);
    out.source = QRect(h.sourceStart, v.sourceStart, h.sourceLength, v.sourceLength);
    out.canvasXStart = h.canvasStart;
    out.canvasYStart = v.canvasStart;
    return out;
}

// Here xs and ys are the centred picture's canvas starts. Example: xs 100 with a 200-pixel zoomed
// width gives a left band 100 wide, a right band from 300 that is 101 wide, and a frame from 99
// that is 202 wide, one pixel outside the picture.
Bands bandsAndFrame(int xs, int ys, const ViewInput& in) {
    Bands bands;
    if (xs <= 0 && ys <= 0)
        return bands;
    bands.shown = true;
    const int cw = in.canvasWidth, ch = in.canvasHeight;
    const int zoomedWidth = std::max(1, toInt(std::floor(in.pictureWidth * in.zoom)));
    const int zoomedHeight = std::max(1, toInt(std::floor(in.pictureHeight * in.zoom)));
    bands.fills[0] = QRect(0, 0, xs, ch);
    bands.fills[1] = QRect(xs + zoomedWidth, 0, xs + 1, ch);
    bands.fills[2] = QRect(0, 0, cw, ys);
    bands.fills[3] = QRect(0, ys + zoomedHeight, cw, ys + 1);
    bands.frame = QRect(xs - 1, ys - 1, zoomedWidth + 2, zoomedHeight + 2);
    return bands;
}

bool coversCanvas(const ViewInput& in) {
    // Compares against the raw canvas length, not the snapped one.
    return in.pictureWidth * in.zoom >= in.canvasWidth && in.pictureHeight * in.zoom >= in.canvasHeight;
}

std::optional<ViewDrawing> strokeView(const ViewInput& in, int x, int y, int width, int height,
                                      int thickness) {
    if (!coversCanvas(in))
        return std::nullopt;
    const double z = in.zoom;
    const int t = thickness;
    // The span is widened by the tool thickness on each side so the brush's edge is redrawn too.
    const Span h = strokeSpan(x - t, x + width + t, in.scrolledX, snappedViewLength(in.canvasWidth, z), z);
    const Span v = strokeSpan(y - t, y + height + t, in.scrolledY, snappedViewLength(in.canvasHeight, z), z);
    ViewDrawing out;
    if (h.end <= h.first || v.end <= v.first)
        return out; // out of view: nothing to draw
    out.destination = QRect(h.first, v.first, h.end - h.first, v.end - v.first);
    // Canvas span edges lie on whole picture pixels at zoom 1 and above, and on whole canvas pixels
    // (each 2 or 4 picture pixels) below it, so these divisions are exact.
    out.source = QRect(in.scrolledX + toInt(h.first / z), in.scrolledY + toInt(v.first / z),
                       toInt((h.end - h.first) / z), toInt((v.end - v.first) / z));
    return out;
}

int scrollOffset(int scrollValue, double zoom) {
    // Turns a scroll value in canvas pixels into picture pixels, rounded up. Example: value 5 at
    // zoom 2 gives 3.
    return toInt(std::ceil(scrollValue / zoom));
}

ScrollRange scrollRange(int canvasLength, int pictureLength, double zoom) {
    // The two values are the zoomed picture's excess over the canvas, never below 0, and the
    // canvas length less one zoomed pixel. Example: picture 500 at zoom 2 on canvas 400 gives 600
    // and 398.
    return {toInt(std::max(0.0, pictureLength * zoom - canvasLength)), toInt(canvasLength - zoom)};
}

} // namespace documentview
