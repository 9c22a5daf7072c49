// Placeholders for the clipboard edits, key commands and colours until they are built.
#include "document/paintingwindow.h"

#include "platform/graphics.h"

// When there is a picture, its pen colour follows the foreground, so later drawing into p uses it;
// the background colour is only stored.
void PaintingWindow::setCurrentForegroundColorTo(Color color) {
    currentForegroundColor = color;
    if (p)
        p->graphics().foreColor = color;
}
void PaintingWindow::setCurrentBackgroundColorTo(Color color) {
    currentBackgroundColor = color;
}
void PaintingWindow::switchForegroundAndBackgroundColors() {
    // The foreground is saved before it is overwritten. Swapping through the setters keeps the
    // picture's pen on the new foreground.
    const Color foreground = currentForegroundColor;
    setCurrentForegroundColorTo(currentBackgroundColor);
    setCurrentBackgroundColorTo(foreground);
}
// Black goes to the foreground and white to the background, through the setters, so the picture's
// pen follows.
void PaintingWindow::resetColorsToBlackAndWhite() {
    setCurrentForegroundColorTo(platform::RGB(0, 0, 0));
    setCurrentBackgroundColorTo(platform::RGB(255, 255, 255));
}
bool PaintingWindow::performEditCopyAction() {
    return false;
}
void PaintingWindow::clearSelectedPortionOfPicture() {}
void PaintingWindow::refreshColorPaletteCanvas() {}
void PaintingWindow::ColorsPaletteCanvas_MouseDrag(int, int) {}
bool PaintingWindow::ColorsPaletteCanvas_MouseDown(int, int) {
    return false;
}
void PaintingWindow::ColorsPaletteCanvas_Paint(platform::Graphics&) {}
bool PaintingWindow::_EditDeselect_Action() {
    return false;
}
bool PaintingWindow::_EditCopy_Action() {
    return false;
}
bool PaintingWindow::_EditCut_Action() {
    return false;
}
bool PaintingWindow::_EditClear_Action() {
    return false;
}
bool PaintingWindow::_EditSelectAll_Action() {
    return false;
}
bool PaintingWindow::_EditPaste_Action() {
    return false;
}
bool PaintingWindow::eventKeyDown(const QString&) {
    return false;
}
