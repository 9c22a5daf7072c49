// The documents' polling timers rest while they could find nothing to do.
#include "app_fixture.h"

#include "platform/timer.h"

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

} // namespace
} // namespace apptest
