// The documents' polling timers rest while they could find nothing to do.
#include "app_fixture.h"

#include "platform/canvas.h"
#include "platform/keyboard.h"
#include "platform/timer.h"
#include "tools/toolcursors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

namespace apptest {
namespace {

struct Timers {
    bool sensing, ants;
};

Timers running(const PaintingWindow& w) {
    return {w.TempToolSenserTimer->isRunning(), w.MarqueeTimer->isRunning()};
}

::testing::AssertionResult runs(const PaintingWindow& w, Timers expected) {
    const Timers actual = running(w);
    if (actual.sensing == expected.sensing && actual.ants == expected.ants)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << w.title().toStdString() << ": sensing " << actual.sensing << ", ants " << actual.ants;
}

// Key sensing runs only for the front window of the active application and catches up at once
// when it comes back; the ants run only while there is a selection.
TEST_F(AppTest, PollingTimersRunOnlyWhileTheyHaveSomethingToDo) {
    app->setActive(true);
    TestDocument* back = openDocument("Back");
    TestDocument* front = openDocument("Front");
    EXPECT_TRUE(runs(*front, {true, false}));
    EXPECT_TRUE(runs(*back, {false, false}));

    front->performSelectAllAction(true);
    EXPECT_TRUE(runs(*front, {true, true}));
    front->performDeselectAction();
    EXPECT_TRUE(runs(*front, {true, false}));

    // Coming to the front re-senses before any tick: the stale tool in effect goes at once.
    back->currentTool = "HandTool";
    back->activate();
    EXPECT_EQ(back->currentTool, "PencilTool");
    EXPECT_TRUE(runs(*back, {true, false}));
    EXPECT_TRUE(runs(*front, {false, false}));

    back->performSelectAllAction(true);
    app->setActive(false);
    EXPECT_TRUE(runs(*back, {false, true})); // the ants still march in a window left behind
    EXPECT_TRUE(runs(*front, {false, false}));
    back->currentTool = "HandTool";
    app->setActive(true);
    EXPECT_EQ(back->currentTool, "PencilTool");
    EXPECT_TRUE(runs(*back, {true, true}));

    // A tick that finds the selection gone by some other way rests the ants.
    back->MarqueeTimer->setHeld(false);
    back->selectionExists = false;
    back->MarqueeTimer->fire();
    EXPECT_TRUE(runs(*back, {true, false}));
}

// An untouched front window's key sensing rests: no wakeups at all. A key or a pointer move wakes
// it, and it senses straight after that event, not a period later; while a key is held it ticks
// on. The size limit still follows the pointer's half of the window.
TEST_F(AppTest, KeySensingRestsUntilTheInputMoves) {
    app->setActive(true);
    TestDocument* w = openDocument("Front");
    platform::Timer& timer = *w->TempToolSenserTimer;
    int ticks = 0;
    timer.action = [&, sense = timer.action] {
        ++ticks;
        sense();
    };
    const auto settle = [&] {
        for (int i = 0; i < 3 && !timer.resting(); ++i)
            timer.fire();
        return timer.resting() && !timer.isRunning();
    };
    const auto afterEvent = [&](QEvent&& event) {
        ticks = 0;
        QApplication::sendEvent(w->content(), &event);
        EXPECT_EQ(ticks, 0); // not in the middle of the event
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ticks, 1);
    };

    QTest::qWait(30); // the window's showing: its resize and the pointer's entering wake it
    ASSERT_TRUE(settle());
    ticks = 0;
    QTest::qWait(60);
    EXPECT_EQ(ticks, 0);

    afterEvent(QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    EXPECT_EQ(w->currentTool, "HandTool");
    EXPECT_EQ(w->Canvas1->mouseCursor(), tools::toolCursor(tools::ToolCursor::Hand));
    timer.fire();
    EXPECT_TRUE(timer.isRunning()); // Space held: it keeps sensing, and its next tick sees the release
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(w->content(), &release);
    timer.fire();
    EXPECT_EQ(w->currentTool, "PencilTool");
    ASSERT_TRUE(settle());

    const auto moveTo = [&](int y) {
        const QPoint local(20, y);
        const QPoint global = w->content()->mapToGlobal(local);
        afterEvent(QMouseEvent(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
    };
    moveTo(10);
    const int pictureHeight = std::max(256, w->p->height()) + w->windowHeightMinusCanvasHeight;
    EXPECT_EQ(w->maxHeight(), pictureHeight);
    ASSERT_TRUE(settle());
    moveTo(w->height() - 10);
    EXPECT_GT(w->maxHeight(), pictureHeight); // the screen's
    ASSERT_TRUE(settle());
    platform::Keyboard::clear();
}

} // namespace
} // namespace apptest
