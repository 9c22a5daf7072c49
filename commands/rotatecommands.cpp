// The Rotate Canvas commands: fixed quarter and half turns and turns by any angle.
#include "commands/imagemath.h"
#include "commands/rotatecanvasdialog.h"
#include "commands/wholecanvas.h"
#include "document/paintingwindow.h"
#include "platform/pictureops.h"
#include "platform/seams.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <cmath>
#include <exception>

namespace {

using Turn = platform::PicturePtr (*)(const platform::Picture&);

// Ends the selection, turns the whole picture and installs the result; a null from the turn leaves
// the picture as it was. An exception is reported as a debug message naming place. The result is
// false on every path.
bool turnCanvas(PaintingWindow& window, Turn turn, const char* place) {
    try {
        commands::endSelection(window);
        if (platform::PicturePtr turned = turn(*window.p))
            commands::installWholePicture(window, std::move(turned));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(QStringLiteral("Exception at PaintingWindow.") + place);
    }
    return false;
}

} // namespace

bool PaintingWindow::_ImageRotate180_Action() {
    return turnCanvas(*this, platform::rotate180, "ImageRotate180");
}

bool PaintingWindow::_ImageRotate90CW_Action() {
    // A quarter turn clockwise is three counter-clockwise.
    return turnCanvas(*this, platform::rotate270, "ImageRotate90CW");
}

bool PaintingWindow::_ImageRotate90CCW_Action() {
    return turnCanvas(*this, platform::rotate90, "ImageRotate90CCW");
}

// Runs the dialog modally, then reads its answer from TessivarModule and the angle from
// PreferencesModule.
bool PaintingWindow::_ImageRotateArbitrary_Action() {
    try {
        rotateCanvasDialog()->showModal();
        if (!TessivarModule::continueWithRotate)
            return false;
        // The rotation turns positive angles counter-clockwise.
        const double degrees = PreferencesModule::pRotateCW == 1 ? -PreferencesModule::pDegreesToRotate
                                                                 : PreferencesModule::pDegreesToRotate;
        // The stored preference is checked again here: a non-finite angle is refused with the
        // dialog's message. Example: 30 degrees CW arrives as -30.
        if (!std::isfinite(degrees)) {
            platform::MsgBox(RotateCanvasDialog::angleNotFiniteMessage());
            return false;
        }
        // The rotated bounding size is checked before the selection is ended, so a refused angle
        // leaves the selection as it was.
        const commands::RotatedSize size = commands::rotatedSize(p->width(), p->height(), degrees);
        if (!commands::allowedOrRefused(size.width, size.height))
            return false;
        commands::endSelection(*this);
        // currentBackgroundColor is handed to the rotation with the angle; a null result leaves
        // the picture unchanged.
        if (PicturePtr turned = platform::rotate(*p, degrees, currentBackgroundColor))
            commands::installWholePicture(*this, std::move(turned));
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.ImageRotateArbitrary");
    }
    return false;
}
