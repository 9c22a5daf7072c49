// Placeholders for the painting tools until they are built; each keeps the window's state
// consistent so the document window works without them.
#include "document/paintingwindow.h"

#include "platform/graphics.h"

// The tool the user chose and the tool in use get the same name. The pointer mapping reads
// selectedTool for the shape offset and currentTool for the shift constraints.
void PaintingWindow::setSelectedToolTo(const QString& toolName) {
    selectedTool = toolName;
    currentTool = toolName;
}
void PaintingWindow::updatePreviewPicture() {}
void PaintingWindow::determineCursorPositionAdjustedForScrolling(int, int) {}
void PaintingWindow::determineLastClickPosition(int, int) {}
void PaintingWindow::updateMarqueeOnCanvas() {}
void PaintingWindow::spillPaint() {}
void PaintingWindow::floodFill() {}
bool PaintingWindow::isCursorInsideSelectedArea() {
    return false;
}
// The selection's bounds become the whole picture, or zero when there is no picture, and its copy
// is dropped, so later code sees a consistent state with no selection.
void PaintingWindow::performDeselectAction() {
    selectionExists = false;
    selectionPicture.reset();
    selectionLeft = selectionTop = 0;
    selectionWidth = selectionRight = p ? p->width() : 0;
    selectionHeight = selectionBottom = p ? p->height() : 0;
}
void PaintingWindow::updateSelectionPicture() {}
void PaintingWindow::performSelectAllAction(bool) {}
// The thickness is clamped to 1 to 12: 0 becomes 1, 15 becomes 12 and 7 stays 7.
void PaintingWindow::setCurrentToolThicknessTo(int thickness) {
    currentToolThickness = thickness < 1 ? 1 : (thickness > 12 ? 12 : thickness);
    if (p) {
        // The pen's width and height both get the thickness, so the pen is square; with no picture
        // only the stored thickness changes.
        p->graphics().penWidth = currentToolThickness;
        p->graphics().penHeight = currentToolThickness;
    }
}
void PaintingWindow::setThicknessControlsEnabled(bool) {}
bool PaintingWindow::Canvas1_MouseDown(int, int) {
    return false;
}
void PaintingWindow::Canvas1_MouseDrag(int, int) {}
void PaintingWindow::Canvas1_MouseUp(int, int) {}
void PaintingWindow::TempToolSenserTimer_Action() {}
void PaintingWindow::MarqueeTimer_Action() {}
bool PaintingWindow::PencilToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::HandToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::LineToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::RectangleToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::PaintBucketToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::ZoomToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::MarqueeToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::EyedropperToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::MoveFloatToolCanvas_MouseDown(int, int) {
    return false;
}
bool PaintingWindow::OvalToolCanvas_MouseDown(int, int) {
    return false;
}
void PaintingWindow::FilledCheckbox_Action() {}
bool PaintingWindow::ThicknessNumberCanvas_MouseDown(int, int) {
    return false;
}
void PaintingWindow::ThicknessNumberCanvas_Paint(platform::Graphics&) {}
void PaintingWindow::ThicknessArrows_MouseUp(int, int) {}
void PaintingWindow::ThicknessArrows_Open() {}
void PaintingWindow::ThicknessArrows_MouseDrag(int, int) {}
bool PaintingWindow::ThicknessArrows_MouseDown(int, int) {
    return false;
}
void PaintingWindow::ToolThicknessContextualMenu_Open() {}
void PaintingWindow::ToolThicknessContextualMenu_Action(const QString&) {}
