// Held keys reach every document window, the one in the back as much as the front one.
#include "app_fixture.h"

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/keyboard.h"
#include "platform/rgbsurface.h"
#include "platform/timer.h"
#include "tools/toolcursors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

namespace apptest {
namespace {

// A temporary tool's key: what it is called by the input events, and what it brings.
struct HeldKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers whileHeld; // what the pointer's events carry meanwhile
    const char* tool;
    tools::ToolCursor cursor;
};

const HeldKey kHeldKeys[] = {
    {"Space", Qt::Key_Space, Qt::NoModifier, "HandTool", tools::ToolCursor::Hand},
    {"Alt", Qt::Key_Alt, Qt::AltModifier, "eyeDropperTool", tools::ToolCursor::EyeDropper},
};

// Two document windows with the pencil, driven by input events as the window system delivers
// them: keys to the active window, the pointer's events to the window under it. The timers tick
// only when the test says, and only those a real tick would reach.
class BackWindowKeys : public AppTest {
protected:
    TestDocument* back = nullptr;
    TestDocument* front = nullptr;

    void SetUp() override {
        AppTest::SetUp();
        platform::Keyboard::clear();
        app->setActive(true);
        back = openDocument("Back");
        front = openDocument("Front");
        QTest::qWait(30); // the windows' showing
        for (int i = 0; i < 4; ++i)
            tick();
    }
    void TearDown() override {
        platform::Keyboard::clear();
        AppTest::TearDown();
    }

    // One period: each sensing timer that is running ticks; then what the events woke senses.
    void tick() {
        for (TestDocument* w : {back, front})
            if (w->TempToolSenserTimer->isRunning())
                w->TempToolSenserTimer->fire();
        QCoreApplication::sendPostedEvents();
    }

    static void deliver(QWidget* to, QEvent&& event) {
        QApplication::sendEvent(to, &event);
        QCoreApplication::sendPostedEvents();
    }
    static void keyTo(TestDocument* w, QEvent::Type type, const HeldKey& key) {
        // A modifier's own event carries the modifiers as they were before it.
        const Qt::KeyboardModifiers before = type == QEvent::KeyPress ? Qt::NoModifier : key.whileHeld;
        deliver(w->content(), QKeyEvent(type, key.key, before));
    }
    // A pointer event over the canvas, at a picture point.
    static void mouseTo(TestDocument* w, QEvent::Type type, QPoint picture, Qt::MouseButtons buttons,
                        Qt::KeyboardModifiers modifiers) {
        const QPoint local(w->canvasXStart + int((picture.x() - w->distanceScrolledX) * w->currentZoom),
                           w->canvasYStart + int((picture.y() - w->distanceScrolledY) * w->currentZoom));
        QWidget* canvas = w->Canvas1->widget();
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        deliver(canvas, QMouseEvent(type, local, canvas->mapToGlobal(local), button, buttons, modifiers));
    }

    static ::testing::AssertionResult inEffect(const TestDocument* w, const char* tool,
                                               tools::ToolCursor cursor) {
        if (w->currentTool == tool && w->Canvas1->mouseCursor() == tools::toolCursor(cursor))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << w->title().toStdString() << ": " << w->currentTool.toStdString() << " in effect";
    }
    static ::testing::AssertionResult pencil(const TestDocument* w) {
        return inEffect(w, "PencilTool", tools::ToolCursor::Pencil);
    }
};

// The pointer over the window in the back: a key pressed and released in the front window
// brings the temporary tool there at once, and takes it away again.
TEST_F(BackWindowKeys, TheWindowInTheBackFollowsTheKeys) {
    for (const HeldKey& key : kHeldKeys) {
        SCOPED_TRACE(key.name);
        mouseTo(back, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoModifier);
        tick();
        ASSERT_TRUE(pencil(back));
        keyTo(front, QEvent::KeyPress, key);
        EXPECT_TRUE(inEffect(back, key.tool, key.cursor));
        EXPECT_TRUE(inEffect(front, key.tool, key.cursor));
        keyTo(front, QEvent::KeyRelease, key);
        tick();
        EXPECT_TRUE(pencil(back));
        EXPECT_TRUE(pencil(front));
    }
}

// A key held over the front window while the other one is activated, and released there: the
// first window gives up its temporary tool, before the pointer comes back over it and after.
TEST_F(BackWindowKeys, AKeyReleasedInAnotherWindowLeavesNoTemporaryTool) {
    for (const HeldKey& key : kHeldKeys) {
        SCOPED_TRACE(key.name);
        TestDocument* first = front;
        TestDocument* other = back;
        mouseTo(first, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoModifier);
        keyTo(first, QEvent::KeyPress, key);
        tick();
        ASSERT_TRUE(inEffect(first, key.tool, key.cursor));
        other->activate();
        tick();
        EXPECT_TRUE(inEffect(first, key.tool, key.cursor)); // still held
        keyTo(other, QEvent::KeyRelease, key);
        tick();
        EXPECT_TRUE(pencil(first));
        mouseTo(first, QEvent::MouseMove, {12, 12}, Qt::NoButton, Qt::NoModifier);
        EXPECT_TRUE(pencil(first));
        EXPECT_TRUE(pencil(other));
        std::swap(back, front); // the other window is in front now
    }
}

// A key held and the canvas of the window in the back clicked without activating it: Space
// brings the hand there, Alt picks the colour; the pencil draws no dot.
TEST_F(BackWindowKeys, APressInTheBackWindowUsesTheTemporaryTool) {
    const platform::Color red = platform::RGB(255, 0, 0);
    back->p->rgbSurface().setPixel(20, 20, red);
    back->updateCanvas();
    const QImage picture = back->p->image().copy();
    for (const HeldKey& key : kHeldKeys) {
        SCOPED_TRACE(key.name);
        back->currentForegroundColor = platform::RGB(0, 0, 0);
        mouseTo(back, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoModifier);
        keyTo(front, QEvent::KeyPress, key);
        mouseTo(back, QEvent::MouseMove, {20, 20}, Qt::NoButton, key.whileHeld);
        tick();
        mouseTo(back, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, key.whileHeld);
        mouseTo(back, QEvent::MouseMove, {20, 20}, Qt::LeftButton, key.whileHeld); // a pencil's dot
        mouseTo(back, QEvent::MouseButtonRelease, {20, 20}, Qt::NoButton, key.whileHeld);
        keyTo(front, QEvent::KeyRelease, key);
        tick();
        EXPECT_EQ(back->p->image(), picture) << "drawn into";
        if (key.key == Qt::Key_Alt) {
            EXPECT_EQ(back->currentForegroundColor, red);
        }
        EXPECT_TRUE(pencil(back));
    }
}

} // namespace
} // namespace apptest
