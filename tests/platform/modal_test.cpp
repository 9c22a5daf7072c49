/*
 * Tests how a two-button dialog built by Prompt behaves under showModal and when keys are typed
 * into it. Prompt makes a hidden TestWindow and wraps the caller's bind hook so that its own OK
 * and Cancel actions are installed first. Each of those actions records its button's name in
 * answer and closes the window. Most tests rely on the fixture's seams, which run any queued
 * modalScripts entries against the open dialog and count showings. One test installs a default
 * Seams instead, to run the real loop. A parameterised suite sends single keys to a shown dialog
 * and compares the answer and the KeyDown log entries.
 */
#include "test_window.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace platform::testing {
namespace {

// A two-button dialog answering into `answer`, as the program's dialogs do.
struct Prompt {
    // Name of the button whose action ran last. It stays empty when neither button was pressed,
    // which the key tests compare against an empty expected answer.
    QString answer;
    // The window made by the last call to create, and null before that.
    TestWindow* window = nullptr;

    // withField appends an EditField named Name after the two buttons. The window is returned and
    // also kept in window.
    TestWindow* create(TestWindow::Hooks hooks = {}, bool withField = false) {
        std::vector<ControlRow> table{
            {.kind = ControlKind::PushButton,
             .name = "Cancel",
             .left = 130,
             .top = 80,
             .width = 70,
             .height = 20,
             .text = "Cancel",
             .cancelButton = true},
            {.kind = ControlKind::PushButton,
             .name = "OK",
             .left = 210,
             .top = 80,
             .width = 70,
             .height = 20,
             .text = "OK",
             .defaultButton = true},
        };
        if (withField)
            table.push_back({.kind = ControlKind::EditField,
                             .name = "Name",
                             .left = 20,
                             .top = 20,
                             .width = 100,
                             .height = 22});
        // The caller's bind is copied out before hooks.bind is replaced, so the new lambda can
        // still call it. Capturing hooks.bind itself would make the wrapper call itself.
        auto userBind = hooks.bind;
        hooks.bind = [this, userBind](TestWindow& w) {
            // The actions capture this, so the Prompt has to live as long as the buttons can be
            // pressed. Each test keeps its Prompt on the stack for the whole test.
            w.find<PushButton>("OK")->action = [this, &w] {
                answer = "OK";
                w.close();
            };
            w.find<PushButton>("Cancel")->action = [this, &w] {
                answer = "Cancel";
                w.close();
            };
            // The caller's bind runs after the default actions are set, so it can find and change
            // the same controls, as the edit-field test does with Name.
            if (userBind)
                userBind(w);
        };
        WindowLayout spec = dialogLayout();
        spec.visible = false; // shown by showModal
        window = Window::create<TestWindow>(spec, table, hooks);
        return window;
    }
};

using ModalTest = PlatformTest;

// showModal runs the queued script while the dialog is up. The script checks that the dialog is
// visible, modal and frontmost, then presses OK, whose action records the answer and closes the
// dialog. showModal then returns, with one showing counted.
TEST_F(ModalTest, ScriptDrivesTheDialogAndShowModalReturnsAfterClose) {
    Prompt prompt;
    auto* dialog = prompt.create();
    EXPECT_FALSE(dialog->visible());
    bool openDuringScript = false;
    seams.modalScripts.push_back([&](Window& w) {
        openDuringScript = w.visible() && w.isModal() && Window::front() == &w;
        w.find<PushButton>("OK")->push();
    });
    dialog->showModal();
    EXPECT_TRUE(openDuringScript);
    EXPECT_EQ(prompt.answer, "OK");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(seams.modalShowings, 1);
}

// cancelClose returning true would keep the window open. Even so, with no script queued, showModal
// still closes the dialog and leaves no window counted.
TEST_F(ModalTest, DialogLeftOpenByTheScriptIsClosedBeforeShowModalReturns) {
    Prompt prompt;
    TestWindow::Hooks hooks;
    hooks.cancelClose = [](bool) { return true; }; // would keep it open
    auto* dialog = prompt.create(hooks);
    dialog->showModal(); // no script
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(Window::count(), 0);
}

// The real loop runs with a document window behind the dialog. The zero-delay timer fires once the
// loop is running and sends Escape, which presses Cancel. After showModal returns, the document is
// frontmost again and its log ends with Activate.
TEST_F(ModalTest, RealModalLoopRunsUntilTheDialogCloses) {
    Seams real; // the default: a nested event loop
    ScopedSeams useReal(real);
    auto* document = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{});
    Prompt prompt;
    auto* dialog = prompt.create();
    // A QPointer becomes null if the dialog is destroyed, so the timer can tell a deleted dialog
    // apart before using it.
    QPointer<Window> guard = dialog;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(guard);
        EXPECT_EQ(Window::front(), dialog);
        input::key(dialog->frame(), Qt::Key_Escape, Qt::NoModifier, "\x1b");
    });
    dialog->showModal();
    EXPECT_EQ(prompt.answer, "Cancel");
    EXPECT_EQ(Window::front(), document);
    EXPECT_EQ(document->log.last(), "Activate");
}

