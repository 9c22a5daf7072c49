/*
 * Lays out the shared percent dialog from the Design handed in: OK and Cancel buttons, a caption,
 * a number field with a percent sign after it, and a 0..100 slider. OK and Cancel write true or
 * false through the answer pointer and close the window. Subclasses call moveSliderTo,
 * showSliderValue and previewOnTarget to keep the field and slider in step and to run one preview
 * step on TessivarModule::targetWindow.
 */
#include "commands/percentdialog.h"

#include "document/paintingwindow.h"
#include "platform/controls.h"
#include "platform/dialogbuttons.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

#include <array>
#include <exception>

using namespace platform;

void PercentDialog::buildPercentDialog(const Design& design) {
    const WindowLayout window{
        .title = design.title,
        .width = 302,
        .height = 115,
        .frame = FrameKind::MovableModal,
        .resizable = false,
        .closeButton = design.closeButton,
        .minimizeButton = false,
        .maximizeButton = false,
        .visible = false, // the modal showing shows it
    };
    // OK is the default button and sits to the right of Cancel, both in the same row and of the
    // same width.
    const auto [ok, cancel] = dialogButtons({.defaultName = "OKButton",
                                             .defaultCaption = "OK",
                                             .defaultLeft = 213,
                                             .cancelName = "CancelButton",
                                             .cancelLeft = 132,
                                             .top = 76,
                                             .width = 69});
    // The field's text and the slider's position both start from design.value. The percent sign
    // sits 57 pixels after fieldLeft, just past the 50-pixel field, so for Fade's 78 it lands at
    // 135.
    const std::array controls{
        ok,
        cancel,
        ControlRow{.kind = ControlKind::StaticText,
                   .name = "StaticText1",
                   .left = 20,
                   .top = 14,
                   .width = 100,
                   .height = 20,
                   .text = design.caption,
                   .textSize = 13,
                   .tabIndex = 2},
        ControlRow{.kind = ControlKind::EditField,
                   .name = design.fieldName,
                   .left = design.fieldLeft,
                   .top = 14,
                   .width = 50,
                   .height = 22,
                   .text = QString::number(design.value),
                   .textSize = 13,
                   .tabIndex = 3},
        ControlRow{.kind = ControlKind::StaticText,
                   .name = "StaticText2",
                   .left = design.fieldLeft + 57,
                   .top = 14,
                   .width = 20,
                   .height = 20,
                   .text = "%",
                   .textSize = 13,
                   .tabIndex = 4},
        ControlRow{.kind = ControlKind::Slider,
                   .name = design.sliderName,
                   .left = 20,
                   .top = 48,
                   .width = 262,
                   .height = 16,
                   .tabIndex = 5,
                   .acceptFocus = true,
                   .value = design.value,
                   .minimum = 0,
                   .maximum = 100,
                   .lineStep = 1,
                   .pageStep = 1,
                   .liveScroll = true},
    };
    build(window, controls);
    OKButton = find<PushButton>("OKButton");
    CancelButton = find<PushButton>("CancelButton");
    StaticText1 = find<StaticText>("StaticText1");
    // The field and slider are looked up by the design's names, so those names must match the rows
    // above.
    field_ = find<EditField>(design.fieldName);
    StaticText2 = find<StaticText>("StaticText2");
    slider_ = find<Slider>(design.sliderName);
    // OK and Cancel write through this pointer, so design.answer must be non-null and outlive the
    // dialog.
    answer_ = design.answer;
}

void PercentDialog::bindEvents() {
    OKButton->action = [this] { OKButton_Action(); };
    CancelButton->action = [this] { CancelButton_Action(); };
}

void PercentDialog::OKButton_Action() {
    *answer_ = true;
    close();
}

void PercentDialog::CancelButton_Action() {
    *answer_ = false;
    close();
}

void PercentDialog::moveSliderTo(double value) {
    // Compared as a double, so a fractional value such as 42.5 always counts as different and is
    // handed to the slider through toInt.
    if (double(slider_->value()) != value)
        slider_->setValue(toInt(value));
}

int PercentDialog::showSliderValue() {
    const int value = slider_->value();
    // Rewritten only when the text differs: typing "040" moves the slider to 40 and the field
    // becomes "40", while a field already reading "40" is left untouched.
    if (field_->text() != Str(value))
        field_->setText(Str(value));
    return value;
}

void PercentDialog::previewOnTarget(void (*step)(PaintingWindow&, int), int value, const QString& failure) {
    // With no target window nothing runs; a std::exception from the step is reported through
    // displayDebugMessage with the given text rather than propagated.
    try {
        if (PaintingWindow* target = TessivarModule::targetWindow)
            step(*target, value);
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(failure);
    }
}
