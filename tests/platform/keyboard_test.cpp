/*
 * Checks the Keyboard layer that turns Qt input events into polled state. It maps Qt keys to Mac
 * key codes, tracks held keys and modifiers with auto-repeat ignored, and tracks the mouse button
 * and pointer position. It also signals each input event and forgets everything when the
 * application deactivates. Each fixture test installs the keyboard, clears its state and sends
 * synthetic events to a plain widget, then asks the Async* functions what they see.
 */
#include "platform/keyboard.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class KeyboardState : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing after install makes each test start with no key, modifier or button held.
        Keyboard::install();
        Keyboard::clear();
    }
    // Clearing again keeps held state from leaking into the next test.
    void TearDown() override { Keyboard::clear(); }

    void send(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        // sendEvent delivers at once, so the new state can be checked on the very next line.
        QApplication::sendEvent(&widget, &event);
    }

    QWidget widget;
};

TEST(KeyboardCodes, MapsQtKeysToMacKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int mac;
    };
    const Case cases[] = {
        {Qt::Key_Space, {}, 49},
        {Qt::Key_A, {}, 0},
        {Qt::Key_Z, {}, 6},
        {Qt::Key_B, {}, 11},
        {Qt::Key_M, {}, 46},
        {Qt::Key_1, {}, 18},
        {Qt::Key_0, {}, 29},
        {Qt::Key_BracketLeft, {}, 33},
        {Qt::Key_BracketRight, {}, 30},
        {Qt::Key_BraceLeft, Qt::ShiftModifier, 33}, // the same key with Shift
        {Qt::Key_Left, {}, 123},
        {Qt::Key_Right, {}, 124},
        {Qt::Key_Down, {}, 125},
        {Qt::Key_Up, {}, 126},
        {Qt::Key_Backspace, {}, 51},
        {Qt::Key_Delete, {}, 117},
        {Qt::Key_Escape, {}, 53},
        {Qt::Key_Return, {}, 36},
        {Qt::Key_Enter, Qt::KeypadModifier, 76},
        {Qt::Key_Tab, {}, 48},
        {Qt::Key_Home, {}, 115},
        {Qt::Key_End, {}, 119},
        {Qt::Key_PageUp, {}, 116},
        {Qt::Key_PageDown, {}, 121},
        {Qt::Key_5, Qt::KeypadModifier, 87},
        {Qt::Key_Minus, Qt::KeypadModifier, 78},
        {Qt::Key_Minus, {}, 27},
        {Qt::Key_Shift, {}, 56},
        {Qt::Key_Control, {}, 55},
        {Qt::Key_Alt, {}, 58},
        {Qt::Key_F1, {}, 122},
        {Qt::Key_unknown, {}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keyboard::macKeyCode(c.key, c.modifiers, 0), c.mac) << "Qt key " << c.key;
    }
}

