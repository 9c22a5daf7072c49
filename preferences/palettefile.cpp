/*
 * Keeps the shared colour palette picture in TessivarImages::colorPalette, loading it from a saved
 * file or the editor's resources and writing it back. Each load goes through one helper that swaps
 * in a 32-bit copy only when the picture could be read. Saving moves an existing unreadable file
 * aside as a backup before writing atomically, and a separate pass asks each painting window to
 * redraw its palette canvas.
 */
#include "preferences/palettefile.h"

#include "codecs/pict.h"
#include "document/paintingwindow.h"
#include "platform/atomicfile.h"
#include "platform/graphics.h"
#include "platform/seams.h"
#include "platform/window.h"
#include "preferences/backupcopy.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

namespace PreferencesModule {

namespace {

// The palette is always a 32-bit picture of its source's size, so custom colours can be painted
// into it whatever depth the file had.
bool replacePaletteWith(const platform::PicturePtr& source) {
    // A null source (an unreadable picture or a null file) leaves the current palette in place.
    if (!source)
        return false;
    platform::PicturePtr palette = platform::Picture::create(source->width(), source->height(), 32);
    if (!palette)
        return false;
    palette->graphics().drawPicture(*source, 0, 0);
    TessivarImages::colorPalette = std::move(palette);
    return true;
}

} // namespace

bool loadSavedColorPalette(const platform::FolderItem& file) {
    // A missing file is not an error: the palette in memory is kept.
    if (!file.exists())
        return true;
    if (replacePaletteWith(file.openAsPicture()))
        return true;
    platform::MsgBox("Exception at PreferencesModule.loadPreferences");
    return false;
}

bool saveColorPalette(const platform::FolderItem& file) {
    const platform::PicturePtr& palette = TessivarImages::colorPalette;
    if (!palette || file.isNull())
        return false;
    // If an existing file cannot be read as a picture, it is moved to ".bak" first. If that move
    // fails, nothing is written.
    if (file.exists() && !file.openAsPicture() && !setAsideAsBackup(file))
        return false;
    const QByteArray bytes = codecs::writePict(palette->image());
    // An empty encoding counts as failure, so the old file is never replaced by an empty one.
    return !bytes.isEmpty() && platform::writeBytesAtomically(file.absolutePath(), bytes);
}

bool reloadEditorColorPalette() {
    const platform::FolderItem resources = TessivarModule::getResourcesFolder();
    const platform::FolderItem file = resources.isNull()
                                          ? platform::FolderItem()
                                          : resources.child("Editor Images").child("ColorPalette.pct");
    if (replacePaletteWith(file.isNull() ? nullptr : file.openAsPicture()))
        return true;
    platform::MsgBox("Sorry, but the color palette of the editor images could not be read.");
    return false;
}

void refreshColorPaletteInEveryDocumentWindow() {
    // The count is read again for every window: a redraw may change the window list.
    for (int i = 0; i < platform::windowCount(); ++i) {
        // Windows that are not painting windows are skipped.
        if (auto* window = qobject_cast<PaintingWindow*>(platform::windowAt(i)))
            window->refreshColorPaletteCanvas();
    }
}

} // namespace PreferencesModule