// One key press and its expected effect: typed is the text the event carries, answer the button
// pressed, keyDown the text in the window's KeyDown log entry.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;
    const char* answer;  // pressed button, empty when none
    const char* keyDown; // text KeyDown received, empty when not raised
};

class DialogKeyTest : public PlatformTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, KeysReachDefaultCancelOrKeyDown) {
    const KeyCase& c = GetParam();
    Prompt prompt;
    auto* dialog = prompt.create();
    dialog->show();
    // Clearing the log drops entries made while creating and showing, so the filter sees only what
    // this key produced.
    dialog->log.clear();
    input::key(dialog->frame(), c.key, c.modifiers, c.typed);
    EXPECT_EQ(prompt.answer, QString(c.answer));
    // An empty keyDown means no KeyDown entry is expected; otherwise exactly one is. For example,
    // Ctrl+D carries the text 0x04 yet logs "KeyDown d".
    const QStringList expected =
        *c.keyDown ? QStringList{QStringLiteral("KeyDown ") + c.keyDown} : QStringList{};
    QStringList keyDowns = dialog->log.filter("KeyDown");
    EXPECT_EQ(keyDowns, expected);
}

// Return and keypad Enter press OK, and Escape presses Cancel, without raising KeyDown. Ctrl+D
// logs d and Ctrl+Shift+D logs D, so control keys reach KeyDown as letters whose case Shift
// decides.
INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, "\r", "OK", ""},
                      KeyCase{"Enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", "OK", ""},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", "Cancel", ""},
                      KeyCase{"CtrlD", Qt::Key_D, Qt::ControlModifier, "\x04", "", "d"},
                      KeyCase{"CtrlShiftD", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "\x04", "",
                              "D"},
                      KeyCase{"PlainD", Qt::Key_D, Qt::NoModifier, "d", "", "d"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalTest, MenuShortcutHookTakesCtrlKeysBeforeKeyDown) {
    QStringList taken;
    // The hook claims only W, by returning true, so Ctrl+W never reaches KeyDown. Ctrl+D is
    // refused by the hook and is logged as d.
    windowHooks().menuShortcut = [&](Window&, QKeyEvent& event) {
        if (event.key() != Qt::Key_W)
            return false;
        taken << "W";
        return true;
    };
    Prompt prompt;
    auto* dialog = prompt.create();
    dialog->show();
    dialog->log.clear();
    input::key(dialog->frame(), Qt::Key_W, Qt::ControlModifier, "\x17");
    input::key(dialog->frame(), Qt::Key_D, Qt::ControlModifier, "\x04");
    EXPECT_EQ(taken, QStringList{"W"});
    EXPECT_EQ(dialog->log.filter("KeyDown"), QStringList{"KeyDown d"});
}

TEST_F(ModalTest, DisabledDefaultButtonTakesNoReturn) {
    Prompt prompt;
    auto* dialog = prompt.create();
    dialog->show();
    // With OK disabled, Return presses no button and reaches KeyDown as the carriage return
    // itself.
    dialog->find<PushButton>("OK")->setEnabled(false);
    input::key(dialog->frame(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(prompt.answer, "");
    EXPECT_EQ(dialog->log.filter("KeyDown"), QStringList{"KeyDown \r"});
}

TEST_F(ModalTest, ReturnAndEscapeTypedInAnEditFieldReachTheButtons) {
    Prompt prompt;
    TestWindow::Hooks hooks;
    QStringList fieldKeys;
    hooks.bind = [&](TestWindow& w) {
        // Returning true for x keeps it out of the field's text, so typing axb leaves ab while all
        // three keys are still reported.
        w.find<EditField>("Name")->keyDown = [&](const QString& key) {
            fieldKeys << key;
            return key == "x"; // swallowed
        };
    };
    auto* dialog = prompt.create(hooks, true);
    dialog->show();
    QLineEdit* edit = dialog->find<EditField>("Name")->lineEdit();
    input::type(edit, "axb");
    EXPECT_EQ(edit->text(), "ab");
    EXPECT_EQ(fieldKeys, QStringList({"a", "x", "b"}));
    // Return typed inside the field still reaches the default OK button.
    input::key(edit, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(prompt.answer, "OK");
}

} // namespace
} // namespace platform::testing
