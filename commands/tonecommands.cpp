// Brightness and Fade: the commands that preview live on the document picture.
#include "commands/brightnessdialog.h"
#include "commands/fadedialog.h"
#include "commands/livepreview.h"
#include "document/paintingwindow.h"
#include "platform/cursor.h"
#include "platform/menudispatch.h"
#include "session/tessivarmodule.h"

#include <exception>

bool PaintingWindow::_ImageBrightness_Action() {
    try {
        // What is shown now is what the preview starts from and what Cancel puts back; without
        // memory for it the dialog is not shown.
        if (!commands::beginBrightnessPreview(*this))
            return false;
        TessivarModule::targetWindow = this;
        adjustBrightnessDialog()->showModal();
        if (TessivarModule::continueWithBrightnessChange) {
            TessivarModule::continueWithBrightnessChange = false;
            commands::keepPreview(*this);
            appendCurrentStateToHistory();
            updateCanvas();
            updateMarqueeOnCanvas();
            platform::setApplicationBusy(false);
            markDocumentChanged();
            platform::EnableMenuItems();
        } else {
            commands::cancelPreview(*this);
            updateCanvas();
            updateMarqueeOnCanvas();
            platform::setApplicationBusy(false);
        }
    } catch (const std::exception&) {
        commands::keepPreview(*this);
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.ImageBrightness");
    }
    return false;
}

bool PaintingWindow::_EditFade_Action() {
    try {
        // The fade blends the state shown with the one before it; with no such pair there is nothing
        // to fade.
        if (!commands::beginFadePreview(*this))
            return false;
        TessivarModule::targetWindow = this;
        fadeDialog()->showModal();
        if (TessivarModule::continueWithFade) {
            // The blend stays; the next press with a drawing tool records it.
            commands::keepPreview(*this);
            needToAppendCurrentStateToHistoryAfterFade = true;
            markDocumentChanged();
            platform::EnableMenuItems();
        } else {
            commands::cancelPreview(*this);
            updateCanvas();
            updateMarqueeOnCanvas();
        }
    } catch (const std::exception&) {
        commands::keepPreview(*this);
        TessivarModule::displayDebugMessage("Exception at PaintingWindow.EditFade");
    }
    return false;
}
