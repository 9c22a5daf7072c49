// Placeholders for saving and revert until they are built.
#include "app/tessivarmodule.h"
#include "document/paintingwindow.h"
#include "document/savechangesprompt.h"

// Nothing can be saved yet, so the only way to close a changed document is to discard it.
QString showSaveChangesPrompt(PaintingWindow&) {
    TessivarModule::saveChangesState = QStringLiteral("Don't Save");
    return TessivarModule::saveChangesState;
}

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