TEST_F(KeyboardState, KeysAreHeldFromPressToReleaseIgnoringAutoRepeat) {
    send(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(Keyboard::AsyncKeyDown(49));
    // X11 auto-repeat comes as release and press pairs while the key is held.
    send(QEvent::KeyRelease, Qt::Key_Space, {}, true);
    // An auto-repeat release leaves the key held, because the key is still physically down.
    EXPECT_TRUE(Keyboard::AsyncKeyDown(49));
    send(QEvent::KeyPress, Qt::Key_Space, {}, true);
    send(QEvent::KeyPress, Qt::Key_Up);
    EXPECT_TRUE(Keyboard::AsyncKeyDown(49));
    EXPECT_TRUE(Keyboard::AsyncKeyDown(126));
    send(QEvent::KeyRelease, Qt::Key_Space);
    // A real release clears only that key.
    EXPECT_FALSE(Keyboard::AsyncKeyDown(49));
    EXPECT_TRUE(Keyboard::AsyncKeyDown(126)); // the other key is still held
    // An auto-repeat press alone does not make a key held.
    send(QEvent::KeyPress, Qt::Key_Left, {}, true);
    EXPECT_FALSE(Keyboard::AsyncKeyDown(123));
    EXPECT_FALSE(Keyboard::AsyncKeyDown(-1));
    // Codes out of range, such as -1 and 128, answer false rather than failing.
    EXPECT_FALSE(Keyboard::AsyncKeyDown(128));
}

TEST_F(KeyboardState, ModifiersFollowKeyEvents) {
    // A modifier's own press carries the modifiers as they were before it.
    send(QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(Keyboard::AsyncShiftKey());
    EXPECT_TRUE(Keyboard::AsyncKeyDown(56));
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ShiftModifier);
    // Control maps to the command key, Alt to option, and Meta, further down, to control.
    EXPECT_TRUE(Keyboard::AsyncCommandKey());
    EXPECT_FALSE(Keyboard::AsyncOptionKey());
    send(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(Keyboard::AsyncKeyDown(0));
    // The release carries Shift among its modifiers, since those are the state before it, yet
    // Shift is cleared.
    send(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_FALSE(Keyboard::AsyncShiftKey());
    EXPECT_TRUE(Keyboard::AsyncCommandKey());
    // A later event's modifiers correct a release that was missed.
    send(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier);
    // Control was never released, but the B press carries only Alt, so command is dropped and
    // option set.
    EXPECT_FALSE(Keyboard::AsyncCommandKey());
    EXPECT_TRUE(Keyboard::AsyncOptionKey());
    // The whole sequence of a real click with Meta: held during, released after.
    QTest::keyPress(&widget, Qt::Key_C, Qt::MetaModifier);
    EXPECT_TRUE(Keyboard::AsyncControlKey());
    // 8 is the code C maps to, held between the press and the release.
    EXPECT_TRUE(Keyboard::AsyncKeyDown(8));
    QTest::keyRelease(&widget, Qt::Key_C, Qt::MetaModifier);
    EXPECT_FALSE(Keyboard::AsyncControlKey());
    EXPECT_FALSE(Keyboard::AsyncKeyDown(8));
}

TEST_F(KeyboardState, MouseButtonIsHeldFromPressToRelease) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    EXPECT_TRUE(MouseDown());
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
    EXPECT_FALSE(MouseDown());
}

// The pointer comes from the events over our windows; outside them, from the window system. Every
// input event is told, so a poller can rest in between.
TEST_F(KeyboardState, PointerFollowsTheEventsAndEveryInputIsTold) {
    int told = 0;
    // Each event that arrives emits this signal, and the count below covers every kind sent in
    // this test.
    QObject::connect(Keyboard::inputNotifier(), &InputNotifier::arrived, &widget, [&] { ++told; });
    const QPointF local(5, 5);
    QMouseEvent move(QEvent::MouseMove, local, QPointF(300, 200), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    // The global position is kept, not the position local to the widget.
    EXPECT_EQ(MousePosition(), QPoint(300, 200));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
    // After the pointer leaves, the window system's cursor position is used.
    EXPECT_EQ(MousePosition(), QCursor::pos());
    QEnterEvent enter(local, local, QPointF(40, 50));
    QApplication::sendEvent(&widget, &enter);
    EXPECT_EQ(MousePosition(), QPoint(40, 50));
    send(QEvent::KeyPress, Qt::Key_A);
    send(QEvent::KeyRelease, Qt::Key_A);
    // The 5 counts one move, one leave, one enter, one key press and one key release.
    EXPECT_EQ(told, 5);
    // Deactivation forgets it too.
    Keyboard::setMousePosition(QPoint(1, 2));
    Keyboard::clear();
    EXPECT_EQ(MousePosition(), QCursor::pos());
}

TEST_F(KeyboardState, DeactivationClearsEverything) {
    // Both forms of deactivation must clear state, so each one is tried in turn.
    for (QEvent::Type deactivation : {QEvent::ApplicationDeactivate, QEvent::ApplicationStateChange}) {
        // The keys are pressed again each time, because the previous iteration cleared them.
        send(QEvent::KeyPress, Qt::Key_Shift);
        send(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier);
        Keyboard::setMouseDown(true);
        ASSERT_TRUE(Keyboard::AsyncKeyDown(49));
        if (deactivation == QEvent::ApplicationStateChange) {
            QApplicationStateChangeEvent event(Qt::ApplicationInactive);
            QApplication::sendEvent(qApp, &event);
        } else {
            QEvent event(deactivation);
            QApplication::sendEvent(qApp, &event);
        }
        EXPECT_FALSE(Keyboard::AsyncKeyDown(49)) << deactivation;
        EXPECT_FALSE(Keyboard::AsyncShiftKey()) << deactivation;
        EXPECT_FALSE(MouseDown()) << deactivation;
    }
}

} // namespace
