// Drag events on the canvas: the common steps (mapping, motion, auto-scroll) and each tool's branch.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/menudispatch.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"
#include "tools/selectionpicture.h"
#include "tools/shapegeometry.h"
#include "tools/toolnames.h"

#include <algorithm>
#include <cstdlib>

using namespace tools;
using platform::toInt;

namespace {

// When the bar can scroll, a position past the extent scrolls forward by the overshoot, and a
// negative position scrolls back by the same amount. For example, with extent 400, x 430 adds 30
// and x -10 subtracts 10. A null bar or one with no range is left alone.
void autoScroll(platform::ScrollBar* bar, int position, int extent) {
    if (!bar || bar->maximum() <= 0)
        return;
    if (extent < position)
        bar->setValue(bar->value() + (position - extent));
    else if (position < 0)
        bar->setValue(bar->value() + position);
}

// One segment of the pencil, from the previous pointer (px, py) to the current one, written back
// when the selection clamps it.
void pencilStep(PaintingWindow& w, int px, int py) {
    if (!w.p)
        return;
    // h is the pen offset for thickness t, and a is 1 for odd thickness, 0 for even. a pulls the
    // right and bottom clamp bounds in by one more pixel.
    const int t = w.currentToolThickness;
    const int h = penOffset(t);
    const int a = t % 2 != 0 ? 1 : 0;
    int cx = w.cursorPositionAdjustedForScrollingX;
    int cy = w.cursorPositionAdjustedForScrollingY;
    platform::Graphics& g = w.p->graphics();
    g.useOldRenderer = true;

    QRect changed;
    // Covers both ends, shifted up-left by h and extended t - 1 past the larger coordinate. For
    // example, t 3 from (10, 10) to (20, 15) gives (10-h, 10-h) to (22-h, 17-h).
    auto segment = [&](int fromX, int fromY, int toX, int toY) {
        changed = QRect(QPoint(std::min(fromX, toX) - h, std::min(fromY, toY) - h),
                        QPoint(std::max(fromX, toX) - h + t - 1, std::max(fromY, toY) - h + t - 1));
        {
            // The pen hangs right and down from each point of the line.
            const int pen = std::max({t, g.penWidth, g.penHeight});
            // The area is grown by 1 up-left and by the widest pen dimension down-right. It lives
            // only for the inner block, so it ends after drawLine and before the canvas update.
            HistoryChanges::Area drawn(*w.historyChanges, changed.adjusted(-1, -1, pen, pen));
            g.drawLine(fromX - h, fromY - h, toX - h, toY - h);
        }
        w.updateCanvas(std::min(fromX, toX), std::min(fromY, toY), std::abs(toX - fromX),
                       std::abs(toY - fromY));
    };

    // The flag is cleared on each press, so Shift can join only on the first step of a stroke.
    if (platform::Keyboard::AsyncShiftKey() && !w.pencilMarkHasBeenDrawnSinceLastMouseDown) {
        // Shift joins the last mark of the previous stroke to the pointer.
        segment(w.lastPencilMarkDrawnAtX, w.lastPencilMarkDrawnAtY, cx, cy);
    } else if (!w.selectionExists) {
        segment(px, py, cx, cy);
    } else {
        // Selection edges are inclusive here.
        auto inside = [&w](int u, int v) {
            return w.selectionLeft <= u && u <= w.selectionRight && w.selectionTop <= v &&
                   v <= w.selectionBottom;
        };
        // A segment with neither end inside the selection draws nothing. changed then stays empty,
        // so no selection area is refreshed below, though the last mark still moves to the
        // pointer.
        if (inside(cx, cy) || inside(px, py)) {
            // Keeps the pen's footprint within the selection: x stays in [left + h, right - h -
            // a].
            auto clampX = [&](int u) {
                return std::min(std::max(w.selectionLeft + h, u), w.selectionRight - h - a);
            };
            auto clampY = [&](int v) {
                return std::min(std::max(w.selectionTop + h, v), w.selectionBottom - h - a);
            };
            cx = clampX(cx);
            cy = clampY(cy);
            // Written back so the next drag step, which reads these as its previous point, starts
            // from the clamped spot.
            w.cursorPositionAdjustedForScrollingX = cx;
            w.cursorPositionAdjustedForScrollingY = cy;
            segment(clampX(px), clampY(py), cx, cy);
        }
    }
    // Kept for the Shift join of the next stroke. The flag stops later steps of this stroke from
    // joining again.
    w.lastPencilMarkDrawnAtX = cx;
    w.lastPencilMarkDrawnAtY = cy;
    w.pencilMarkHasBeenDrawnSinceLastMouseDown = true;
    if (w.selectionExists) {
        if (!changed.isEmpty())
            refreshSelectionPictureArea(w, changed);
        w.updateMarqueeOnCanvas();
    }
}

// Pans only when the zoomed picture overflows the canvas in either direction. Each value is the
// scroll at press times z plus (press point − x / z) times z. For example, at z 1 with scroll 500
// and a press at 200, a pointer at 150 gives 550.
void handStep(PaintingWindow& w, int x, int y) {
    if (!w.Canvas1 || !w.p || !w.ScrollBarX || !w.ScrollBarY)
        return;
    // A zoom of zero or less is taken as 1, so the divisions below never divide by zero.
    const double z = w.currentZoom > 0 ? w.currentZoom : 1.0;
    if (w.Canvas1->width() < w.p->width() * z || w.Canvas1->height() < w.p->height() * z) {
        w.ScrollBarX->setValue(
            toInt(w.distanceScrolledXWhenLastClicked * z + (w.lastClickPositionX - x / z) * z));
        w.ScrollBarY->setValue(
            toInt(w.distanceScrolledYWhenLastClicked * z + (w.lastClickPositionY - y / z) * z));
    }
}

// Shows the preview picture scaled over the part of the canvas where the picture is.
void showPreview(PaintingWindow& w) {
    if (!w.Canvas1 || !w.previewPicture)
        return;
    const double z = w.currentZoom > 0 ? w.currentZoom : 1.0;
    const int pw = w.previewPicture->width(), ph = w.previewPicture->height();
    // The whole preview is drawn from its top-left at the canvas origin, scaled to z times its
    // size.
    w.Canvas1->graphics().drawPicture(*w.previewPicture, w.canvasXStart, w.canvasYStart, toInt(pw * z),
                                      toInt(ph * z), 0, 0, pw, ph);
}

bool antialiased(const PaintingWindow& w) {
    return w.AntialaisedCheckBox && w.AntialaisedCheckBox->value();
}

void lineStep(PaintingWindow& w) {
    w.lineIsBeingDrawn = true;
    w.updatePreviewPicture();
    if (w.previewPicture) {
        platform::Graphics& g = w.previewPicture->graphics();
        g.useOldRenderer = !antialiased(w);
        // The press point keeps its place in the picture while the view scrolls under it.
        const int h = penOffset(w.currentToolThickness);
        // The press point in preview coordinates is moved back by how far the view scrolled since
        // the press. For example, a press at 50 after 10 more pixels of scroll gives 40 − h.
        const int sx =
            toInt(w.lastClickPositionX - (w.distanceScrolledX - w.distanceScrolledXWhenLastClicked) - h);
        const int sy =
            toInt(w.lastClickPositionY - (w.distanceScrolledY - w.distanceScrolledYWhenLastClicked) - h);
        // The cursor already includes scroll, so subtracting the current scroll brings it into
        // preview coordinates.
        const int ex = w.cursorPositionAdjustedForScrollingX - w.distanceScrolledX - h;
        const int ey = w.cursorPositionAdjustedForScrollingY - w.distanceScrolledY - h;
        g.drawLine(sx, sy, ex, ey);
        showPreview(w);
    }
    w.updateMarqueeOnCanvas();
}

void shapeStep(PaintingWindow& w) {
    w.primitiveIsBeingDrawn = true;
    w.updatePreviewPicture();
    if (w.previewPicture) {
        platform::Graphics& g = w.previewPicture->graphics();
        g.useOldRenderer = !antialiased(w);
        const QPoint scroll(w.distanceScrolledX, w.distanceScrolledY);
        const QPoint press(w.lastClickPositionXAdjustedForScrolling,
                           w.lastClickPositionYAdjustedForScrolling);
        const QPoint end(w.cursorPositionAdjustedForScrollingX, w.cursorPositionAdjustedForScrollingY);
        // Press and cursor are both picture coordinates, moved into preview space by the current
        // scroll. The current tool tells drawShape which shape to draw.
        drawShape(g, w.currentTool, press - scroll, end - scroll, w.currentToolThickness);
        showPreview(w);
    }
    w.updateMarqueeOnCanvas();
}

// The colour shown on the canvas under the pointer, only over the picture itself.
void eyedropperStep(PaintingWindow& w, int x, int y) {
    if (!w.Canvas1 || !w.p)
        return;
    const bool onCanvas = x >= 0 && y >= 0 && x < w.Canvas1->width() && y < w.Canvas1->height();
    const double z = w.currentZoom > 0 ? w.currentZoom : 1.0;
    // Canvas point to picture point. For example, at z 2 with canvasXStart 10 and scroll 5, x 30
    // gives 15.
    const double pictureX = (x - w.canvasXStart) / z + w.distanceScrolledX;
    const double pictureY = (y - w.canvasYStart) / z + w.distanceScrolledY;
    const bool onPicture =
        pictureX >= 0 && pictureY >= 0 && pictureX < w.p->width() && pictureY < w.p->height();
    if (!onCanvas || !onPicture)
        return;
    // The colour is read from the canvas, so it is the colour as shown there. Option picks into
    // the background only when the eyedropper is the chosen tool. Option over another tool picks
    // into the foreground.
    const platform::Color colour = w.Canvas1->graphics().pixel(x, y);
    if (platform::Keyboard::AsyncOptionKey() && isTool(w.selectedTool, kEyedropperTool))
        w.setCurrentBackgroundColorTo(colour);
    else
        w.setCurrentForegroundColorTo(colour);
}

void moveSelectionEdges(PaintingWindow& w, int dx, int dy) {
    // Each step starts from the edges saved at the press, so the offsets of successive drag steps
    // do not add up.
    w.selectionLeft = w.selectionLeftWhenMouseWasPressedDown + dx;
    w.selectionRight = w.selectionRightWhenMouseWasPressedDown + dx;
    w.selectionTop = w.selectionTopWhenMouseWasPressedDown + dy;
    w.selectionBottom = w.selectionBottomWhenMouseWasPressedDown + dy;
}

void marqueeStep(PaintingWindow& w) {
    // A press outside the marquee draws a new rectangle once the pointer has moved. The rectangle
    // includes the cursor pixel and is clamped to the picture. For example, a press at (10, 10)
    // with the cursor at (4, 20) gives left 4, top 10, right 11, bottom 21, which is 7 by 11.
    const int kx0 = w.lastClickPositionXAdjustedForScrolling, ky0 = w.lastClickPositionYAdjustedForScrolling;
    const int cx = w.cursorPositionAdjustedForScrollingX, cy = w.cursorPositionAdjustedForScrollingY;
    if (w.userClickedInExistingMarquee) {
        w.marqueeIsBeingMoved = true;
        moveSelectionEdges(w, cx - kx0, cy - ky0);
        if (!w.moveFloatToolWasUsedWithMostRecentSelection)
            w.updateSelectionPicture();
    } else if (w.mouseMovedWhileDragging && w.p) {
        w.marqueeIsBeingDrawn = true;
        w.selectionLeft = std::max(0, std::min(kx0, cx));
        w.selectionTop = std::max(0, std::min(ky0, cy));
        w.selectionRight = std::min(w.p->width(), std::max(kx0 + 1, cx + 1));
        w.selectionBottom = std::min(w.p->height(), std::max(ky0 + 1, cy + 1));
        w.selectionWidth = w.selectionRight - w.selectionLeft;
        w.selectionHeight = w.selectionBottom - w.selectionTop;
        // An empty rectangle, for example from a press beyond the picture's right edge, deselects
        // and resets the bounds to the whole picture.
        if (w.selectionWidth > 0 && w.selectionHeight > 0) {
            w.selectionExists = true;
            w.updateSelectionPicture();
            w.restIdleTimers();
            platform::EnableMenuItems();
        } else {
            w.performDeselectAction();
            w.selectionLeft = w.selectionTop = 0;
            w.selectionWidth = w.selectionRight = w.p->width();
            w.selectionHeight = w.selectionBottom = w.p->height();
        }
    }
    w.updateCanvas();
    w.updateMarqueeOnCanvas();
}

void moveFloatStep(PaintingWindow& w) {
    // pressWithMoveFloat sets userClickedInExistingMarquee on each press with this chosen tool.
    // The float follows the pointer by the same press-based offset as a moved marquee.
    if (!w.userClickedInExistingMarquee)
        return;
    w.moveFloatToolWasUsedWithMostRecentSelection = true;
    moveSelectionEdges(w, w.cursorPositionAdjustedForScrollingX - w.lastClickPositionXAdjustedForScrolling,
                       w.cursorPositionAdjustedForScrollingY - w.lastClickPositionYAdjustedForScrolling);
    w.updateCanvas();
    w.updateMarqueeOnCanvas();
}

} // namespace

