/*
 * Lays out and wires the two answer buttons of a question dialog. answerButtons places Cancel with
 * the default button to its right, and findQuestionControls and bindEvents then tie each button to
 * answer(). answer() records the choice, marks the dialog answered and closes it, while eventClose
 * records Cancel only when no button has answered.
 */
#include "platform/questiondialog.h"

#include "platform/controls.h"
#include "platform/dialogbuttons.h"
#include "platform/keyboard.h"
#include "platform/text.h"

using namespace platform;

std::array<ControlRow, 2> QuestionDialog::answerButtons(const QString& defaultCaption, int cancelLeft,
                                                        int top, int firstTab) {
    // With cancelLeft 200 the default button sits at 295, and width 78 leaves a 17-unit gap
    // between the two.
    const auto [defaultButton, cancelButton] = dialogButtons({.defaultName = "PushButton1",
                                                              .defaultCaption = defaultCaption,
                                                              .defaultLeft = cancelLeft + 95,
                                                              .cancelName = "PushButton2",
                                                              .cancelLeft = cancelLeft,
                                                              .top = top,
                                                              .width = 78,
                                                              .firstTab = firstTab});
    // Returned Cancel first, although dialogButtons hands back the default first.
    return {cancelButton, defaultButton};
}

void QuestionDialog::findQuestionControls() {
    StaticText1 = find<StaticText>("StaticText1");
    StaticText2 = find<StaticText>("StaticText2");
    PushButton1 = find<PushButton>("PushButton1");
    PushButton2 = find<PushButton>("PushButton2");
}

void QuestionDialog::bindEvents() {
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
}

void QuestionDialog::PushButton1_Action() {
    answer(Answer::Default);
}

void QuestionDialog::PushButton2_Action() {
    answer(Answer::Cancel);
}

void QuestionDialog::performDontSaveButtonAction() {
    answer(Answer::DontSave);
}

// Command-D answers DontSave; the result is false for every key, that one included.
bool QuestionDialog::eventKeyDown(const QString& key) {
    if (textEquals(key, QStringLiteral("D")) && Keyboard::AsyncCommandKey())
        performDontSaveButtonAction();
    return false;
}

void QuestionDialog::eventClose() {
    if (!answered_)
        record(Answer::Cancel);
}

// answered_ is set before close() so that eventClose, if closing raises it, does not record Cancel
// over this answer.
void QuestionDialog::answer(Answer answer) {
    record(answer);
    answered_ = true;
    close();
}
