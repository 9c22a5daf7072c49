// A press on the canvas: records where the gesture starts and does what the tool does at once.
#include "document/paintingwindow.h"
#include "platform/graphics.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"
#include "tools/toolnames.h"

using namespace tools;

namespace {

void pressWithMarquee(PaintingWindow& w) {
    // A press inside the selection makes the drag move the marquee. A press outside deselects, so
    // marqueeStep draws a new rectangle.
    w.userClickedInExistingMarquee = false;
    if (!w.selectionExists)
        return;
    if (w.isCursorInsideSelectedArea())
        w.userClickedInExistingMarquee = true;
    else
        w.performDeselectAction();
}

// Lifts the selection (the whole picture, unseen, when there is none) into a float above a hole of
// the background colour, on the first press after the tool was chosen.
void pressWithMoveFloat(PaintingWindow& w) {
    if (!w.selectionExists) {
        w.marchingAntsShouldBeHidden = true;
        w.performSelectAllAction(false);
    }
    w.userClickedInExistingMarquee = true;
    // The flag limits the hole to the first press after the tool is chosen. Later presses move the
    // same float without clearing again.
    if (!w.selHasBeenClearedSinceMoveFloatToolWasChosen && w.p) {
        w.selHasBeenClearedSinceMoveFloatToolWasChosen = true;
        const QRect hole(w.selectionLeft, w.selectionTop, w.selectionWidth, w.selectionHeight);
        HistoryChanges::Area cleared(*w.historyChanges, hole);
        platform::Graphics& g = w.p->graphics();
        g.foreColor = w.currentBackgroundColor;
        g.fillRect(hole.x(), hole.y(), hole.width(), hole.height());
        // The fore colour is restored so later drawing uses the foreground again.
        g.foreColor = w.currentForegroundColor;
    }
}

} // namespace

bool PaintingWindow::Canvas1_MouseDown(int x, int y) {
    return TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Canvas1.mouseDown"), [&] {
        if (MarqueeTimer)
            MarqueeTimer->setMode(platform::TimerMode::Off);
        // Records the press in view and picture coordinates, the scroll and the selection edges.
        // The drag steps measure from these, and the per-gesture flags are cleared for the new
        // gesture.
        determineLastClickPosition(x, y);
        lastClickPositionXAdjustedForScrolling = platform::toInt(lastClickPositionX + distanceScrolledX);
        lastClickPositionYAdjustedForScrolling = platform::toInt(lastClickPositionY + distanceScrolledY);
        determineCursorPositionAdjustedForScrolling(x, y);
        distanceScrolledXWhenLastClicked = distanceScrolledX;
        distanceScrolledYWhenLastClicked = distanceScrolledY;
        selectionLeftWhenMouseWasPressedDown = selectionLeft;
        selectionTopWhenMouseWasPressedDown = selectionTop;
        selectionRightWhenMouseWasPressedDown = selectionRight;
        selectionBottomWhenMouseWasPressedDown = selectionBottom;
        mouseMovedWhileDragging = false;
        moveFloatToolWasUsedWithMostRecentSelection = false;
        pencilMarkHasBeenDrawnSinceLastMouseDown = false;

        // A history append owed after a fade happens once, on the next press with a drawing tool.
        if (needToAppendCurrentStateToHistoryAfterFade && isDrawingTool(currentTool)) {
            needToAppendCurrentStateToHistoryAfterFade = false;
            appendCurrentStateToHistory();
        }

        if (isTool(currentTool, kPencilTool)) {
            // The pencil draws in its drag events.
        } else if (isTool(currentTool, kPaintBucketTool)) {
            spillPaint();
            if (selectionExists) {
                updateSelectionPicture();
                updateMarqueeOnCanvas();
            }
        } else if (isTool(currentTool, kEyedropperTool)) {
            // The colour is picked in the drag events.
        } else if (isTool(currentTool, kZoomInTool)) {
            recalculateWindowMaxWidthAndHeight();
            attemptToZoomIn();
        } else if (isTool(currentTool, kZoomOutTool)) {
            recalculateWindowMaxWidthAndHeight();
            attemptToZoomOut();
        } else if (isTool(selectedTool, kMarqueeTool) && !isTool(currentTool, kHandTool)) {
            pressWithMarquee(*this);
        } else if (isTool(selectedTool, kMoveFloatTool)) {
            pressWithMoveFloat(*this);
        }
    });
}
