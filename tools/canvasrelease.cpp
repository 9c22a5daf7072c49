// The release: commits a previewed line or shape, records the gesture and restores the tool.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/graphics.h"
#include "platform/timer.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"
#include "tools/shapegeometry.h"
#include "tools/toolnames.h"

using namespace tools;

namespace {

// Draws the line or shape of tool into the document picture, clipped to the selection rectangle
// (the whole picture without a selection): the stroke is drawn black into the mask of a picture
// filled with the foreground colour, which is then laid onto the picture. The stroke picture covers
// only the part of that rectangle the stroke can reach.
void commitStroke(PaintingWindow& w, const QString& tool, bool line) {
    if (!w.p)
        return;
    const QPoint press(w.lastClickPositionXAdjustedForScrolling, w.lastClickPositionYAdjustedForScrolling);
    const QPoint end(w.cursorPositionAdjustedForScrollingX, w.cursorPositionAdjustedForScrollingY);
    const int t = w.currentToolThickness;
    const QRect clip = QRect(w.selectionLeft, w.selectionTop, w.selectionWidth, w.selectionHeight)
                           .intersected(QRect(0, 0, w.p->width(), w.p->height()));
    const QRect area = strokeBounds(line ? kLineTool : tool, press, end, t).intersected(clip);
    if (area.isEmpty())
        return;

    platform::PicturePtr stroke = platform::Picture::create(area.width(), area.height());
    if (!stroke)
        return;
    stroke->graphics().useOldRenderer = true;
    platform::PicturePtr mask = stroke->mask(true);
    platform::Graphics& m = mask->graphics();
    m.useOldRenderer = !(w.AntialaisedCheckBox && w.AntialaisedCheckBox->value());
    m.foreColor = platform::RGB(255, 255, 255);
    m.fillRect(0, 0, area.width(), area.height());
    stroke->graphics().foreColor = w.currentForegroundColor;
    stroke->graphics().fillRect(0, 0, area.width(), area.height());
    m.foreColor = platform::RGB(0, 0, 0);
    m.penWidth = t;
    m.penHeight = t;

    const QPoint origin = area.topLeft();
    if (line)
        drawLineStroke(m, press - origin, end - origin, t);
    else
        drawShape(m, tool, press - origin, end - origin, t);
    HistoryChanges::Area drawn(*w.historyChanges, area);
    w.p->graphics().drawPicture(*stroke, area.x(), area.y());
}

} // namespace

void PaintingWindow::Canvas1_MouseUp(int x, int y) {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Canvas1.mouseUp"), [&] {
        // The pencil and the eyedropper act in the drag events; a click released before the first
        // of them still leaves its dot or picks its colour, as a click held a moment longer does.
        if (Canvas1 && !Canvas1->draggedSincePress() &&
            (isTool(currentTool, kPencilTool) || isTool(currentTool, kEyedropperTool)))
            Canvas1_MouseDrag(x, y);
        if (lineIsBeingDrawn) {
            lineIsBeingDrawn = false;
            commitStroke(*this, currentTool, true);
            updateSelectionPicture();
        }
        if (primitiveIsBeingDrawn) {
            primitiveIsBeingDrawn = false;
            commitStroke(*this, currentTool, false);
            updateSelectionPicture();
        }
        if (marqueeIsBeingDrawn || marqueeIsBeingMoved) {
            marqueeIsBeingDrawn = false;
            marqueeIsBeingMoved = false;
            appendCurrentStateToHistory();
        }
        if (!mouseMovedWhileDragging && isTool(currentTool, kMarqueeTool) &&
            !moveFloatToolWasUsedWithMostRecentSelection)
            performDeselectAction();
        const bool recordsEveryGesture =
            !isTool(selectedTool, kHandTool) && !isTool(selectedTool, kZoomTool) &&
            !isTool(selectedTool, kEyedropperTool) && !isTool(selectedTool, kMarqueeTool) &&
            !isTool(selectedTool, kMoveFloatTool);
        if (recordsEveryGesture) {
            markDocumentChanged();
            appendCurrentStateToHistory();
        }
        if (isTool(selectedTool, kMoveFloatTool) &&
            (cursorPositionAdjustedForScrollingX != lastClickPositionXAdjustedForScrolling ||
             cursorPositionAdjustedForScrollingY != lastClickPositionYAdjustedForScrolling)) {
            markDocumentChanged();
            appendCurrentStateToHistory();
        }
        lockPencilDrawingDirection = false;
        currentTool = selectedTool;
        if (MarqueeTimer)
            MarqueeTimer->setMode(platform::TimerMode::Multiple);
        restIdleTimers();
        updateCanvas();
        updateMarqueeOnCanvas();
    });
}
