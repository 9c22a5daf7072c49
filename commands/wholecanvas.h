#pragma once

#include "document/paintingwindow.h"

#include <QString>

#include <cstdint>

// What the commands that replace the whole document picture share.
namespace commands {

// Refusal of a result past the picture size cap.
QString pictureTooLargeMessage();
// Whether a picture of that size may be made; shows pictureTooLargeMessage() when not.
bool allowedOrRefused(std::int64_t width, std::int64_t height);

// Drops a floating selection into the picture and ends the selection, so that nothing of a selection
// of the old picture is ever drawn into the new one or into its history state.
void endSelection(PaintingWindow& window);

// Installs the new whole picture and records it: setPTo, scroll bars, view, one history state, the
// document marked changed, menus refreshed.
void installWholePicture(PaintingWindow& window, platform::PicturePtr picture);

// Ends the busy cursor that a size dialog's OK started, however the command ends.
class BusyCursorEnd {
public:
    BusyCursorEnd() = default;
    BusyCursorEnd(const BusyCursorEnd&) = delete;
    BusyCursorEnd& operator=(const BusyCursorEnd&) = delete;
    ~BusyCursorEnd();
};

} // namespace commands
