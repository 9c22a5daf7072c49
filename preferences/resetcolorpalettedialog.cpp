#include "preferences/resetcolorpalettedialog.h"

#include "app/tessivarmodule.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/text.h"

#include <QPointer>

namespace {

QPointer<ResetColorPaletteDialog> openDialog;

platform::WindowSpec windowSpec() {
    platform::WindowSpec spec;
    spec.title = "Reset Color Palette";
    spec.width = 343;
    spec.height = 118;
    spec.frame = platform::FrameKind::MovableModal;
    spec.resizable = false;
    spec.minimizeButton = false;
    spec.maximizeButton = false;
    spec.visible = false;
    return spec;
}

const std::vector<platform::ControlSpec>& controlTable() {
    using platform::ControlKind;
    static const std::vector<platform::ControlSpec> table{
        {.kind = ControlKind::StaticText,
         .name = "StaticText1",
         .left = 20,
         .top = 14,
         .width = 326,
         .height = 26,
         .text = "Do you really want to reset the Color Palette?",
         // One size below the design's: the question then fits on one line in our wider font.
         .textSize = 12,
         .bold = true,
         .multiline = true},
        {.kind = ControlKind::StaticText,
         .name = "StaticText2",
         .left = 20,
         .top = 38,
         .width = 326,
         .height = 20,
         .text = "This operation is not undoable.",
         .textSize = 11},
        {.kind = ControlKind::PushButton,
         .name = "PushButton2",
         .left = 150,
         .top = 78,
         .width = 78,
         .height = 20,
         .text = "Cancel",
         .textSize = 13,
         .tabIndex = 1,
         .acceptFocus = true,
         .cancelButton = true},
        {.kind = ControlKind::PushButton,
         .name = "PushButton1",
         .left = 245,
         .top = 78,
         .width = 78,
         .height = 20,
         .text = "Reset",
         .textSize = 13,
         .tabIndex = 0,
         .acceptFocus = true,
         .defaultButton = true},
    };
    return table;
}

} // namespace

ResetColorPaletteDialog* resetColorPaletteDialog() {
    if (!openDialog || openDialog->isClosed())
        openDialog = platform::Window::create<ResetColorPaletteDialog>();
    return openDialog;
}

void ResetColorPaletteDialog::layout() {
    build(windowSpec(), controlTable());
    PushButton1 = find<platform::PushButton>("PushButton1");
    PushButton2 = find<platform::PushButton>("PushButton2");
}

void ResetColorPaletteDialog::bindEvents() {
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
}

void ResetColorPaletteDialog::PushButton1_Action() {
    answer(true);
}

void ResetColorPaletteDialog::PushButton2_Action() {
    answer(false);
}

void ResetColorPaletteDialog::performDontSaveButtonAction() {
    answer(false);
}

bool ResetColorPaletteDialog::eventKeyDown(const QString& key) {
    if (platform::textEquals(key, "D") && platform::Keyboard::AsyncCommandKey())
        performDontSaveButtonAction();
    return false;
}

void ResetColorPaletteDialog::eventClose() {
    // Closed by its close box: the answer of an earlier showing must not reset the palette again.
    if (!answered_)
        TessivarModule::resetColorPalette = false;
}

void ResetColorPaletteDialog::answer(bool reset) {
    TessivarModule::resetColorPalette = reset;
    answered_ = true;
    close();
}
