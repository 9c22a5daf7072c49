// Placeholders for page setup, printing and export until they are built.
#include "document/paintingwindow.h"

bool PaintingWindow::_FilePageSetup_Action() {
    return false;
}
bool PaintingWindow::_FilePrint_Action() {
    return false;
}
bool PaintingWindow::_FileExport_Action() {
    return false;
}
