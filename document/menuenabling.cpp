/*
 * Turns a snapshot of the document's state into an ordered list of menu item names, each with its
 * enabled flag, with no side effects; the caller looks up each name and applies its flag, and no
 * name appears twice.
 */
#include "document/menuenabling.h"

namespace menuenabling {

// History index 0 stays empty, so Undo needs currentUndoState above 1: with lastState 3 and
// currentUndoState 1, Undo is off and Redo on. Fade also needs the shown state to be the last or
// the one before it.
std::vector<std::pair<QString, bool>> decide(const Input& in) {
    std::vector<std::pair<QString, bool>> items;
    const auto set = [&items](const char* name, bool enabled) {
        items.emplace_back(QString::fromLatin1(name), enabled);
    };
    set("EditUndo", in.currentUndoState > 1);
    set("EditRedo", in.currentUndoState < in.lastState);
    // Fade blends the state shown with the one before it, so those two must exist and match in size.
    set("EditFade",
        in.currentUndoState > 1 && in.lastState - 1 <= in.currentUndoState && in.shownStatesSameSize);
    // While the marching ants are hidden, every selection command treats the selection as absent.
    const bool selectionVisible = in.selectionExists && !in.marchingAntsHidden;
    for (const char* name : {"EditDeselect", "EditCopy", "EditCut", "EditClear",
                             "EditTransformFlipHorizontal", "EditTransformFlipVertical"})
        set(name, selectionVisible);
    set("EditPaste", in.clipboardHasPicture);
    set("EditSelectAll", true);
    set("EditZoomIn", in.zoom < 16);
    set("EditZoomOut", in.zoom > 0.25);
    for (const char* name : {"ImageBrightness", "ImageImageSize", "ImageCanvasSize"})
        set(name, true);
    // Crop also needs an area: a selection with zero width or height leaves it out.
    if (selectionVisible && in.selectionWidth > 0 && in.selectionHeight > 0)
        set("ImageCrop", true);
    if (in.unsavedChanges)
        set("FileSave", true);
    set("FileSaveAs", true);
    set("FileExport", true);
    if (!in.collapsed)
        set("WindowMinimize", true);
    for (const char* name : {"WindowZoom", "FilePrint", "FilePageSetup"})
        set(name, true);
    set("FileRevert", in.unsavedChanges && in.fileExists);
    for (const char* name : {"ImageRotateCanvas", "ImageRotate180", "ImageRotate90CCW", "ImageRotate90CW",
                             "ImageRotateArbitrary", "ImageFlipCanvasHorizontal", "ImageFlipCanvasVertical"})
        set(name, true);
    return items;
}

} // namespace menuenabling
