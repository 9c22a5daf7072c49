/*
 * Opens three windows, lets Qt deliver their events, activates the first and closes the second,
 * then checks that the front window and the count hold once the events are drained.
 */
#include "test_window.h"

#include <QCoreApplication>

using namespace platform;
using namespace platform::testing;

// Several open windows must settle: activation of one must not make Qt re-activate another
// for ever.
TEST_F(PlatformTest, SeveralWindowsSettleWhenEventsAreProcessed) {
    WindowLayout spec;
    spec.width = 200;
    spec.height = 100;
    auto* first = Window::create<TestWindow>(spec, std::vector<ControlRow>{});
    auto* second = Window::create<TestWindow>(spec, std::vector<ControlRow>{});
    auto* third = Window::create<TestWindow>(spec, std::vector<ControlRow>{});
    // Twenty rounds drain the queued activation events. If activations kept triggering one
    // another, the front window checked below could differ.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    first->activate();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Window::front(), first);
    second->close();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(Window::count(), 2);
    (void)third;
}
