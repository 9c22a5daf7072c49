/*
 * Shared steps for commands that swap in a whole new document picture: a size check that shows a
 * refusal message, ending any selection, installing and recording the new picture, and a scope
 * guard that clears the busy cursor. The refusal text takes both limits from the platform's size
 * caps, so it always states the values pictureSizeAllowed checks against.
 */
#include "commands/wholecanvas.h"

#include "platform/cursor.h"
#include "platform/menudispatch.h"
#include "platform/seams.h"

namespace commands {

QString pictureTooLargeMessage() {
    return QStringLiteral("Sorry, but the picture would be too large. A picture can have at most %1 pixels "
                          "on a side and %2 pixels in all.")
        .arg(platform::kMaxPictureSide)
        .arg(platform::kMaxPicturePixels);
}

bool allowedOrRefused(std::int64_t width, std::int64_t height) {
    if (platform::pictureSizeAllowed(width, height))
        return true;
    platform::MsgBox(pictureTooLargeMessage());
    return false;
}

void endSelection(PaintingWindow& window) {
    if (window.selectionExists || window.selectionPicture)
        window.performDeselectAction();
}

void installWholePicture(PaintingWindow& window, platform::PicturePtr picture) {
    window.setPTo(std::move(picture));
    window.updateScrollBars();
    window.updateCanvas();
    window.updateMarqueeOnCanvas();
    // The history state is taken after setPTo, so it records the new picture rather than the old
    // one.
    window.appendCurrentStateToHistory();
    window.markDocumentChanged();
    platform::EnableMenuItems();
}

// As a destructor it runs on every exit from the owning scope, exceptions included.
BusyCursorEnd::~BusyCursorEnd() {
    platform::setApplicationBusy(false);
}

} // namespace commands
