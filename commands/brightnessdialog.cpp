/*
 * Builds the Brightness dialog on the shared percent-dialog layout and wires its number field and
 * slider so that each follows the other. Typing moves the slider, with values held to 0..100, and
 * each slider move previews the brightness on the target picture. adjustBrightnessDialog keeps one
 * dialog across calls and builds a new one once the old one is closed or destroyed.
 */
#include "commands/brightnessdialog.h"

#include "commands/livepreview.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <algorithm>

using namespace platform;

void AdjustBrightnessDialog::layout() {
    buildPercentDialog({
        .title = "Brightness",
        .closeButton = false,
        .caption = "Brightness:",
        .fieldName = "BrightnessEditField",
        .fieldLeft = 95,
        .sliderName = "BrightnessSlider",
        .value = 50,
        .answer = &TessivarModule::continueWithBrightnessChange,
    });
    BrightnessEditField = field();
    BrightnessSlider = slider();
}

void AdjustBrightnessDialog::bindEvents() {
    // The shared percent-dialog handlers are bound before this dialog's own field and slider
    // handlers.
    PercentDialog::bindEvents();
    BrightnessEditField->open = [this] { BrightnessEditField_Open(); };
    BrightnessEditField->textChange = [this] { BrightnessEditField_TextChange(); };
    BrightnessSlider->valueChanged = [this] { BrightnessSlider_ValueChanged(); };
}

void AdjustBrightnessDialog::BrightnessEditField_Open() {
    // The whole text is selected, so typing replaces the number rather than adding to it.
    BrightnessEditField->select(0, int(BrightnessEditField->text().size()));
}

void AdjustBrightnessDialog::BrightnessEditField_TextChange() {
    const double typed = Val(BrightnessEditField->text());
    // For example, 150 is rewritten as 100 and -3 as 0, and the new text is selected again.
    if (typed < 0 || typed > 100) {
        // Rewriting the text runs this handler again, which moves the slider.
        BrightnessEditField->setText(Str(std::clamp(typed, 0.0, 100.0)));
        BrightnessEditField->select(0, int(BrightnessEditField->text().size()));
    }
    // The text is read again after any clamping, so the slider always moves to a value from 0 to
    // 100.
    moveSliderTo(Val(BrightnessEditField->text()));
}

void AdjustBrightnessDialog::BrightnessSlider_ValueChanged() {
    previewOnTarget(commands::previewBrightness, showSliderValue(),
                    "Exception at AdjustBrightnessDialog.BrightnessSlider.valueChanged.");
}

AdjustBrightnessDialog* adjustBrightnessDialog() {
    static QPointer<AdjustBrightnessDialog> open;
    // The QPointer turns null when the dialog is destroyed, so a deleted dialog is rebuilt here
    // too.
    if (!open || open->isClosed())
        open = Window::create<AdjustBrightnessDialog>();
    return open;
}
