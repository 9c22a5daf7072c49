/*
 * Saves and reverts document windows. performFileSaveOperation writes straight to the window's
 * file when its name ends in one of the four formats and Save As was not chosen, else asks for a
 * file and writes the preferred format there; both paths go through writeDocument and
 * pictureAsShown. The File menu handlers wrap it and Revert in guardHandler.
 */
#include "document/paintingwindow.h"
#include "files/documentfiles.h"
#include "files/filetypes.h"
#include "files/pictureformats.h"
#include "platform/busycursor.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"
#include "session/handlerguard.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"
#include "session/windowmenuitem.h"

namespace {

const QString kUnableToSave = QStringLiteral("Sorry, but the file was unable to be saved.");

// Writes what the window shows into path; false when the format is none of the four or the
// write failed.
bool writeDocument(const PaintingWindow& window, std::optional<files::SaveFormat> format,
                   const QString& path) {
    if (!format)
        return false;
    const platform::PicturePtr picture = files::pictureAsShown(window);
    if (!picture)
        return false;
    // The busy cursor covers only the write, not the composing of the picture.
    platform::BusyCursor busy;
    return files::writePicture(*picture, *format, path);
}

} // namespace

QString TessivarModule::removeFileNameExtension(const QString& name) {
    // The last character is never taken as the separator.
    if (name.size() < 2)
        return name;
    // The search starts before the last character: "a.b.png" gives "a.b", and "photo." stays
    // "photo.".
    const qsizetype dot = name.lastIndexOf(u'.', name.size() - 2);
    return dot < 0 ? name : name.left(dot);
}

bool TessivarModule::canFileBeSavedInCurrentFormat(const platform::FolderItem& file) {
    return files::formatFromFileName(file.name()).has_value();
}

bool PaintingWindow::performFileSaveOperation(bool saveAs) {
    try {
        // The dialog is skipped only for Save, with an associated file whose ending names a
        // format; an unrecognised ending goes through the dialog.
        const bool useDialog = saveAs || associatedFile.isNull() ||
                               !TessivarModule::canFileBeSavedInCurrentFormat(associatedFile);
        if (!useDialog) {
            const bool written = writeDocument(*this, files::formatFromFileName(associatedFile.name()),
                                               associatedFile.absolutePath());
            // A failed write leaves the document marked as changed; the menus are refreshed either
            // way.
            if (written)
                changesHaveBeenMadeSinceFileWasLastSaved = false;
            else
                platform::MsgBox(kUnableToSave);
            platform::EnableMenuItems();
            return written;
        }

        const QString word = PreferencesModule::pDefaultImageFileFormat;
        platform::SaveFileRequest request;
        request.title = QStringLiteral("Save");
        request.filters = FileTypes::filters(QStringLiteral("image/") + word);
        // For a window titled "Untitled" and the word "png" the suggested name is "Untitled.png".
        request.suggestedName = TessivarModule::removeFileNameExtension(title()) + u'.' + word;
        request.actionCaption = QStringLiteral("Save");
        const std::optional<QString> chosen = platform::seams().saveFile(request, this);
        // A cancelled or empty choice returns false with no message and no change to the window.
        if (!chosen || chosen->isEmpty())
            return false;

        // The file holds the preferred format whatever its name ends in.
        const platform::FolderItem file(*chosen);
        // A preference word outside the four gives no format, so the write fails and the message
        // is shown.
        const bool written = writeDocument(*this, files::formatFromWord(word), file.absolutePath());
        if (written) {
            // Only a written file becomes the window's file, title, Window menu text and newest
            // recent item.
            associatedFile = file;
            setTitle(file.name());
            if (const auto entry = windowMenuEntryFor(this))
                entry->setText(file.name());
            changesHaveBeenMadeSinceFileWasLastSaved = false;
            TessivarModule::addFileToRecentItemsMenu(file.absolutePath());
        } else {
            platform::MsgBox(kUnableToSave);
        }
        platform::EnableMenuItems();
        return written;
    } catch (...) {
        platform::MsgBox(QStringLiteral("Sorry, but an error occurred while saving."));
        return false;
    }
}

bool PaintingWindow::_FileSave_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.FileSave"),
                                 [&] { performFileSaveOperation(false); });
    return false;
}

bool PaintingWindow::_FileSaveAs_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.FileSaveAs"),
                                 [&] { performFileSaveOperation(true); });
    return false;
}

bool PaintingWindow::_FileRevert_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.FileRevert"), [&] {
        // A window never saved, or whose file has gone, cannot be reverted; the document is left
        // untouched.
        if (associatedFile.isNull() || !associatedFile.exists()) {
            platform::MsgBox(QStringLiteral(
                "Sorry, but the previously saved version of this file was unable to be found."));
            return;
        }
        platform::PicturePtr saved;
        {
            platform::BusyCursor busy;
            saved = associatedFile.openAsPicture();
        }
        // An unreadable file also leaves the document as it was.
        if (!saved) {
            platform::MsgBox(
                QStringLiteral("Sorry, but the previously saved version of this file could not be read."));
            return;
        }
        // The saved picture replaces the document whole, whatever size the document has grown
        // or shrunk to; a selection (floating or not) belonged to the discarded pixels.
        selectionPicture.reset();
        performDeselectAction();
        setPTo(saved);
        // Unlike taking over a blank window, the undo position is not reset before the saved
        // picture is appended.
        appendCurrentStateToHistory();
        markDocumentChanged();
        platform::EnableMenuItems();
        updateScrollBars();
        updateCanvas();
    });
    return false;
}
