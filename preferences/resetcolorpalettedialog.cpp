/*
 * Builds the modal reset question, hidden until the caller shows it, from a fixed window
 * description, two lines of text and the answer buttons that QuestionDialog supplies. record turns
 * the answer into TessivarModule.resetColorPalette. At most one dialog is reached through
 * openDialog.
 */
#include "preferences/resetcolorpalettedialog.h"

#include "platform/controls.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <array>
#include <vector>

namespace {

// QPointer clears itself when the dialog is destroyed.
QPointer<ResetColorPaletteDialog> openDialog;

platform::WindowLayout windowLayout() {
    platform::WindowLayout spec;
    spec.title = "Reset Color Palette";
    spec.width = 343;
    spec.height = 118;
    spec.frame = platform::FrameKind::MovableModal;
    spec.resizable = false;
    spec.minimizeButton = false;
    spec.maximizeButton = false;
    // Created hidden so that the caller can show it modally.
    spec.visible = false;
    return spec;
}

std::vector<platform::ControlRow> controlTable(const std::array<platform::ControlRow, 2>& answerButtons) {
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
    build(windowLayout(), controlTable(answerButtons("Reset", 150, 78)));
    // Called after build, because the question controls exist only once the table has been built.
    findQuestionControls();
}

void ResetColorPaletteDialog::record(Answer answer) {
    // Only Answer::Default sets true and every other answer sets false, so no earlier answer
    // carries over.
    TessivarModule::resetColorPalette = answer == Answer::Default;
}
