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
#include <vector>

namespace apptest {
namespace {

struct Timers {
    bool sensing, ants;
};

// Sensing is on while its timer ticks or rests until the next input event.
Timers running(const PaintingWindow& w) {
    const platform::Timer& sensing = *w.TempToolSenserTimer;
    return {sensing.isRunning() || sensing.resting(), w.MarqueeTimer->isRunning()};
}

::testing::AssertionResult runs(const PaintingWindow& w, Timers expected) {
    const Timers actual = running(w);
    if (actual.sensing == expected.sensing && actual.ants == expected.ants)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << w.title().toStdString() << ": sensing " << actual.sensing << ", ants " << actual.ants;
}

// Key sensing runs for every window, front or back, and catches up at once when the window's or
// the application's activation changes; the ants run only while there is a selection.
TEST_F(AppTest, PollingTimersRunOnlyWhileTheyHaveSomethingToDo) {
    app->setActive(true);
    TestDocument* back = openDocument("Back");
    TestDocument* front = openDocument("Front");
    EXPECT_TRUE(runs(*front, {true, false}));
    EXPECT_TRUE(runs(*back, {true, false}));

    front->performSelectAllAction(true);
    EXPECT_TRUE(runs(*front, {true, true}));
    front->performDeselectAction();
    EXPECT_TRUE(runs(*front, {true, false}));

    // Activation re-senses both windows before any tick: a stale tool in effect goes at once.
    back->currentTool = "HandTool";
    front->currentTool = "HandTool";
    back->activate();
    EXPECT_EQ(back->currentTool, "PencilTool");
    EXPECT_EQ(front->currentTool, "PencilTool");
    EXPECT_TRUE(runs(*back, {true, false}));
    EXPECT_TRUE(runs(*front, {true, false}));

    back->performSelectAllAction(true);
    app->setActive(false);
    EXPECT_TRUE(runs(*back, {true, true})); // the ants still march in a window left behind
    EXPECT_TRUE(runs(*front, {true, false}));
    back->currentTool = "HandTool";
    front->currentTool = "HandTool";
    app->setActive(true);
    EXPECT_EQ(back->currentTool, "PencilTool");
    EXPECT_EQ(front->currentTool, "PencilTool");
    EXPECT_TRUE(runs(*back, {true, true}));

    // A tick that finds the selection gone by some other way rests the ants.
    back->MarqueeTimer->setHeld(false);
    back->selectionExists = false;
    back->MarqueeTimer->fire();
    EXPECT_TRUE(runs(*back, {true, false}));
}

// Untouched windows, one or five: no timer of theirs runs, so nothing wakes the program however
// long nothing happens. One pointer event has each window sense once, straight after it, and
// rest again.
TEST_F(AppTest, IdleWindowsWakeNothingUntilTheInputMoves) {
    app->setActive(true);
    for (const int count : {1, 5}) {
        SCOPED_TRACE(::testing::Message() << count << " windows");
        std::vector<TestDocument*> windows;
        int ticks = 0;
        for (int i = 0; i < count; ++i) {
            TestDocument* w = openDocument(QStringLiteral("Idle %1").arg(i));
            platform::Timer& timer = *w->TempToolSenserTimer;
            timer.action = [&ticks, sense = timer.action] {
                ++ticks;
                sense();
            };
            windows.push_back(w);
        }
        const auto settled = [&] {
            for (int round = 0; round < 4; ++round) {
                for (TestDocument* w : windows)
                    if (w->TempToolSenserTimer->isRunning())
                        w->TempToolSenserTimer->fire();
                QCoreApplication::sendPostedEvents();
            }
            for (TestDocument* w : windows)
                if (w->TempToolSenserTimer->isRunning() || !w->TempToolSenserTimer->resting() ||
                    w->MarqueeTimer->isRunning())
                    return false;
            return true;
        };
        QTest::qWait(30); // the windows' showing: their resizes and the pointer's entering wake them
        ASSERT_TRUE(settled());
        ticks = 0;
        QTest::qWait(60);
        EXPECT_EQ(ticks, 0);

        QWidget* content = windows.front()->content();
        const QPoint local(20, content->height() - 10);
        QMouseEvent move(QEvent::MouseMove, local, content->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(content, &move);
        EXPECT_EQ(ticks, 0); // not in the middle of the event
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(ticks, count);
        EXPECT_TRUE(settled());
        for (TestDocument* w : windows)
            w->close();
    }
}

// While another application is active, only the pointer's events over our windows tell of keys
// held (Alt, here): sensing follows them there, and a key seen held keeps nothing ticking once
// the pointer has left.
TEST_F(AppTest, BehindAnotherApplicationSensingRunsOnlyUnderThePointer) {
    app->setActive(true);
    TestDocument* w = openDocument("Behind");
    platform::Timer& timer = *w->TempToolSenserTimer;
    const auto tick = [&] {
        if (timer.isRunning())
            timer.fire();
        QCoreApplication::sendPostedEvents();
    };
    QTest::qWait(30);
    for (int i = 0; i < 4; ++i)
        tick();
    app->setActive(false);
    tick();
    ASSERT_TRUE(timer.resting());

    QWidget* content = w->content();
    const QPoint local(20, 20);
    QMouseEvent move(QEvent::MouseMove, local, content->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::AltModifier);
    QApplication::sendEvent(content, &move);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(w->currentTool, "eyeDropperTool");
    tick();
    EXPECT_TRUE(timer.isRunning()); // held under the pointer: it watches for the release

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(content, &leave);
    for (int i = 0; i < 3 && !timer.resting(); ++i)
        tick();
    EXPECT_TRUE(timer.resting());
    EXPECT_FALSE(timer.isRunning());
    platform::Keyboard::clear();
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
