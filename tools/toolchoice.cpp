// Choosing a tool: the tool palette's buttons, the Filled box and setSelectedToolTo.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "platform/ticks.h"
#include "session/tessivarimages.h"
#include "tools/toolnames.h"

#include <algorithm>
#include <cstdlib>

using namespace tools;

namespace {

void showButton(platform::Canvas* button, const platform::PicturePtr& picture, bool chosen = false) {
    if (!button)
        return;
    button->setBackdrop(picture);
    button->setChecked(chosen);
}

void showAllButtonsUnchosen(PaintingWindow& w) {
    namespace I = TessivarImages;
    showButton(w.MarqueeToolCanvas, I::marqueeToolUnselected);
    showButton(w.MoveFloatToolCanvas, I::MoveFloatToolUnselected);
    showButton(w.PencilToolCanvas, I::PencilToolUnselected);
    showButton(w.PaintBucketToolCanvas, I::PaintBucketToolUnselected);
    showButton(w.LineToolCanvas, I::lineToolUnselected);
    showButton(w.RectangleToolCanvas, I::RectangleToolUnselected);
    showButton(w.OvalToolCanvas, I::OvalToolUnselected);
    showButton(w.EyedropperToolCanvas, I::eyedropperToolUnselected);
    showButton(w.HandToolCanvas, I::handToolUnselected);
    showButton(w.ZoomToolCanvas, I::zoomToolUnselected);
}

// The chosen button of a tool that is neither the marquee nor the move-float tool; false for a
// name that is no tool.
bool showChosenButton(PaintingWindow& w, const QString& tool) {
    namespace I = TessivarImages;
    if (isTool(tool, kPencilTool))
        showButton(w.PencilToolCanvas, I::PencilToolSelected, true);
    else if (isTool(tool, kEyedropperTool))
        showButton(w.EyedropperToolCanvas, I::eyedropperToolSelected, true);
    else if (isTool(tool, kHandTool))
        showButton(w.HandToolCanvas, I::handToolSelected, true);
    else if (isTool(tool, kLineTool))
        showButton(w.LineToolCanvas, I::lineToolSelected, true);
    else if (isTool(tool, kPaintBucketTool))
        showButton(w.PaintBucketToolCanvas, I::PaintBucketToolSelected, true);
    else if (isTool(tool, kZoomTool))
        showButton(w.ZoomToolCanvas, I::zoomToolSelected, true);
    else if (isTool(tool, kRectangleTool) || isTool(tool, kRectangleFilledTool))
        showButton(w.RectangleToolCanvas, I::RectangleToolSelected, true);
    else if (isTool(tool, kOvalTool) || isTool(tool, kOvalFilledTool))
        showButton(w.OvalToolCanvas, I::OvalToolSelected, true);
    else
        return false;
    return true;
}

// Keeps a selection that reaches past the picture's edges to its part inside the picture.
void clampSelectionIntoPicture(PaintingWindow& w) {
    const int pictureWidth = w.p ? w.p->width() : 0;
    const int pictureHeight = w.p ? w.p->height() : 0;
    w.selectionLeft = std::max(0, w.selectionLeft);
    w.selectionTop = std::max(0, w.selectionTop);
    w.selectionRight = std::min(w.selectionRight, pictureWidth);
    w.selectionBottom = std::min(w.selectionBottom, pictureHeight);
    w.selectionWidth = w.selectionRight - w.selectionLeft;
    w.selectionHeight = w.selectionBottom - w.selectionTop;
}

void enableControlsFor(PaintingWindow& w, const QString& tool) {
    const bool pen = isTool(tool, kPencilTool) || isTool(tool, kLineTool) || isTool(tool, kRectangleTool) ||
                     isTool(tool, kOvalTool);
    const bool filled = isShapeTool(tool);
    const bool antialiased =
        isTool(tool, kLineTool) || isTool(tool, kOvalTool) || isTool(tool, kOvalFilledTool);
    w.setThicknessControlsEnabled(pen);
    if (w.FilledCheckbox)
        w.FilledCheckbox->setEnabled(filled);
    if (w.AntialaisedCheckBox)
        w.AntialaisedCheckBox->setEnabled(antialiased);
}

} // namespace

