/*
 * Builds the Fade dialog on the shared percent layout and ties its number field to its slider.
 * Typing moves the slider, and each slider move writes its value back into the field, stores it in
 * PreferencesModule::pFadeOpacity and runs commands::previewFade on the target window. fadeDialog
 * holds one instance through a QPointer and builds a new one once the old one is gone or closed.
 */
#include "commands/fadedialog.h"

#include "commands/livepreview.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <algorithm>

using namespace platform;

void FadeDialog::layout() {
    buildPercentDialog({
        .title = "Fade",
        .closeButton = true,
        .caption = "Opacity:",
        .fieldName = "OpacityEditField",
        .fieldLeft = 78,
        .sliderName = "OpacitySlider",
        .value = 100,
        .answer = &TessivarModule::continueWithFade,
    });
    OpacityEditField = field();
    OpacitySlider = slider();
    // Only OK answers yes: the close box, like Cancel, leaves the picture as it was shown.
    TessivarModule::continueWithFade = false;
}

void FadeDialog::bindEvents() {
    PercentDialog::bindEvents();
    OpacityEditField->open = [this] { OpacityEditField_Open(); };
    OpacityEditField->textChange = [this] { OpacityEditField_TextChange(); };
    OpacitySlider->valueChanged = [this] { OpacitySlider_ValueChanged(); };
}

void FadeDialog::OpacityEditField_Open() {
    OpacityEditField->setText(Str(PreferencesModule::pFadeOpacity));
    OpacityEditField->select(0, int(OpacityEditField->text().size()));
}

void FadeDialog::OpacityEditField_TextChange() {
    // Typed text outside 0..100 is clamped first, and moveSliderTo sets the slider only when its
    // value differs.
    moveSliderTo(std::clamp(Val(OpacityEditField->text()), 0.0, 100.0));
}

void FadeDialog::OpacitySlider_ValueChanged() {
    showSliderValue();
    // After showSliderValue the field holds the slider's integer, so this stores the slider value:
    // typing 140 stores 100.
    PreferencesModule::pFadeOpacity = toInt(std::clamp(Val(OpacityEditField->text()), 0.0, 100.0));
    previewOnTarget(commands::previewFade, PreferencesModule::pFadeOpacity,
                    "Exception at FadeDialog.OpacitySlider.valueChanged.");
}

FadeDialog* fadeDialog() {
    static QPointer<FadeDialog> open;
    if (!open || open->isClosed())
        open = Window::create<FadeDialog>();
    return open;
}
