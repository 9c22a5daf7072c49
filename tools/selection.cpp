// The selection: select all, deselect, its copy of the pixels, the pointer test, and its drawing
// on the canvas with the floating pixels and the marching ants.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/menudispatch.h"
#include "platform/ticks.h"
#include "session/handlerguard.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"
#include "tools/marqueegeometry.h"
#include "tools/selectionpicture.h"
#include "tools/toolnames.h"

#include <exception>

using namespace tools;

namespace {

// A new ants frame is due when more than 4 ticks have passed since the last one.
bool antsFrameIsDue(const PaintingWindow& w) {
    return w.ticksWhenAntPositionWasUpdated + 4 < platform::Ticks();
}

void drawStrip(platform::Graphics& g, const platform::PicturePtr& strip, int x, int y, int width, int height,
               int sourceWidth, int sourceHeight) {
    if (strip)
        g.drawPicture(*strip, x, y, width, height, 0, 0, sourceWidth, sourceHeight);
}

// The screen rectangle of the marquee is stored with right and bottom taken as left plus width and
// top plus height.
void drawSelectionOnCanvas(PaintingWindow& w) {
    if (!w.Canvas1)
        return;
    const CanvasView view{w.currentZoom, w.distanceScrolledX, w.distanceScrolledY, w.canvasXStart,
                          w.canvasYStart};
    const QRect outline =
        marqueeOutline(QRect(w.selectionLeft, w.selectionTop, w.selectionWidth, w.selectionHeight), view);
    w.MarqueeScreenLeft = outline.x();
    w.MarqueeScreenTop = outline.y();
    w.MarqueeScreenWidth = outline.width();
    w.MarqueeScreenHeight = outline.height();
    w.MarqueeScreenRight = w.MarqueeScreenLeft + w.MarqueeScreenWidth;
    w.MarqueeScreenBottom = w.MarqueeScreenTop + w.MarqueeScreenHeight;

    // A selection that shrinks to nothing at this zoom has no outline to draw: drawing its edges
    // would put them on the wrong side.
    const bool visible = w.MarqueeScreenWidth >= 0 && w.MarqueeScreenHeight >= 0;
    platform::Graphics& g = w.Canvas1->graphics();

    // Floating pixels are drawn while the move tool is selected or once it has been used on this
    // selection. They are scaled from the selection's copy into the outline, one pixel wider and
    // taller so that they reach its right and bottom edges.
    const bool floating =
        isTool(w.selectedTool, kMoveFloatTool) || w.moveFloatToolWasUsedWithMostRecentSelection;
    if (visible && floating && w.selectionPicture)
        g.drawPicture(*w.selectionPicture, w.MarqueeScreenLeft, w.MarqueeScreenTop, w.MarqueeScreenWidth + 1,
                      w.MarqueeScreenHeight + 1, 0, 0, w.selectionWidth, w.selectionHeight);

    // The ants use the outline clamped to the canvas size, while the floating pixels above use the
    // unclamped outline.
    const QRect clamped = clampOutlineToCanvas(outline, w.Canvas1->width(), w.Canvas1->height());
    const int left = clamped.x(), top = clamped.y(), width = clamped.width(), height = clamped.height();
    const int right = left + width, bottom = top + height;

    // The frame advances even when the ants are hidden or the outline is empty, and it cycles 1 to
    // 8: after 8 comes 1.
    if (antsFrameIsDue(w)) {
        w.currentMarchingAntsAnimationFrame += 1;
        if (w.currentMarchingAntsAnimationFrame > 8)
            w.currentMarchingAntsAnimationFrame = 1;
        w.ticksWhenAntPositionWasUpdated = int(platform::Ticks());
    }

    const int f = w.currentMarchingAntsAnimationFrame;
    // A frame outside 1 to 8 has no strip to index, so nothing is drawn.
    if (!visible || w.marchingAntsShouldBeHidden || f < 1 || f > 8)
        return;
    const platform::PicturePtr& horizontal = TessivarImages::marchingAntsPicturesHorizontal[f];
    const platform::PicturePtr& vertical = TessivarImages::marchingAntsPicturesVertical[f];
    // The top and bottom edges take the horizontal strip, and the left and right edges take the
    // vertical one.
    drawStrip(g, horizontal, left, top, width, 1, width, 1);
    drawStrip(g, horizontal, left, bottom, width, 1, width, 1);
    drawStrip(g, vertical, left, top, 1, height, 1, height);
    // One row taller than its source, so that it also covers the bottom-right corner.
    drawStrip(g, vertical, right, top, 1, height + 1, 1, height);
}

} // namespace

