// Placeholders for saving and revert until they are built.
#include "document/paintingwindow.h"

bool PaintingWindow::performFileSaveOperation(bool) {
    return false;
}
bool PaintingWindow::_FileSave_Action() {
    return false;
}
bool PaintingWindow::_FileSaveAs_Action() {
    return false;
}
bool PaintingWindow::_FileRevert_Action() {
    return false;
}
