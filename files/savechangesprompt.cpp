#include "files/savechangesprompt.h"

#include "app/tessivarimages.h"
#include "app/tessivarmodule.h"
#include "document/paintingwindow.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/text.h"

#include <array>

namespace {

const QString kQuestion = QStringLiteral("Do you want to save changes to this document before closing?");

using platform::ControlKind;
using platform::ControlSpec;

const std::array<ControlSpec, 6>& controlTable() {
    static const std::array<ControlSpec, 6> table{{
        {.kind = ControlKind::Canvas,
         .name = "Canvas1",
         .left = 20,
         .top = 14,
         .width = 64,
         .height = 64,
         .accessibleName = "Tessivar"},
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
         .tabIndex = 2,
         .acceptFocus = true},
        {.kind = ControlKind::PushButton,
         .name = "PushButton2",
         .left = 260,
         .top = 93,
         .width = 78,
         .height = 20,
         .text = "Cancel",
         .textSize = 13,
         .tabIndex = 1,
         .acceptFocus = true,
         .cancelButton = true},
        {.kind = ControlKind::PushButton,
         .name = "PushButton1",
         .left = 355,
         .top = 93,
         .width = 78,
         .height = 20,
         .text = "Save",
         .textSize = 13,
         .tabIndex = 0,
         .acceptFocus = true,
         .defaultButton = true},
    }};
    return table;
}

} // namespace

void SaveChangesWindow::layout() {
    platform::WindowSpec spec;
    spec.title = QString();
    spec.width = kWidth;
    spec.height = kHeight;
    spec.minWidth = kWidth;
    spec.minHeight = kHeight;
    spec.maxWidth = kWidth;
    spec.maxHeight = kHeight;
    spec.frame = platform::FrameKind::MovableModal;
    spec.placement = platform::Placement::CenteredOnParent;
    spec.resizable = false;
    spec.visible = false; // shown by the modal showing
    build(spec, controlTable());
    Canvas1 = find<platform::Canvas>("Canvas1");
    StaticText1 = find<platform::StaticText>("StaticText1");
    StaticText2 = find<platform::StaticText>("StaticText2");
    PushButton3 = find<platform::PushButton>("PushButton3");
    PushButton2 = find<platform::PushButton>("PushButton2");
    PushButton1 = find<platform::PushButton>("PushButton1");
}

void SaveChangesWindow::bindEvents() {
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
    PushButton3->action = [this] { PushButton3_Action(); };
    StaticText1->open = [this] { StaticText1_Open(); };
    Canvas1->paint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
}

void SaveChangesWindow::answer(const QString& state) {
    TessivarModule::saveChangesState = state;
    answered_ = true;
    close();
}

void SaveChangesWindow::PushButton1_Action() {
    answer(QStringLiteral("Save"));
}

void SaveChangesWindow::PushButton2_Action() {
    answer(QStringLiteral("Cancel"));
}

void SaveChangesWindow::PushButton3_Action() {
    performDontSaveButtonAction();
}

void SaveChangesWindow::performDontSaveButtonAction() {
    answer(QStringLiteral("Don't Save"));
}

void SaveChangesWindow::StaticText1_Open() {
    StaticText1->setText(kQuestion);
}

void SaveChangesWindow::Canvas1_Paint(platform::Graphics& g) {
    if (TessivarImages::appIcon64)
        g.drawPicture(*TessivarImages::appIcon64, 0, 0);
}

bool SaveChangesWindow::eventKeyDown(const QString& key) {
    if (platform::textEquals(key, QStringLiteral("D")) && platform::Keyboard::AsyncCommandKey())
        performDontSaveButtonAction();
    return false;
}

void SaveChangesWindow::eventClose() {
    // Closed without an answer (its close box): keep the document open.
    if (!answered_)
        TessivarModule::saveChangesState = QStringLiteral("Cancel");
}

SaveChangesWindow* saveChangesWindow() {
    for (int i = 0; i < platform::windowCount(); ++i)
        if (auto* prompt = qobject_cast<SaveChangesWindow*>(platform::windowAt(i)))
            return prompt;
    return platform::Window::create<SaveChangesWindow>();
}

QString showSaveChangesPrompt(PaintingWindow& window) {
    saveChangesWindow()->showModalWithin(&window);
    return TessivarModule::saveChangesState;
}
