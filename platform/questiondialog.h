#pragma once

#include "platform/layout.h"
#include "platform/window.h"

#include <QString>

#include <array>

namespace platform {
class PushButton;
class StaticText;
} // namespace platform

// A modal question answered by its buttons: PushButton1 gives the default answer (Return),
// PushButton2 Cancel (Escape), and Command-D the "Don't" answer. The answer is handed to record()
// and the dialog closes; closing it any other way (its close box) records Cancel, so that an answer
// left from an earlier showing is never acted on again.
class QuestionDialog : public platform::Window {
    Q_OBJECT
public:
    enum class Answer { Default, Cancel, DontSave };

    platform::StaticText* StaticText1 = nullptr; // the question
    platform::StaticText* StaticText2 = nullptr; // what answering means
    platform::PushButton* PushButton1 = nullptr; // the default answer
    platform::PushButton* PushButton2 = nullptr; // Cancel

    void PushButton1_Action();
    void PushButton2_Action();
    void performDontSaveButtonAction();

protected:
    QuestionDialog() = default;

    // Cancel (PushButton2) and the default button (PushButton1) to its right, in that order, the
    // tab indexes from firstTab on.
    static std::array<platform::ControlRow, 2> answerButtons(const QString& defaultCaption, int cancelLeft,
                                                             int top, int firstTab = 0);
    // After build(): finds the controls above.
    void findQuestionControls();
    void bindEvents() override;
    bool eventKeyDown(const QString& key) override;
    void eventClose() override;

    // Leaves the answer where the program reads it.
    virtual void record(Answer answer) = 0;

private:
    void answer(Answer answer);

    bool answered_ = false;
};
