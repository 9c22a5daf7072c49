// From canvas pixels to picture pixels, with the tools' constraints; the preview picture.
#include "document/paintingwindow.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"
#include "tools/pointerconstraints.h"
#include "tools/toolnames.h"

#include <cstdlib>

using namespace tools;
using platform::toInt;

namespace {

// A zero or negative currentZoom counts as 1, so the divisions by the zoom below never divide by
// zero or flip the sign.
double zoomOf(const PaintingWindow& w) {
    return w.currentZoom > 0 ? w.currentZoom : 1.0;
}

} // namespace

// The canvas origin is subtracted, the result is divided by the zoom and the scroll is added. For
// example, x 130, canvasXStart 10, zoom 4 and scrolled 5 give 120 / 4 + 5 = 35. The shape offset,
// the pencil's axis lock and the shift constraints are then applied in that order, all measured
// from the stored press point.
void PaintingWindow::determineCursorPositionAdjustedForScrolling(int x, int y) {
    // The previous result is kept so that a locked pencil stroke can hold one coordinate still.
    const int previousX = cursorPositionAdjustedForScrollingX;
    const int previousY = cursorPositionAdjustedForScrollingY;
    const double z = zoomOf(*this);
    cursorPositionX = x - canvasXStart;
    cursorPositionY = y - canvasYStart;
    QPoint pointer(toInt(cursorPositionX / z + distanceScrolledX),
                   toInt(cursorPositionY / z + distanceScrolledY));
    const QPoint press(lastClickPositionXAdjustedForScrolling, lastClickPositionYAdjustedForScrolling);

    if (isShapeTool(selectedTool))
        pointer = applyShapeOffset(pointer, press);

    const bool shift = platform::Keyboard::AsyncShiftKey();
    if (platform::MouseDown() && isTool(currentTool, kPencilTool) && shift) {
        // The axis is chosen once per shift drag: vertical when the pointer has moved further down
        // than across. For example, press (10, 10) and pointer (12, 20) lock it vertically, and X
        // then stays at its previous value.
        if (!lockPencilDrawingDirection) {
            lockPencilDrawingDirection = true;
            pencilDrawingDirection = std::abs(pointer.x() - press.x()) < std::abs(pointer.y() - press.y())
                                         ? QStringLiteral("vertical")
                                         : QStringLiteral("horizontal");
        }
        if (pencilDrawingDirection == QLatin1String("vertical"))
            pointer.setX(previousX);
        else
            pointer.setY(previousY);
    } else {
        // Releasing the button or shift, or using another tool, frees the lock, so the next shift
        // drag chooses its axis again.
        lockPencilDrawingDirection = false;
    }

    if (shift) {
        if (isShapeTool(currentTool))
            pointer = constrainToSquare(pointer, press);
        else if (isTool(currentTool, kLineTool))
            pointer = constrainToLineAngle(pointer, press);
    }

    cursorPositionAdjustedForScrollingX = pointer.x();
    cursorPositionAdjustedForScrollingY = pointer.y();
    updateInfoText();
}

// Stores the press in picture units without the scroll added, from the canvas offset saved by the
// last cursor mapping, so that mapping must run first; the arguments are not read.
void PaintingWindow::determineLastClickPosition(int, int) {
    const double z = zoomOf(*this);
    lastClickPositionX = cursorPositionX / z;
    lastClickPositionY = cursorPositionY / z;
}

// The preview is reset first, so any early return leaves none. Its size is the canvas less a
// margin on each side, over the zoom: a canvas 520 wide with canvasXStart 10 at zoom 2 gives (520
// - 20) / 2 = 250. The visible part of p is copied from the scroll offset.
void PaintingWindow::updatePreviewPicture() {
    previewPicture.reset();
    if (!Canvas1 || !p)
        return;
    const double z = zoomOf(*this);
    const int width = toInt((Canvas1->width() - 2 * canvasXStart) / z);
    const int height = toInt((Canvas1->height() - 2 * canvasYStart) / z);
    previewPicture = platform::Picture::create(width, height);
    if (!previewPicture)
        return;
    platform::Graphics& g = previewPicture->graphics();
    g.useOldRenderer = true;
    g.drawPicture(*p, 0, 0, width, height, distanceScrolledX, distanceScrolledY, width, height);
    // The pen takes the tool's thickness and the foreground colour, so drawing into the preview
    // matches the tool.
    g.penWidth = currentToolThickness;
    g.penHeight = currentToolThickness;
    g.foreColor = currentForegroundColor;
}
