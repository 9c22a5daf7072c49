#include "commands/brightnessdialog.h"

#include "app/tessivarmodule.h"
#include "commands/livepreview.h"
#include "platform/controls.h"
#include "platform/text.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <exception>

using namespace platform;

namespace {

const WindowSpec kWindow{
    .title = "Brightness",
    .width = 302,
    .height = 115,
    .frame = FrameKind::MovableModal,
    .resizable = false,
    .closeButton = false,
    .minimizeButton = false,
    .maximizeButton = false,
    .visible = false, // the modal showing shows it
};

const std::array kControls{
    ControlSpec{.kind = ControlKind::PushButton,
                .name = "OKButton",
                .left = 213,
                .top = 76,
                .width = 69,
                .height = 20,
                .text = "OK",
                .textSize = 13,
                .tabIndex = 0,
                .acceptFocus = true,
                .defaultButton = true},
    ControlSpec{.kind = ControlKind::PushButton,
                .name = "CancelButton",
                .left = 132,
                .top = 76,
                .width = 69,
                .height = 20,
                .text = "Cancel",
                .textSize = 13,
                .tabIndex = 1,
                .acceptFocus = true,
                .cancelButton = true},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText1",
                .left = 20,
                .top = 14,
                .width = 100,
                .height = 20,
                .text = "Brightness:",
                .textSize = 13,
                .tabIndex = 2},
    ControlSpec{.kind = ControlKind::EditField,
                .name = "BrightnessEditField",
                .left = 95,
                .top = 14,
                .width = 50,
                .height = 22,
                .text = "50",
                .textSize = 13,
                .tabIndex = 3},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText2",
                .left = 152,
                .top = 14,
                .width = 20,
                .height = 20,
                .text = "%",
                .textSize = 13,
                .tabIndex = 4},
    ControlSpec{.kind = ControlKind::Slider,
                .name = "BrightnessSlider",
                .left = 20,
                .top = 48,
                .width = 262,
                .height = 16,
                .tabIndex = 5,
                .acceptFocus = true,
                .value = 50,
                .minimum = 0,
                .maximum = 100,
                .lineStep = 1,
                .pageStep = 1,
                .liveScroll = true},
};

} // namespace

void AdjustBrightnessDialog::layout() {
    build(kWindow, kControls);
    OKButton = find<PushButton>("OKButton");
    CancelButton = find<PushButton>("CancelButton");
    StaticText1 = find<StaticText>("StaticText1");
    BrightnessEditField = find<EditField>("BrightnessEditField");
    StaticText2 = find<StaticText>("StaticText2");
    BrightnessSlider = find<Slider>("BrightnessSlider");
}

void AdjustBrightnessDialog::bindEvents() {
    OKButton->action = [this] { OKButton_Action(); };
    CancelButton->action = [this] { CancelButton_Action(); };
    BrightnessEditField->open = [this] { BrightnessEditField_Open(); };
    BrightnessEditField->textChange = [this] { BrightnessEditField_TextChange(); };
    BrightnessSlider->valueChanged = [this] { BrightnessSlider_ValueChanged(); };
}

void AdjustBrightnessDialog::OKButton_Action() {
    TessivarModule::continueWithBrightnessChange = true;
    close();
}

void AdjustBrightnessDialog::CancelButton_Action() {
    TessivarModule::continueWithBrightnessChange = false;
    close();
}

void AdjustBrightnessDialog::BrightnessEditField_Open() {
    BrightnessEditField->select(0, int(BrightnessEditField->text().size()));
}

void AdjustBrightnessDialog::BrightnessEditField_TextChange() {
    const double typed = Val(BrightnessEditField->text());
    if (typed < 0 || typed > 100) {
        // Rewriting the text runs this handler again, which moves the slider.
        BrightnessEditField->setText(Str(std::clamp(typed, 0.0, 100.0)));
        BrightnessEditField->select(0, int(BrightnessEditField->text().size()));
    }
    const double now = Val(BrightnessEditField->text());
    if (double(BrightnessSlider->value()) != now)
        BrightnessSlider->setValue(toInt(now));
}

void AdjustBrightnessDialog::BrightnessSlider_ValueChanged() {
    const int value = BrightnessSlider->value();
    if (BrightnessEditField->text() != Str(value))
        BrightnessEditField->setText(Str(value));
    try {
        if (PaintingWindow* target = TessivarModule::targetWindow)
            commands::previewBrightness(*target, value);
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage(
            "Exception at AdjustBrightnessDialog.BrightnessSlider.valueChanged.");
    }
}

AdjustBrightnessDialog* adjustBrightnessDialog() {
    static QPointer<AdjustBrightnessDialog> open;
    if (!open || open->isClosed())
        open = Window::create<AdjustBrightnessDialog>();
    return open;
}
