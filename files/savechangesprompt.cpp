/*
 * Builds the save-changes question from a fixed control table, records the button chosen as a
 * string in TessivarModule::saveChangesState, and shows the prompt over a document window.
 * saveChangesWindow reuses a prompt already open; showSaveChangesPrompt retitles it for the
 * document, shows it modally and returns the recorded string. layout must run before bindEvents,
 * which dereferences the controls it finds.
 */
#include "files/savechangesprompt.h"

#include "document/paintingwindow.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QWidget>

#include <array>

namespace {

// The one question text, used by the static text, its Open handler and the accessible description.
const QString kQuestion = QStringLiteral("Do you want to save changes to this document before closing?");

using platform::ControlKind;
using platform::ControlRow;

// Icon, question, warning and Don't Save are fixed here; the last two rows come from the caller.
std::array<ControlRow, 6> controlTable(const std::array<ControlRow, 2>& answerButtons) {
    return {{
        {.kind = ControlKind::Canvas,
         .name = "Canvas1",
         .left = 20,
         .top = 14,
         .width = 64,
         .height = 64,
         .accessibleName = "Tessivar",
         .accessibleRole = platform::AccessibleRole::Picture},
        {.kind = ControlKind::StaticText,
         .name = "StaticText1",
         .left = 107,
         .top = 14,
         .width = 326,
         .height = 45,
         .text = kQuestion,
         .textSize = 13,
         .bold = true,
         .multiline = true},
        {.kind = ControlKind::StaticText,
         .name = "StaticText2",
         .left = 107,
         .top = 55,
         .width = 326,
         .height = 20,
         .text = "If you don't save, your changes will be lost.",
         .textSize = 11},
        {.kind = ControlKind::PushButton,
         .name = "PushButton3",
         .left = 107,
         .top = 93,
         .width = 105,
         .height = 20,
         .text = "Don't Save",
         .textSize = 13,
         .tabIndex = 0, // the buttons take the focus in their order on the screen
         .acceptFocus = true},
        answerButtons[0],
        answerButtons[1],
    }};
}

} // namespace

void SaveChangesWindow::layout() {
    // The dialog has no title here: showSaveChangesPrompt sets it to the document's before each
    // showing.
    const platform::WindowLayout spec = platform::fixedDialogLayout(QString(), kWidth, kHeight);
    build(spec, controlTable(answerButtons(QStringLiteral("Save"), 260, 93, 1)));
    findQuestionControls();
    // The pointers stay null until build has made the controls named in the table.
    Canvas1 = find<platform::Canvas>("Canvas1");
    PushButton3 = find<platform::PushButton>("PushButton3");
}

void SaveChangesWindow::bindEvents() {
    QuestionDialog::bindEvents();
    PushButton3->action = [this] { PushButton3_Action(); };
    StaticText1->open = [this] { StaticText1_Open(); };
    Canvas1->paint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
}

// The focus starts on "Save", never on the button that throws the changes away; Tab then goes
// round the buttons as they stand.
void SaveChangesWindow::eventOpen() {
    PushButton1->widget()->setFocus(Qt::OtherFocusReason);
}

void SaveChangesWindow::record(Answer answer) {
    // Each answer becomes one of the three strings showSaveChangesPrompt returns.
    switch (answer) {
    case Answer::Default:
        TessivarModule::saveChangesState = QStringLiteral("Save");
        break;
    case Answer::Cancel:
        TessivarModule::saveChangesState = QStringLiteral("Cancel");
        break;
    case Answer::DontSave:
        TessivarModule::saveChangesState = QStringLiteral("Don't Save");
        break;
    }
}

void SaveChangesWindow::PushButton3_Action() {
    performDontSaveButtonAction();
}

void SaveChangesWindow::StaticText1_Open() {
    // Resets the question text each time the control opens, so a reused prompt shows it again.
    StaticText1->setText(kQuestion);
}

void SaveChangesWindow::Canvas1_Paint(platform::Graphics& g) {
    // The 64 by 64 icon fills the canvas from its corner; without the image the canvas stays
    // empty.
    if (TessivarImages::appIcon64)
        g.drawPicture(*TessivarImages::appIcon64, 0, 0);
}

SaveChangesWindow* saveChangesWindow() {
    // The first prompt in the window list is reused; one is created only when none is open.
    for (int i = 0; i < platform::windowCount(); ++i)
        if (auto* prompt = qobject_cast<SaveChangesWindow*>(platform::windowAt(i)))
            return prompt;
    return platform::Window::create<SaveChangesWindow>();
}

QString showSaveChangesPrompt(PaintingWindow& window) {
    // The question stays the same for every document; the title says which one is asked about,
    // as one prompt follows another during a Quit.
    SaveChangesWindow* prompt = saveChangesWindow();
    prompt->setTitle(window.title());
    prompt->frame()->setAccessibleDescription(window.title() + QStringLiteral(": ") + kQuestion);
    prompt->showModalWithin(&window);
    // The answer is read from the shared state once showModalWithin returns.
    return TessivarModule::saveChangesState;
}
