#include "document/paintingwindow.h"
#include "files/documentfiles.h"
#include "files/filetypes.h"
#include "platform/busycursor.h"
#include "platform/seams.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

namespace files {

platform::PicturePtr readPictureToOpen(const platform::FolderItem& file) {
    platform::PicturePtr picture;
    {
        platform::BusyCursor busy;
        picture = file.openAsPicture();
    }
    if (!picture)
        platform::MsgBox(QStringLiteral("Sorry, but the seleted file does not appear to be an image file."));
    return picture;
}

} // namespace files

namespace {

PaintingWindow* windowShowing(const platform::FolderItem& file) {
    for (int i = 0; i < platform::windowCount(); ++i) {
        auto* window = qobject_cast<PaintingWindow*>(platform::windowAt(i));
        // Linux file names are case-sensitive: two paths differing in case are two files.
        if (window && !window->associatedFile.isNull() &&
            window->associatedFile.absolutePath() == file.absolutePath())
            return window;
    }
    return nullptr;
}

// The only window, when it is a document nobody has touched yet and the file came from outside.
PaintingWindow* blankWindowToTakeOver() {
    if (!TessivarModule::documentIsBeingOpenedExternally || platform::windowCount() != 1)
        return nullptr;
    auto* window = qobject_cast<PaintingWindow*>(platform::windowAt(0));
    if (!window || window->isNoLongerABlankNewDocument || window->changesHaveBeenMadeSinceFileWasLastSaved)
        return nullptr;
    return window;
}

void takeOver(PaintingWindow& window, const platform::FolderItem& file, const platform::PicturePtr& picture) {
    window.associatedFile = file;
    window.setTitle(file.name());
    // A marquee drawn on the blank picture belongs to that picture: it goes with it. Nothing was
    // changed, so nothing is stamped.
    window.selectionPicture.reset();
    window.selectionExists = false;
    window.restIdleTimers();
    window.setPTo(picture);
    // The file starts the window's history, as in a window of its own: Undo never brings back the
    // blank picture it replaced.
    window.currentUndoState = 0;
    window.appendCurrentStateToHistory();
    window.updateScrollBars();
    window.updateCanvas();
    if (const auto entry = windowMenuEntryFor(&window))
        entry->setText(file.name());
}

void openInNewWindow(const platform::FolderItem& file) {
    // The window's Open event takes the picture out of pictureBeingOpened.
    PaintingWindow* window = platform::Window::create<PaintingWindow>();
    window->associatedFile = file;
    window->showEntireCanvasIfPossible();
    window->setTitle(file.name());
    appendWindowMenuEntry(*window);
}

} // namespace

void TessivarModule::openImageFile(const platform::FolderItem& file, platform::PicturePtr picture) {
    pictureBeingOpened = picture;
    try {
        if (PaintingWindow* open = windowShowing(file)) {
            open->show();
            pictureBeingOpened.reset();
            return;
        }
        if (PaintingWindow* blank = blankWindowToTakeOver())
            takeOver(*blank, file, picture);
        else
            openInNewWindow(file);
        pictureBeingOpened.reset();
        addFileToRecentItemsMenu(file.absolutePath());
    } catch (...) {
        platform::MsgBox(QStringLiteral("Exception at TessivarModule.openImageFile"));
    }
    pictureBeingOpened.reset();
}
