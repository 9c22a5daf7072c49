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
#include <utility>

using namespace tools;

namespace {

// Sets the button's picture and its checked state together; a null button is skipped.
void showButton(platform::Canvas* button, const platform::PicturePtr& picture, bool chosen = false) {
    if (!button)
        return;
    button->setBackdrop(picture);
    button->setChecked(chosen);
}

using ButtonMember = platform::Canvas* PaintingWindow::*;

// A tool's button, the tools it shows as chosen and its two pictures.
struct ToolButton {
    // A pointer to the window member that holds the button, read for a given window through
    // w.*button.
    ButtonMember button;
    const QString& tool;
    // Equal to tool when the tool has no filled form, so buttonOf can test both names without a
    // special case.
    const QString& filledTool; // the tool again when it has no filled form
    const platform::PicturePtr& atRest;
    const platform::PicturePtr& asChosen;
};

// Built once on first call, and the table is never changed after that.
std::span<const ToolButton> toolButtons() {
    namespace I = TessivarImages;
    static const ToolButton buttons[] = {
        {&PaintingWindow::MarqueeToolCanvas, kMarqueeTool, kMarqueeTool, I::marqueeToolUnselected,
         I::marqueeToolSelected},
        {&PaintingWindow::MoveFloatToolCanvas, kMoveFloatTool, kMoveFloatTool, I::MoveFloatToolUnselected,
         I::MoveFloatToolSelected},
        {&PaintingWindow::PencilToolCanvas, kPencilTool, kPencilTool, I::PencilToolUnselected,
         I::PencilToolSelected},
        {&PaintingWindow::PaintBucketToolCanvas, kPaintBucketTool, kPaintBucketTool,
         I::PaintBucketToolUnselected, I::PaintBucketToolSelected},
        {&PaintingWindow::LineToolCanvas, kLineTool, kLineTool, I::lineToolUnselected, I::lineToolSelected},
        {&PaintingWindow::RectangleToolCanvas, kRectangleTool, kRectangleFilledTool,
         I::RectangleToolUnselected, I::RectangleToolSelected},
        {&PaintingWindow::OvalToolCanvas, kOvalTool, kOvalFilledTool, I::OvalToolUnselected,
         I::OvalToolSelected},
        {&PaintingWindow::EyedropperToolCanvas, kEyedropperTool, kEyedropperTool, I::eyedropperToolUnselected,
         I::eyedropperToolSelected},
        {&PaintingWindow::HandToolCanvas, kHandTool, kHandTool, I::handToolUnselected, I::handToolSelected},
        {&PaintingWindow::ZoomToolCanvas, kZoomTool, kZoomTool, I::zoomToolUnselected, I::zoomToolSelected},
    };
    return buttons;
}

// The button that shows a tool as chosen; null for a name that is no tool.
ButtonMember buttonOf(const QString& tool) {
    // The first match wins, and case is ignored. The filled names match the rectangle and oval
    // buttons, so a filled shape still lights its shape's button.
    for (const ToolButton& b : toolButtons())
        if (isTool(tool, b.tool) || isTool(tool, b.filledTool))
            return b.button;
    return nullptr;
}

// Every tool button at rest but the chosen one. Each button's state is set once, the chosen one
// last, so that a screen reader hears one change of tool.
void showButtons(PaintingWindow& w, ButtonMember chosen) {
    for (const ToolButton& b : toolButtons())
        if (b.button != chosen)
            showButton(w.*b.button, b.atRest);
    // When chosen is null, as it is for an unknown name, every button stays at rest.
    for (const ToolButton& b : toolButtons())
        if (b.button == chosen)
            showButton(w.*b.button, b.asChosen, true);
}

// Keeps a selection that reaches past the picture's edges to its part inside the picture.
void clampSelectionIntoPicture(PaintingWindow& w) {
    // With no picture both limits are zero. For example, left -5 and right 40 on a picture 32 wide
    // become 0 and 32, which gives a width of 32.
    const int pictureWidth = w.p ? w.p->width() : 0;
    const int pictureHeight = w.p ? w.p->height() : 0;
    w.selectionLeft = std::max(0, w.selectionLeft);
    w.selectionTop = std::max(0, w.selectionTop);
    w.selectionRight = std::min(w.selectionRight, pictureWidth);
    w.selectionBottom = std::min(w.selectionBottom, pictureHeight);
    w.selectionWidth = w.selectionRight - w.selectionLeft;
    w.selectionHeight = w.selectionBottom - w.selectionTop;
}

// The thickness controls serve the pencil, the line and the outline shapes, while the filled
// shapes leave them off. The Filled box is on for any shape, and antialiasing is on for the line
// and both ovals.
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

// Stores the choice and redraws the buttons, then does the bookkeeping for that tool. Only after
// that does it set currentTool, flatten the picture, update the selection and enable the controls.
// Through all of these steps, previous still holds the tool in effect before the call.
void PaintingWindow::setSelectedToolTo(const QString& toolName) {
    const QString previous = currentTool;
    // A second choice of the move-float tool keeps the float in place, also while Space or Option
    // has a temporary tool in effect (which would otherwise re-copy the picture over the float).
    if (isTool(toolName, kMoveFloatTool) &&
        (isTool(previous, kMoveFloatTool) || isTool(selectedTool, kMoveFloatTool)))
        return;

    selectedTool = toolName;
    const ButtonMember chosen = buttonOf(selectedTool);
    showButtons(*this, chosen);
    if (isTool(selectedTool, kMarqueeTool)) {
        // Going back to the marquee after a float that was made without a selection merges the
        // float into the picture and drops the selection.
        if (isTool(previous, kMoveFloatTool) && moveFloatToolWasUsedWithoutASelection) {
            flattenPicture(true);
            performDeselectAction();
        }
        marchingAntsShouldBeHidden = false;
    } else if (isTool(selectedTool, kMoveFloatTool)) {
        // These flags record how the float began, and the marquee branch reads them when the tool
        // is left.
        selHasBeenClearedSinceMoveFloatToolWasChosen = false;
        if (selectionExists) {
            moveFloatToolWasUsedWithoutASelection = false;
            // The float keeps only the part of the selection that lies on the picture.
            clampSelectionIntoPicture(*this);
        } else {
            moveFloatToolWasUsedWithoutASelection = true;
        }
    } else if (!chosen) {
        // After the message, the unknown name is still stored in selectedTool and then in
        // currentTool, and no button shows as chosen.
        platform::MsgBox("Sorry, but " + toolName + " is not a valid tool.");
    }

    currentTool = selectedTool;
    // Runs for every choice that gets past the early return.
    flattenPicture(false);
    // For tools other than move-float, hidden marching ants mean the selection is dropped.
    if (isTool(selectedTool, kMoveFloatTool))
        updateSelectionPicture();
    else if (marchingAntsShouldBeHidden)
        performDeselectAction();

    enableControlsFor(*this, currentTool);

    // A marquee move still in progress is recorded in the history once the marquee is left.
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
    // Without a checkbox, the outline form is chosen.
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    setSelectedToolTo(filled ? kRectangleFilledTool : kRectangleTool);
    return false;
}
bool PaintingWindow::OvalToolCanvas_MouseDown(int, int) {
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    setSelectedToolTo(filled ? kOvalFilledTool : kOvalTool);
    return false;
}

// Two presses fewer than 35 ticks apart and within 3 pixels of each other on each axis count as a
// double click. A double click resets the zoom to 1 around the centre of the view: scrolled 100, a
// canvas 400 wide and zoom 2 give 100 + 200 / 2 = 200. Every press is recorded, so a third quick
// press pairs with the second.
bool PaintingWindow::ZoomToolCanvas_MouseDown(int x, int y) {
    setSelectedToolTo(kZoomTool);
    const qint64 now = platform::Ticks();
    const bool doubleClick = now - ticksAsOfLastZoomToolCanvasMouseClick < 35 &&
                             std::abs(mouseXAsOfLastZoomToolCanvasClick - x) < 4 &&
                             std::abs(mouseYAsOfLastZoomToolCanvasClick - y) < 4;
    // The positive zoom keeps the division defined.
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

// Acts only while a rectangle or an oval is chosen. For other tools, the box is read when a
// shape's button is pressed.
void PaintingWindow::FilledCheckbox_Action() {
    const bool filled = FilledCheckbox && FilledCheckbox->value();
    if (isTool(selectedTool, kOvalTool) || isTool(selectedTool, kOvalFilledTool))
        setSelectedToolTo(filled ? kOvalFilledTool : kOvalTool);
    else if (isTool(selectedTool, kRectangleTool) || isTool(selectedTool, kRectangleFilledTool))
        setSelectedToolTo(filled ? kRectangleFilledTool : kRectangleTool);
}