void PaintingWindow::setSelectedToolTo(const QString& toolName) {
    const QString previous = currentTool;
    // A second choice of the move-float tool keeps the float in place, also while Space or Option
    // has a temporary tool in effect (which would otherwise re-copy the picture over the float).
    if (isTool(toolName, kMoveFloatTool) &&
        (isTool(previous, kMoveFloatTool) || isTool(selectedTool, kMoveFloatTool)))
        return;

    selectedTool = toolName;
    showAllButtonsUnchosen(*this);
    if (isTool(selectedTool, kMarqueeTool)) {
        showButton(MarqueeToolCanvas, TessivarImages::marqueeToolSelected, true);
        if (isTool(previous, kMoveFloatTool) && moveFloatToolWasUsedWithoutASelection) {
            flattenPicture(true);
            performDeselectAction();
        }
        marchingAntsShouldBeHidden = false;
    } else if (isTool(selectedTool, kMoveFloatTool)) {
        showButton(MoveFloatToolCanvas, TessivarImages::MoveFloatToolSelected, true);
        selHasBeenClearedSinceMoveFloatToolWasChosen = false;
        if (selectionExists) {
            moveFloatToolWasUsedWithoutASelection = false;
            clampSelectionIntoPicture(*this);
        } else {
            moveFloatToolWasUsedWithoutASelection = true;
        }
    } else if (!showChosenButton(*this, selectedTool)) {
        platform::MsgBox("Sorry, but " + toolName + " is not a valid tool.");
    }

    currentTool = selectedTool;
    flattenPicture(false);
    if (isTool(selectedTool, kMoveFloatTool))
        updateSelectionPicture();
    else if (marchingAntsShouldBeHidden)
        performDeselectAction();

    enableControlsFor(*this, currentTool);

    if (isTool(previous, kMarqueeTool) && marqueeIsBeingMoved) {
        marqueeIsBeingMoved = false;
        appendCurrentStateToHistory();
    }
}

bool PaintingWindow::PencilToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kPencilTool);
    return false;
}
bool PaintingWindow::HandToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kHandTool);
    return false;
}
bool PaintingWindow::LineToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kLineTool);
    return false;
}
bool PaintingWindow::PaintBucketToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kPaintBucketTool);
    return false;
}
bool PaintingWindow::MarqueeToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kMarqueeTool);
    return false;
}
bool PaintingWindow::EyedropperToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kEyedropperTool);
    return false;
}
bool PaintingWindow::MoveFloatToolCanvas_MouseDown(int, int) {
    setSelectedToolTo(kMoveFloatTool);
    return false;
}
bool PaintingWindow::RectangleToolCanvas_MouseDown(int, int) {
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    setSelectedToolTo(filled ? kRectangleFilledTool : kRectangleTool);
    return false;
}
bool PaintingWindow::OvalToolCanvas_MouseDown(int, int) {
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    setSelectedToolTo(filled ? kOvalFilledTool : kOvalTool);
    return false;
}

bool PaintingWindow::ZoomToolCanvas_MouseDown(int x, int y) {
    setSelectedToolTo(kZoomTool);
    const qint64 now = platform::Ticks();
    const bool doubleClick = now - ticksAsOfLastZoomToolCanvasMouseClick < 35 &&
                             std::abs(mouseXAsOfLastZoomToolCanvasClick - x) < 4 &&
                             std::abs(mouseYAsOfLastZoomToolCanvasClick - y) < 4;
    if (doubleClick && Canvas1 && currentZoom > 0) {
        lastClickPositionXAdjustedForScrolling =
            platform::toInt(distanceScrolledX + (0.5 * Canvas1->width()) / currentZoom);
        lastClickPositionYAdjustedForScrolling =
            platform::toInt(distanceScrolledY + (0.5 * Canvas1->height()) / currentZoom);
        setCurrentZoomTo(1.0);
    }
    ticksAsOfLastZoomToolCanvasMouseClick = int(now);
    mouseXAsOfLastZoomToolCanvasClick = x;
    mouseYAsOfLastZoomToolCanvasClick = y;
    return false;
}

void PaintingWindow::FilledCheckbox_Action() {
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    if (isTool(selectedTool, kOvalTool) || isTool(selectedTool, kOvalFilledTool))
        setSelectedToolTo(filled ? kOvalFilledTool : kOvalTool);
    else if (isTool(selectedTool, kRectangleTool) || isTool(selectedTool, kRectangleFilledTool))
        setSelectedToolTo(filled ? kRectangleFilledTool : kRectangleTool);
}