void PaintingWindow::Canvas1_MouseDrag(int x, int y) {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Canvas1.mouseDrag"), [&] {
        // The previous cursor is saved before it is recomputed, because the pencil draws from it.
        const int px = cursorPositionAdjustedForScrollingX;
        const int py = cursorPositionAdjustedForScrollingY;
        determineCursorPositionAdjustedForScrolling(x, y);
        // Once set, the flag stays true until the next press clears it.
        if (cursorPositionAdjustedForScrollingX != lastClickPositionXAdjustedForScrolling ||
            cursorPositionAdjustedForScrollingY != lastClickPositionYAdjustedForScrolling)
            mouseMovedWhileDragging = true;
        if (Canvas1) {
            autoScroll(ScrollBarX, x, Canvas1->width());
            autoScroll(ScrollBarY, y, Canvas1->height());
        }

        // The branch follows currentTool, the tool in effect, so a space-hand pans even while the
        // pencil is chosen. Line is tested before the other shapes.
        if (isTool(currentTool, kPencilTool))
            pencilStep(*this, px, py);
        else if (isTool(currentTool, kHandTool))
            handStep(*this, x, y);
        else if (isTool(currentTool, kLineTool))
            lineStep(*this);
        else if (isShapeTool(currentTool))
            shapeStep(*this);
        else if (isTool(currentTool, kEyedropperTool))
            eyedropperStep(*this, x, y);
        else if (isTool(currentTool, kMarqueeTool))
            marqueeStep(*this);
        else if (isTool(currentTool, kMoveFloatTool))
            moveFloatStep(*this);

        updateInfoText();
    });
}
