/*
 * Tests the order of events as windows are created, activated and closed, and how handler
 * exceptions, timers, menu handlers and the menu bar hook behave. Each window comes from
 * Window::create with Hooks that take the place of a window's handlers. bind runs first and may
 * attach control handlers, then each control's Open runs, then the window's Open, and only after
 * that does create return. The window list runs front first, and each check of events reads the
 * window's log.
 */
#include "test_window.h"

#include <QMenuBar>
#include <QPointer>

namespace platform::testing {
namespace {

using LifecycleTest = PlatformTest;

TEST_F(LifecycleTest, ControlsOpenBeforeTheWindowAndCreateReturnsAfterOpen) {
    QStringList order;
    int countDuringOpen = 0;
    Window* frontDuringOpen = nullptr;
    TestWindow::Hooks hooks;
    hooks.bind = [&](TestWindow& w) {
        order << "bind";
        // Handlers set in bind are in place before any control opens, which is why both control
        // Open entries appear in the order.
        w.find<EditField>("Field")->open = [&] { order << "Field.Open"; };
        w.find<PushButton>("OK")->open = [&] { order << "OK.Open"; };
    };
    hooks.open = [&](TestWindow& w) {
        order << "Open";
        countDuringOpen = Window::count();
        frontDuringOpen = Window::front();
        EXPECT_NE(w.control("OK"), nullptr);
    };
    auto* window = Window::create<TestWindow>(dialogLayout(),
                                              std::vector<ControlRow>{{.kind = ControlKind::EditField,
                                                                       .name = "Field",
                                                                       .left = 10,
                                                                       .top = 10,
                                                                       .width = 50,
                                                                       .height = 22},
                                                                      {.kind = ControlKind::PushButton,
                                                                       .name = "OK",
                                                                       .left = 10,
                                                                       .top = 40,
                                                                       .width = 60,
                                                                       .height = 20,
                                                                       .text = "OK"}},
                                              hooks);
    order << "returned";
    // Controls open in table order before the window's Open, and create returns only after all of
    // them.
    EXPECT_EQ(order, QStringList({"bind", "Field.Open", "OK.Open", "Open", "returned"}));
    EXPECT_EQ(countDuringOpen, 1); // the window counts itself while it opens
    EXPECT_EQ(frontDuringOpen, window);
    EXPECT_TRUE(window->visible());
    // Opening also activates the window, so Activate follows Open in its log.
    EXPECT_EQ(window->log, QStringList({"Open", "Activate"}));
}

TEST_F(LifecycleTest, WindowListFollowsCreationActivationAndClosing) {
    auto* a = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{});
    auto* b = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{});
    auto* c = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{});
    const auto list = [] {
        std::vector<Window*> windows;
        for (int i = 0; i < windowCount(); ++i)
            windows.push_back(windowAt(i));
        return windows;
    };
    // windowAt counts from the front, so the newest window is at 0, and indices outside 0..count-1
    // give nullptr.
    EXPECT_EQ(list(), (std::vector<Window*>{c, b, a}));
    EXPECT_EQ(windowAt(3), nullptr);
    EXPECT_EQ(windowAt(-1), nullptr);

    a->log.clear();
    c->log.clear();
    a->activate();
    EXPECT_EQ(list(), (std::vector<Window*>{a, c, b}));
    // Activating a moves it to the front. Only c, the window that was in front, is deactivated.
    EXPECT_EQ(c->log, QStringList({"Deactivate"}));
    EXPECT_EQ(a->log, QStringList({"Activate"}));

    // Closing the front window activates the next one at once.
    c->log.clear();
    QPointer<Window> closed = a;
    EXPECT_TRUE(a->close());
    EXPECT_EQ(list(), (std::vector<Window*>{c, b}));
    EXPECT_EQ(c->log, QStringList({"Activate"}));
    EXPECT_TRUE(closed); // deleted later, not inside close()
    flushDeletes();
    // The QPointer turns null once flushDeletes has destroyed the window.
    EXPECT_FALSE(closed);

    // Closing b, which is not in front, leaves c as the only window.
    b->close();
    EXPECT_EQ(list(), (std::vector<Window*>{c}));
}

TEST_F(LifecycleTest, CancelCloseKeepsTheWindowOpen) {
    bool keep = true;
    TestWindow::Hooks hooks;
    // The bool argument is ignored here. A true result keeps the window open.
    hooks.cancelClose = [&](bool) { return keep; };
    auto* window = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{}, hooks);
    window->log.clear();

    // A cancelled close returns false, and only CancelClose is logged.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isClosed());
    EXPECT_EQ(Window::count(), 1);
    EXPECT_EQ(window->log, QStringList({"CancelClose"}));

    // The close box goes the same way.
    window->frame()->close();
    EXPECT_FALSE(window->isClosed());
    EXPECT_TRUE(window->frame()->isVisible());

    keep = false;
    window->log.clear();
    EXPECT_TRUE(window->close());
    // With keep false, CancelClose is still asked first. Close then runs, the count drops to 0 and
    // the frame is hidden.
    EXPECT_EQ(window->log, QStringList({"CancelClose", "Close"}));
    EXPECT_EQ(Window::count(), 0);
    EXPECT_FALSE(window->frame()->isVisible());
}

