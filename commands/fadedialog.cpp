#include "commands/fadedialog.h"

#include "app/preferencesmodule.h"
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
    .title = "Fade",
    .width = 302,
    .height = 115,
    .frame = FrameKind::MovableModal,
    .resizable = false,
    .closeButton = true,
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
                .text = "Opacity:",
                .textSize = 13,
                .tabIndex = 2},
    ControlSpec{.kind = ControlKind::EditField,
                .name = "OpacityEditField",
                .left = 78,
                .top = 14,
                .width = 50,
                .height = 22,
                .text = "100",
                .textSize = 13,
                .tabIndex = 3},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText2",
                .left = 135,
                .top = 14,
                .width = 20,
                .height = 20,
                .text = "%",
                .textSize = 13,
                .tabIndex = 4},
    ControlSpec{.kind = ControlKind::Slider,
                .name = "OpacitySlider",
                .left = 20,
                .top = 48,
                .width = 262,
                .height = 16,
                .tabIndex = 5,
                .acceptFocus = true,
                .value = 100,
                .minimum = 0,
                .maximum = 100,
                .lineStep = 1,
                .pageStep = 1,
                .liveScroll = true},
};

} // namespace

void FadeDialog::layout() {
    build(kWindow, kControls);
    OKButton = find<PushButton>("OKButton");
    CancelButton = find<PushButton>("CancelButton");
    StaticText1 = find<StaticText>("StaticText1");
    OpacityEditField = find<EditField>("OpacityEditField");
    StaticText2 = find<StaticText>("StaticText2");
    OpacitySlider = find<Slider>("OpacitySlider");
    // Only OK answers yes: the close box, like Cancel, leaves the picture as it was shown.
    TessivarModule::continueWithFade = false;
}

void FadeDialog::bindEvents() {
    OKButton->action = [this] { OKButton_Action(); };
    CancelButton->action = [this] { CancelButton_Action(); };
    OpacityEditField->open = [this] { OpacityEditField_Open(); };
    OpacityEditField->textChange = [this] { OpacityEditField_TextChange(); };
    OpacitySlider->valueChanged = [this] { OpacitySlider_ValueChanged(); };
}

void FadeDialog::OKButton_Action() {
    TessivarModule::continueWithFade = true;
    close();
}

void FadeDialog::CancelButton_Action() {
    TessivarModule::continueWithFade = false;
    close();
}

void FadeDialog::OpacityEditField_Open() {
    OpacityEditField->setText(Str(PreferencesModule::pFadeOpacity));
    OpacityEditField->select(0, int(OpacityEditField->text().size()));
}

void FadeDialog::OpacityEditField_TextChange() {
    const double wanted = std::clamp(Val(OpacityEditField->text()), 0.0, 100.0);
    if (double(OpacitySlider->value()) != wanted)
        OpacitySlider->setValue(toInt(wanted));
}

void FadeDialog::OpacitySlider_ValueChanged() {
    const int value = OpacitySlider->value();
    if (OpacityEditField->text() != Str(value))
        OpacityEditField->setText(Str(value));
    PreferencesModule::pFadeOpacity = toInt(std::clamp(Val(OpacityEditField->text()), 0.0, 100.0));
    try {
        if (PaintingWindow* target = TessivarModule::targetWindow)
            commands::previewFade(*target, PreferencesModule::pFadeOpacity);
    } catch (const std::exception&) {
        TessivarModule::displayDebugMessage("Exception at FadeDialog.OpacitySlider.valueChanged.");
    }
}

FadeDialog* fadeDialog() {
    static QPointer<FadeDialog> open;
    if (!open || open->isClosed())
        open = Window::create<FadeDialog>();
    return open;
}