void PaintingWindow::updateMarqueeOnCanvas() {
    // Called from the timer among others: a failure skips this redraw and nothing more.
    try {
        // The frame around the empty part of the canvas is updated after the try, so it is still
        // attempted when drawing the selection threw.
        if (selectionExists)
            drawSelectionOnCanvas(*this);
    } catch (const std::exception& e) {
        TessivarModule::displayDebugMessage(QString("Exception at updateMarqueeOnCanvas: ") + e.what());
    } catch (...) {
        TessivarModule::displayDebugMessage("Exception at updateMarqueeOnCanvas");
    }
    TessivarModule::guardHandler(QStringLiteral("Exception at updateMarqueeOnCanvas"),
                                 [&] { updateFrameAroundEmptyPortionOfCanvas(); });
}

// Both edges are included, and the test uses the pointer after the shape offset and the
// constraints.
bool PaintingWindow::isCursorInsideSelectedArea() {
    return selectionExists && selectionLeft <= cursorPositionAdjustedForScrollingX &&
           cursorPositionAdjustedForScrollingX <= selectionRight &&
           selectionTop <= cursorPositionAdjustedForScrollingY &&
           cursorPositionAdjustedForScrollingY <= selectionBottom;
}

// The copy is reset first, so no selection, an empty size or a missing picture leaves no copy;
// otherwise the selection's rectangle of p is copied at 1:1.
void PaintingWindow::updateSelectionPicture() {
    selectionPicture.reset();
    if (!selectionExists || selectionWidth <= 0 || selectionHeight <= 0 || !p)
        return;
    selectionPicture = platform::Picture::create(selectionWidth, selectionHeight);
    if (selectionPicture)
        selectionPicture->graphics().drawPicture(*p, 0, 0, selectionWidth, selectionHeight, selectionLeft,
                                                 selectionTop, selectionWidth, selectionHeight);
}

// The picture is flattened whether or not a selection exists. Only an existing selection has its
// bounds reset to the whole picture (zero with no picture), its copy dropped and the canvas
// redrawn. The idle timers and menu items are refreshed in every case.
void PaintingWindow::performDeselectAction() {
    flattenPicture(true);
    if (selectionExists) {
        selectionExists = false;
        selectionLeft = 0;
        selectionTop = 0;
        selectionWidth = selectionRight = p ? p->width() : 0;
        selectionHeight = selectionBottom = p ? p->height() : 0;
        selectionPicture.reset();
        updateCanvas();
    }
    restIdleTimers();
    platform::EnableMenuItems();
}

// Deselecting first flattens any floating selection before it is replaced. The ants are unhidden
// only when asked, and otherwise keep their hidden flag. With no picture the size is 0, and
// updateSelectionPicture then leaves no copy.
void PaintingWindow::performSelectAllAction(bool showMarchingAnts) {
    performDeselectAction();
    if (showMarchingAnts)
        marchingAntsShouldBeHidden = false;
    selectionExists = true;
    selectionLeft = 0;
    selectionTop = 0;
    selectionWidth = selectionRight = p ? p->width() : 0;
    selectionHeight = selectionBottom = p ? p->height() : 0;
    updateSelectionPicture();
    restIdleTimers();
    platform::EnableMenuItems();
}

// With no selection only the idle timers are reset. Otherwise it redraws at the ants' rate, canvas
// first and marquee after it. The marquee's frame advance resets the tick count, so the next
// redraw waits another 4 ticks.
void PaintingWindow::MarqueeTimer_Action() {
    if (!selectionExists) {
        restIdleTimers();
        return;
    }
    if (antsFrameIsDue(*this)) {
        updateCanvas();
        updateMarqueeOnCanvas();
    }
}

void tools::refreshSelectionPictureArea(PaintingWindow& w, const QRect& area) {
    const platform::PicturePtr& copy = w.selectionPicture;
    // Only a copy nobody else holds may be changed in place.
    const bool ownCopy = copy && copy.use_count() == 1 && copy->width() == w.selectionWidth &&
                         copy->height() == w.selectionHeight && w.selectionExists && w.p;
    if (!ownCopy) {
        w.updateSelectionPicture();
        return;
    }
    const QRect selection(w.selectionLeft, w.selectionTop, w.selectionWidth, w.selectionHeight);
    // Only the overlap is copied, shifted into the copy's coordinates. For example, selection
    // (100, 50) 40x30 and area (120, 40) 50x20 overlap in (120, 50) 20x10, which is drawn at (20,
    // 0).
    const QRect changed = area.intersected(selection);
    // A change wholly outside the selection leaves the copy as it is.
    if (changed.isEmpty())
        return;
    copy->graphics().drawPicture(*w.p, changed.x() - w.selectionLeft, changed.y() - w.selectionTop,
                                 changed.width(), changed.height(), changed.x(), changed.y(), changed.width(),
                                 changed.height());
}