TEST_F(LifecycleTest, TimersStopWhenTheWindowCloses) {
    int ticks = 0;
    TestWindow::Hooks hooks;
    hooks.bind = [&](TestWindow& w) { w.find<Timer>("Tick")->action = [&] { ++ticks; }; };
    auto* window = Window::create<TestWindow>(
        WindowLayout{},
        std::vector<ControlRow>{
            {.kind = ControlKind::Timer, .name = "Tick", .mode = TimerMode::Multiple, .period = 10}},
        hooks);
    auto* timer = window->find<Timer>("Tick");
    EXPECT_TRUE(timer->isRunning()); // running from creation
    window->close();
    EXPECT_FALSE(timer->isRunning());
    // setMode on a closed window's timer does not start it again.
    timer->setMode(TimerMode::Multiple);
    EXPECT_FALSE(timer->isRunning());
}

TEST_F(LifecycleTest, ExceptionsInHandlersStayInsideThePlatform) {
    QStringList warnings;
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
    // reaches warnings through this static pointer.
    static QStringList* sink = nullptr;
    sink = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            if (message.startsWith("Exception in"))
                sink->append(message);
        });

    TestWindow::Hooks hooks;
    hooks.bind = [](TestWindow& w) {
        w.find<PushButton>("Throw")->action = [] { throw std::runtime_error("button broke"); };
        w.find<Timer>("Tick")->action = [] { throw 42; };
        w.addMenuHandler("EditUndo", []() -> bool { throw std::logic_error("menu broke"); });
    };
    hooks.open = [](TestWindow&) { throw std::runtime_error("open broke"); };
    hooks.keyDown = [](const QString&) -> bool { throw std::runtime_error("key broke"); };
    auto* window = Window::create<TestWindow>(
        WindowLayout{},
        std::vector<ControlRow>{{.kind = ControlKind::PushButton, .name = "Throw", .width = 50, .height = 20},
                                {.kind = ControlKind::Timer, .name = "Tick"}},
        hooks);
    EXPECT_TRUE(window->visible()); // a failed Open still leaves the window open

    window->find<PushButton>("Throw")->push();
    window->find<Timer>("Tick")->fire();
    bool found = false;
    // The throwing handler still counts as found, while the menu reports it as not handled.
    EXPECT_FALSE(window->handleMenu("editundo", &found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(window->raiseKeyDown("a"));
    // The previous handler is restored before the ASSERT below. That ASSERT would return early and
    // leave sink pointing at a local that no longer exists.
    qInstallMessageHandler(previous);

    // There is one warning per throw, in the order they happened: Open during create, then the
    // button, timer, menu and key. The thrown 42, which is not a standard exception, is reported
    // as unknown.
    ASSERT_EQ(warnings.size(), 5);
    EXPECT_TRUE(warnings[0].contains("open broke"));
    EXPECT_TRUE(warnings[1].contains("button broke"));
    EXPECT_TRUE(warnings[2].contains("unknown exception"));
    EXPECT_TRUE(warnings[3].contains("menu broke"));
    EXPECT_TRUE(warnings[4].contains("key broke"));
}

TEST_F(LifecycleTest, MenuHandlersAreFoundByNameIgnoringCase) {
    int undone = 0;
    TestWindow::Hooks hooks;
    hooks.bind = [&](TestWindow& w) {
        w.addMenuHandler("EditUndo", [&] {
            ++undone;
            return true;
        });
        w.addMenuHandler("FileClose", [] { return false; });
    };
    auto* window = Window::create<TestWindow>(WindowLayout{}, std::vector<ControlRow>{}, hooks);
    bool found = false;
    // The lookup ignores case. handleMenu returns the handler's own result, while found tells
    // whether any handler matched.
    EXPECT_TRUE(window->handleMenu("EDITUNDO", &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(window->handleMenu("FileClose", &found));
    EXPECT_TRUE(found);
    // With no matching handler, found is set to false and the result is false.
    EXPECT_FALSE(window->handleMenu("FileOpen", &found));
    EXPECT_FALSE(found);
    EXPECT_TRUE(window->hasMenuHandler("fileclose"));
}

TEST_F(LifecycleTest, MenuBarHookGivesDocumentWindowsABarOutsideTheContent) {
    int made = 0;
    // windowHooks() is set before either window is created, and only the document's layout asks
    // for a menu bar, so made ends at 1.
    windowHooks().makeMenuBar = [&](Window&) {
        ++made;
        auto* bar = new QMenuBar;
        bar->addMenu("File");
        return bar;
    };
    WindowLayout withBar;
    withBar.width = 400;
    withBar.height = 300;
    withBar.showsMenuBar = true;
    auto* document = Window::create<TestWindow>(withBar, std::vector<ControlRow>{});
    auto* dialog = Window::create<TestWindow>(dialogLayout(), std::vector<ControlRow>{});
    EXPECT_EQ(made, 1);
    ASSERT_NE(document->menuBar(), nullptr);
    EXPECT_EQ(dialog->menuBar(), nullptr);
    const int bar = document->menuBar()->height();
    EXPECT_GT(bar, 0);
    EXPECT_EQ(document->height(), 300);
    // The bar sits above the content, so the content starts at the bar's height and keeps the
    // requested 400 x 300, while the frame is taller by the bar.
    EXPECT_EQ(document->content()->geometry(), QRect(0, bar, 400, 300));
    EXPECT_EQ(document->frame()->height(), 300 + bar);
}

} // namespace
} // namespace platform::testing
