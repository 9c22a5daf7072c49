/*
 * Tests the save-changes prompt by pushing scripts onto seams.modalScripts before the call that
 * shows it. Each script receives the prompt window while it is shown, inspects it or answers it,
 * and the test then checks what showSaveChangesPrompt returned, TessivarModule::saveChangesState,
 * the number of showings or the result of closing a document.
 */
#include "files_fixture.h"

#include "files/savechangesprompt.h"
#include "platform/controls.h"
#include "platform/keyboard.h"
#include "platform/test_window.h"

#include <QAccessible>

namespace filestest {
namespace {

using PromptTest = FilesTest;
namespace input = platform::testing::input;

// The prompt's layout: a fixed question that never names the document, three buttons; the
// window's title and description say which document is asked about.
TEST_F(PromptTest, AsksTheSameQuestionForEveryDocument) {
    PaintingWindow* document = newDocument();
    document->setTitle("holiday.png");
    seams.modalScripts.push_back([](platform::Window& w) {
        // The script only receives the prompt here, so the cast to SaveChangesWindow holds.
        auto& prompt = static_cast<SaveChangesWindow&>(w);
        EXPECT_EQ(prompt.title(), "holiday.png");
        // The document name reaches the prompt only through its title and accessible name and
        // description, never through its visible texts.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(prompt.frame());
        EXPECT_EQ(frame->text(QAccessible::Name), "holiday.png");
        EXPECT_EQ(frame->text(QAccessible::Description),
                  "holiday.png: Do you want to save changes to this document before closing?");
        EXPECT_EQ(QSize(prompt.width(), prompt.height()), QSize(453, 133));
        EXPECT_EQ(prompt.StaticText1->text(), "Do you want to save changes to this document before closing?");
        EXPECT_EQ(prompt.StaticText2->text(), "If you don't save, your changes will be lost.");
        EXPECT_EQ(prompt.PushButton1->caption(), "Save");
        EXPECT_EQ(prompt.PushButton2->caption(), "Cancel");
        EXPECT_EQ(prompt.PushButton3->caption(), "Don't Save");
        EXPECT_EQ(prompt.defaultButton(), prompt.PushButton1);
        EXPECT_EQ(prompt.cancelButton(), prompt.PushButton2);
        for (platform::Control* control : prompt.controls()) {
            if (auto* text = qobject_cast<platform::StaticText*>(control)) {
                EXPECT_FALSE(text->text().contains("holiday"));
            }
        }
        // Answering ends the showing, and showSaveChangesPrompt returns the pushed button's
        // caption.
        prompt.PushButton2->push();
    });
    EXPECT_EQ(showSaveChangesPrompt(*document), "Cancel");
    EXPECT_EQ(seams.modalShowings, 1);
}

// Every way of answering: the buttons, Return, Escape, Command-D (with or without Shift) and the
// close box. A D without Command answers nothing.
TEST_F(PromptTest, KeysAndButtonsAnswer) {
    PaintingWindow* document = newDocument();
    using Act = std::function<void(SaveChangesWindow&)>;
    // Sets platform::Keyboard's modifiers along with the event's, then resets them to none so no
    // later case starts with Command still held.
    const auto key = [](int qtKey, Qt::KeyboardModifiers modifiers, const char* text) {
        return [=](SaveChangesWindow& prompt) {
            platform::Keyboard::setModifiers(modifiers);
            input::key(prompt.frame(), qtKey, modifiers, text);
            platform::Keyboard::setModifiers(Qt::NoModifier);
        };
    };
    struct Case {
        const char* name;
        Act act;
        const char* answer; // "" for none: the prompt stays open
    };
    const Case cases[] = {
        {"Save button", [](SaveChangesWindow& p) { p.PushButton1->push(); }, "Save"},
        {"Cancel button", [](SaveChangesWindow& p) { p.PushButton2->push(); }, "Cancel"},
        {"Don't Save button", [](SaveChangesWindow& p) { p.PushButton3->push(); }, "Don't Save"},
        {"Return", key(Qt::Key_Return, Qt::NoModifier, "\r"), "Save"},
        {"Escape", key(Qt::Key_Escape, Qt::NoModifier, "\x1b"), "Cancel"},
        {"Command-D", key(Qt::Key_D, Qt::ControlModifier, "\x04"), "Don't Save"},
        {"Command-Shift-D", key(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "\x04"), "Don't Save"},
        {"D alone", key(Qt::Key_D, Qt::NoModifier, "d"), ""},
        {"close box", [](SaveChangesWindow& p) { p.close(); }, "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A stale value shows that every showing overwrites the state, even when no button
        // answers.
        TessivarModule::saveChangesState = "left from before";
        bool closed = false;
        seams.modalScripts.push_back([&](platform::Window& w) {
            c.act(static_cast<SaveChangesWindow&>(w));
            // Read right after the action, so it reflects the action alone and not the close that
            // ends the showing later.
            closed = w.isClosed();
        });
        showSaveChangesPrompt(*document);
        flush();
        // For example, "D alone" has the answer "", so the prompt stays open, and the state still
        // becomes "Cancel" once the showing ends.
        EXPECT_EQ(closed, *c.answer != '\0');
        // A prompt left open is closed after its showing, as by its close box.
        EXPECT_EQ(TessivarModule::saveChangesState, *c.answer ? c.answer : "Cancel");
        // Only the document's window remains, so no prompt outlives its showing.
        EXPECT_EQ(platform::windowCount(), 1);
    }
}

// Closing a changed document acts on the answer; an unchanged one closes without asking.
TEST_F(PromptTest, ClosingADocumentActsOnTheAnswer) {
    const auto press = [](const char* button) {
        // Finds the button by its object name, such as "PushButton3".
        return [button](platform::Window& w) { w.find<platform::PushButton>(button)->push(); };
    };
    struct Case {
        const char* name;
        bool changed;
        const char* button;
        bool closes;
    };
    // The unchanged case queues no script, because no prompt may appear for it.
    const Case cases[] = {
        {"unchanged", false, nullptr, true},
        {"Don't Save", true, "PushButton3", true},
        {"Cancel", true, "PushButton2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        PaintingWindow* document = newDocument();
        document->changesHaveBeenMadeSinceFileWasLastSaved = c.changed;
        if (c.button)
            seams.modalScripts.push_back(press(c.button));
        // close() returns whether the window closed: it does for Don't Save and not for Cancel.
        EXPECT_EQ(document->close(), c.closes);
        EXPECT_EQ(seams.modalShowings, c.changed ? 1 : 0);
        // No answer here, Don't Save included, may lead to a save request.
        EXPECT_TRUE(seams.saveRequests.empty());
    }
}

} // namespace
} // namespace filestest
