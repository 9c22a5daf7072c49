#include "preferences/resetcolorpalettedialog.h"

#include "app/tessivarmodule.h"
#include "platform/controls.h"

#include <QPointer>

#include <array>
#include <vector>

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

std::vector<platform::ControlSpec> controlTable(const std::array<platform::ControlSpec, 2>& answerButtons) {
    using platform::ControlKind;
    return {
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
        answerButtons[0],
        answerButtons[1],
    };
}

} // namespace

ResetColorPaletteDialog* resetColorPaletteDialog() {
    if (!openDialog || openDialog->isClosed())
        openDialog = platform::Window::create<ResetColorPaletteDialog>();
    return openDialog;
}

void ResetColorPaletteDialog::layout() {
    build(windowSpec(), controlTable(answerButtons("Reset", 150, 78)));
    findQuestionControls();
}

void ResetColorPaletteDialog::record(Answer answer) {
    TessivarModule::resetColorPalette = answer == Answer::Default;
}
