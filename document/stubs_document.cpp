// Placeholders for the document window until it is built.
#include "document/paintingwindow.h"

#include "platform/graphics.h"

// Every drawing, scrolling and zoom member here does nothing: a window built with these draws
// nothing, and it keeps its scroll bars, zoom and size limits as they are.
void PaintingWindow::updateCanvas() {}
void PaintingWindow::updateCanvas(int, int, int, int) {}
void PaintingWindow::updateScrollBars() {}
void PaintingWindow::setPTo(PicturePtr) {}
void PaintingWindow::appendCurrentStateToHistory() {}
void PaintingWindow::flattenPicture(bool) {}
void PaintingWindow::showEntireCanvasIfPossible() {}
void PaintingWindow::setCurrentZoomTo(double) {}
void PaintingWindow::attemptToZoomIn() {}
void PaintingWindow::attemptToZoomOut() {}
void PaintingWindow::recalculateWindowMaxWidthAndHeight() {}
void PaintingWindow::updateFrameAroundEmptyPortionOfCanvas() {}
void PaintingWindow::updateInfoText() {}
void PaintingWindow::Canvas1_Paint(platform::Graphics&) {}
void PaintingWindow::Canvas1_MouseMove(int, int) {}
void PaintingWindow::Canvas1_MouseExit() {}
void PaintingWindow::Canvas1_MouseEnter() {}
void PaintingWindow::ScrollBarY_ValueChanged() {}
void PaintingWindow::ScrollBarX_ValueChanged() {}
void PaintingWindow::ZoomContextualMenu_Open() {}
void PaintingWindow::ZoomContextualMenu_Action(const QString&) {}
// Each menu action here returns false for every call and changes nothing.
bool PaintingWindow::_EditUndo_Action() {
    return false;
}
bool PaintingWindow::_EditRedo_Action() {
    return false;
}
bool PaintingWindow::_EditZoomIn_Action() {
    return false;
}
bool PaintingWindow::_EditZoomOut_Action() {
    return false;
}
bool PaintingWindow::_WindowZoom_Action() {
    return false;
}
bool PaintingWindow::_WindowMinimize_Action() {
    return false;
}

// The defaulted constructor does no layout or binding, and layout, bindEvents and addMenuHandlers
// below are empty, so no controls or handlers get set up.
PaintingWindow::PaintingWindow() = default;
void PaintingWindow::layout() {}
void PaintingWindow::bindEvents() {}
void PaintingWindow::addMenuHandlers() {}
void PaintingWindow::eventOpen() {}
// Returns false for every call, whatever the argument.
bool PaintingWindow::eventCancelClose(bool) {
    return false;
}
void PaintingWindow::eventClose() {}
void PaintingWindow::eventActivate() {}
void PaintingWindow::eventResized() {}
void PaintingWindow::eventMoved() {}
void PaintingWindow::eventRestore() {}
bool PaintingWindow::eventMouseDown(int, int) {
    return false;
}
void PaintingWindow::eventEnableMenuItems() {}

// Keeps only the window's address, not a copy, so the window must outlive the state; restore below
// does nothing.
HistoryState::HistoryState(PaintingWindow& window) : ParentWindow(&window) {}
void HistoryState::restore() {}
