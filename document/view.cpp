// The canvas view: the picture at the current zoom and scroll position, the bands and frame
// around a centred picture, the quick redraw of a stroke, and the information line.
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"
#include "document/viewgeometry.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/seams.h"
#include "platform/statictext.h"

namespace {

// The grey of the bands around a centred picture and of the strip past the snapped view.
constexpr platform::Color kBandGrey = platform::RGB(192, 192, 192);

// Reads p and Canvas1 without a check, so callers test viewReady first.
documentview::ViewInput viewInput(const PaintingWindow& w) {
    return {.canvasWidth = w.Canvas1->width(),
            .canvasHeight = w.Canvas1->height(),
            .pictureWidth = w.p->width(),
            .pictureHeight = w.p->height(),
            .zoom = w.currentZoom,
            .scrolledX = w.distanceScrolledX,
            .scrolledY = w.distanceScrolledY};
}

// Draws the picture's source rectangle into the destination rectangle on the canvas, scaled by
// their size ratio.
void draw(platform::Graphics& g, const platform::Picture& picture, const documentview::ViewDrawing& d) {
    const QRect& to = d.destination;
    const QRect& from = d.source;
    g.drawPicture(picture, to.x(), to.y(), to.width(), to.height(), from.x(), from.y(), from.width(),
                  from.height());
}

// A zoom of 0 or less marks a window that is not open yet; every drawing method returns early
// until all three hold.
bool viewReady(const PaintingWindow& w) {
    return w.p && w.Canvas1 && w.currentZoom > 0;
}

} // namespace

void PaintingWindow::updateCanvas() {
    if (!viewReady(*this))
        return;
    const documentview::ViewInput in = viewInput(*this);
    const documentview::ViewDrawing d = documentview::fullView(in);
    platform::Graphics& g = Canvas1->graphics();
    draw(g, *p, d);
    // Nonzero only for a centred picture; updateFrameAroundEmptyPortionOfCanvas reads these, so
    // they are set before the call below. Example: at zoom 3 a 400-pixel canvas snaps to 399,
    // leaving a 1-pixel grey strip.
    canvasXStart = d.canvasXStart;
    canvasYStart = d.canvasYStart;
    // The strip past the snapped view (a canvas that is not a whole number of zoomed pixels) would
    // otherwise keep whatever an earlier zoom left there.
    const int viewWidth = documentview::snappedViewLength(in.canvasWidth, in.zoom);
    const int viewHeight = documentview::snappedViewLength(in.canvasHeight, in.zoom);
    if (viewWidth < in.canvasWidth || viewHeight < in.canvasHeight) {
        g.foreColor = kBandGrey;
        g.fillRect(viewWidth, 0, in.canvasWidth - viewWidth, in.canvasHeight);
        g.fillRect(0, viewHeight, in.canvasWidth, in.canvasHeight - viewHeight);
        // Puts back the user's colour so later tool drawing does not use the band grey.
        g.foreColor = currentForegroundColor;
    }
    updateFrameAroundEmptyPortionOfCanvas();
}

void PaintingWindow::updateCanvas(int x, int y, int width, int height) {
    if (!viewReady(*this))
        return;
    const auto stroke = documentview::strokeView(viewInput(*this), x, y, width, height, currentToolThickness);
    // No stroke view means the picture does not cover the canvas, so a full redraw centres it and
    // draws its bands.
    if (!stroke) {
        updateCanvas();
        return;
    }
    // An empty destination means the stroke is outside the view, and nothing is drawn.
    if (!stroke->destination.isEmpty())
        draw(Canvas1->graphics(), *p, *stroke);
    // The stroke path only runs when the picture covers the canvas, so there is no centring; zero
    // starts make the frame call below draw no bands.
    canvasXStart = 0;
    canvasYStart = 0;
    updateFrameAroundEmptyPortionOfCanvas();
}

void PaintingWindow::updateFrameAroundEmptyPortionOfCanvas() {
    if (!viewReady(*this))
        return;
    try {
        const documentview::Bands bands =
            documentview::bandsAndFrame(canvasXStart, canvasYStart, viewInput(*this));
        // Bands only show while the picture is centred on at least one axis.
        if (!bands.shown)
            return;
        platform::Graphics& g = Canvas1->graphics();
        g.foreColor = kBandGrey;
        for (const QRect& fill : bands.fills)
            g.fillRect(fill.x(), fill.y(), fill.width(), fill.height());
        g.foreColor = platform::RGB(0, 0, 0);
        // The frame is drawn with a 1-pixel pen, and the caller's pen size is put back afterwards.
        const int penWidth = g.penWidth, penHeight = g.penHeight;
        g.penWidth = g.penHeight = 1;
        g.drawRect(bands.frame.x(), bands.frame.y(), bands.frame.width(), bands.frame.height());
        g.penWidth = penWidth;
        g.penHeight = penHeight;
        g.foreColor = currentForegroundColor;
    } catch (...) {
        platform::MsgBox(QStringLiteral("Exception at updateFrameAroundEmptyPortionOfCanvas. n = 0"));
    }
}

void PaintingWindow::updateInfoText() {
    try {
        QString text;
        // Coordinates show only while the cursor is on the canvas and the label is wider than 79
        // pixels. The selection size is added above 170 pixels. Otherwise the empty text clears
        // the label.
        if (cursorIsWithinCanvas && InfoText->width() > 79) {
            text = QStringLiteral("X: %1  Y: %2")
                       .arg(cursorPositionAdjustedForScrollingX)
                       .arg(cursorPositionAdjustedForScrollingY);
            if (selectionExists && InfoText->width() > 170)
                text += QStringLiteral("  W: %1  H: %2").arg(selectionWidth).arg(selectionHeight);
        }
        InfoText->setText(text);
    } catch (...) {
        platform::MsgBox(QStringLiteral("Exception at PaintingWindow.updateInfoText"));
    }
}

// Ignores the given graphics and redraws the whole view through Canvas1's own.
void PaintingWindow::Canvas1_Paint(platform::Graphics&) {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Canvas1.paint"),
                                 [&] { updateCanvas(); });
}

void PaintingWindow::Canvas1_MouseMove(int x, int y) {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Canvas1.mousemove"), [&] {
        // The hook works out the cursor's picture position; the flag is set only when it returns
        // without throwing.
        subsystemHooks().determineCursorPositionAdjustedForScrolling(*this, x, y);
        cursorIsWithinCanvas = true;
    });
}

void PaintingWindow::Canvas1_MouseEnter() {
    // Sets only the flag; the label changes once the cursor moves or leaves.
    cursorIsWithinCanvas = true;
}

void PaintingWindow::Canvas1_MouseExit() {
    // With the flag cleared, updateInfoText sets an empty text.
    cursorIsWithinCanvas = false;
    updateInfoText();
}
