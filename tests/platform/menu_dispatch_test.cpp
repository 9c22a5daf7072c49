#include "menu_fixture.h"

#include "platform/menudispatch.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>

#include <stdexcept>

using namespace menutest;

namespace {

using EnablingPass = MenuTest;
using Dispatch = MenuTest;
using Shortcuts = MenuTest;

TEST_F(EnablingPass, StartsFromAutoEnableThenAppThenFrontWindow) {
    // States left by an earlier pass or by code do not carry over.
    item("FileNew").setEnabled(false);
    item("EditUndo").setEnabled(true);
    item("FileClose").setEnabled(true);
    TestWindow* back = openWindow("Back");
    TestWindow* front = openWindow("Front");
    app->onEnable = [&] {
        item("FileClose").setEnabled(true);
        item("EditRedo").setEnabled(true); // the window decides again after the application
    };
    front->onEnable = [&] {
        item("EditUndo").setEnabled(true);
        item("EditRedo").setEnabled(false);
        item("EditZoomOut").setEnabled(false); // an event may disable an automatic item
    };
    back->onEnable = [&] { item("WindowMinimize").setEnabled(true); };
    app->events.clear();

    EnableMenuItems();

    EXPECT_EQ(app->events, QStringList({"App.EnableMenuItems", "Front.EnableMenuItems"}));
    struct Expect {
        const char* name;
        bool enabled;
    };
    const Expect expected[] = {
        {"FileNew", true},
        {"FileQuit", true},
        {"FileClose", true},
        {"EditUndo", true},
        {"EditRedo", false},
        {"EditZoomOut", false},
        {"WindowMinimize", false}, // only the back window
                                   // would enable it
        {"EditFlip", false},
        {"EditTransform", false}, // nothing in the submenu is enabled
        {"FileMenu", true},
        {"EditMenu", true},
        {"WindowMenu", true}, // menus stay usable
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(item(e.name).enabled(), e.enabled) << e.name;
    }

    // A submenu becomes usable once something in it is enabled.
    front->onEnable = [&] { item("EditFlip").setEnabled(true); };
    EnableMenuItems();
    EXPECT_TRUE(item("EditTransform").enabled());
    EXPECT_FALSE(item("EditUndo").enabled()); // no longer enabled by the front window
}

// An automatic submenu title whose items are all disabled is disabled too: it would open onto
// nothing the user can choose.
TEST_F(EnablingPass, ASubmenuWithNothingUsableIsDisabledWhateverItsFlag) {
    item("EditTransform").setAutoEnable(true);
    TestWindow* front = openWindow("Front");
    EnableMenuItems();
    EXPECT_FALSE(item("EditTransform").enabled());
    front->handle("EditFlip", [] { return true; });
    item("EditFlip").setAutoEnable(true);
    EnableMenuItems();
    EXPECT_TRUE(item("EditTransform").enabled());
}

TEST_F(EnablingPass, WithoutWindowsOnlyTheApplicationDecides) {
    app->onEnable = [&] { item("FileClose").setEnabled(Window::count() >= 1); };
    EnableMenuItems();
    EXPECT_FALSE(item("FileClose").enabled());
    EXPECT_FALSE(item("EditUndo").enabled());
    EXPECT_TRUE(item("FileNew").enabled());
    openWindow("Doc");
    EnableMenuItems();
    EXPECT_TRUE(item("FileClose").enabled());
}

TEST_F(EnablingPass, SurvivesThrowingAndReenteringEvents) {
    TestWindow* window = openWindow("Doc");
    int windowPasses = 0;
    app->onEnable = [] { throw std::runtime_error("application enabling failed"); };
    window->onEnable = [&] {
        ++windowPasses;
        EnableMenuItems(); // code re-running the pass from inside a pass does nothing
        item("EditUndo").setEnabled(true);
    };
    EnableMenuItems();
    EXPECT_EQ(windowPasses, 1);
    EXPECT_TRUE(item("EditUndo").enabled());
    EnableMenuItems();
    EXPECT_EQ(windowPasses, 2);
}

// An item that acts on its own, like a Window menu entry bound to its window.
class OwnActionItem : public MenuItem {
public:
    OwnActionItem(const QString& name, bool result, int* calls)
        : MenuItem(name, "Entry"), result_(result), calls_(calls) {}
    bool action() override {
        ++*calls_;
        return result_;
    }
    bool actsOnItsOwn() const override { return true; }

private:
    bool result_;
    int* calls_;
};

// An automatic command is enabled only while choosing it would reach something: a handler in the
// front window or the application, or an action of its own; it never sits enabled doing nothing.
TEST_F(EnablingPass, AnAutomaticCommandNothingWouldHandleIsDisabled) {
    enum Reach { Nothing, FrontWindow, BackWindow, Application };
    const struct {
        Reach handler;
        bool enabled;
    } cases[] = {
        {Nothing, false}, {FrontWindow, true}, {BackWindow, false}, {Application, true}}; // last: it stays
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.handler));
        TestWindow* back = openWindow("Back");
        TestWindow* front = openWindow("Front");
        if (c.handler == FrontWindow)
            front->handle("EditZoomOut", [] { return true; });
        if (c.handler == BackWindow)
            back->handle("EditZoomOut", [] { return true; });
        if (c.handler == Application)
            app->addMenuHandler("EditZoomOut", [] { return true; });
        EnableMenuItems();
        EXPECT_EQ(item("EditZoomOut").enabled(), c.enabled);
        EXPECT_TRUE(item("FileNew").enabled());
        EXPECT_TRUE(item("FileQuit").enabled()); // quits when nothing handles it
        back->close();
        front->close();
    }

    // Items that act on their own stay enabled without a handler, a window's entry while its
    // window lives; an enabling event may still enable any item.
    TestWindow* doc = openWindow("Doc");
    int actions = 0;
    auto own = std::make_shared<OwnActionItem>("Own", false, &actions);
    auto entry = std::make_shared<WindowEntry>(doc);
    item("WindowMenu").append(own);
    item("WindowMenu").append(entry);
    EnableMenuItems();
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(entry->enabled());
    doc->close();
    flushPostedEvents();
    app->onEnable = [&] { item("EditZoomOut").setEnabled(true); };
    EnableMenuItems();
    EXPECT_FALSE(entry->enabled());
    EXPECT_TRUE(item("EditZoomOut").enabled());
}

TEST_F(Dispatch, FrontWindowFirstThenApplication) {
    enum Handler { None, ReturnsFalse, ReturnsTrue, Throws };
    struct Case {
        Handler window;
        Handler application;
        const char* ran; // which handlers ran, in order
        bool taken;
    };
    const Case cases[] = {
        {None, None, "", false},
        {None, ReturnsTrue, "app", true},
        {ReturnsTrue, ReturnsTrue, "window", true},
        {ReturnsFalse, ReturnsTrue, "window app", true},
        {ReturnsFalse, ReturnsFalse, "window app", false},
        {ReturnsFalse, None, "window", false},
        {Throws, ReturnsTrue, "window app", true},
    };
    TestWindow* back = openWindow("Back");
    TestWindow* front = openWindow("Front");
    QStringList ran;
    back->handle("EditUndo", [&] {
        ran << "back";
        return true;
    });
    auto make = [&ran](Handler h, const QString& who) -> std::function<bool()> {
        if (h == None) {
            return nullptr;
        }
        return [&ran, h, who]() -> bool {
            ran << who;
            if (h == Throws) {
                throw std::runtime_error("handler failed");
            }
            return h == ReturnsTrue;
        };
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const QString name = QString("Item%1").arg(i);
        if (auto h = make(c.window, "window")) {
            front->handle(name, h);
        }
        if (auto h = make(c.application, "app")) {
            app->addMenuHandler(name.toLower(), h); // names compare ignoring case
        }
        MenuItem chosen(name, "Item");
        ran.clear();
        EXPECT_EQ(chooseMenuItem(chosen), c.taken) << "case " << i;
        EXPECT_EQ(ran.join(' '), c.ran) << "case " << i;
    }
    // Only the front window's handlers are asked.
    ran.clear();
    chooseMenuItem(item("EditUndo"));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(Dispatch, AnItemsOwnActionComesFirst) {
    int actions = 0;
    int handlerCalls = 0;
    app->addMenuHandler("Entry", [&] {
        ++handlerCalls;
        return true;
    });
    OwnActionItem takes("Entry", true, &actions);
    EXPECT_TRUE(chooseMenuItem(takes));
    EXPECT_EQ(handlerCalls, 0);
    OwnActionItem passes("Entry", false, &actions);
    EXPECT_TRUE(chooseMenuItem(passes));
    EXPECT_EQ(handlerCalls, 1);
    // An unnamed entry runs its action and nothing else.
    app->addMenuHandler("", [&] {
        ++handlerCalls;
        return true;
    });
    OwnActionItem unnamed("", false, &actions);
    EXPECT_FALSE(chooseMenuItem(unnamed));
    EXPECT_EQ(actions, 3);
    EXPECT_EQ(handlerCalls, 1);
}

TEST_F(Dispatch, WindowEntryBringsItsWindowToTheFront) {
    TestWindow* first = openWindow("Same");
    TestWindow* second = openWindow("Same");
    MenuItem& windowMenu = item("WindowMenu");
    windowMenu.append(std::make_shared<WindowEntry>(first));
    windowMenu.append(std::make_shared<WindowEntry>(second));
    ASSERT_EQ(Window::front(), second);
    EXPECT_FALSE(chooseMenuItem(*windowMenu.item(1)));
    EXPECT_EQ(Window::front(), first);
    chooseMenuItem(*windowMenu.item(2));
    EXPECT_EQ(Window::front(), second);
}

TEST_F(Dispatch, QuitQuitsUnlessTheHandlerStopsIt) {
    bool stop = true;
    int quitHandler = 0;
    app->addMenuHandler("FileQuit", [&] {
        ++quitHandler;
        return stop;
    });
    chooseMenuItem(item("FileQuit"));
    EXPECT_FALSE(app->isQuitting());
    EXPECT_FALSE(app->events.contains("Close"));

    stop = false;
    EXPECT_TRUE(app->requestQuit()); // the stand-in window's close goes the same way
    EXPECT_TRUE(app->isQuitting());
    EXPECT_EQ(quitHandler, 2);
    chooseMenuItem(item("FileQuit"));
    EXPECT_EQ(app->events.count("Close"), 1);
}

TEST_F(Shortcuts, KeyPressRunsThePassThenTheEnabledItem) {
    TestWindow* window = openWindow("Doc");
    bool undoable = true;
    window->onEnable = [&] { item("EditUndo").setEnabled(undoable); };
    QStringList ran;
    window->handle("EditUndo", [&] {
        ran << "undo";
        return true;
    });
    window->handle("EditRedo", [&] {
        ran << "redo";
        return true;
    });
    app->events.clear();

    QTest::keyClick(window->frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList({"undo"}));
    EXPECT_EQ(app->events, QStringList({"App.EnableMenuItems", "Doc.EnableMenuItems"}));
    EXPECT_TRUE(window->keys.isEmpty()); // the window's KeyDown never saw it

    // Disabled by the pass that the key press runs: the handler is not run, the key goes on.
    undoable = false;
    QTest::keyClick(window->frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(ran, QStringList({"undo"}));
    EXPECT_EQ(window->keys.size(), 1);

    // Shift makes it another shortcut; plain keys are no shortcut at all and run no pass.
    window->onEnable = [&] { item("EditRedo").setEnabled(true); };
    QTest::keyClick(window->frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran, QStringList({"undo", "redo"}));
    app->events.clear();
    QTest::keyClick(window->frame(), Qt::Key_Z);
    EXPECT_TRUE(app->events.isEmpty());
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(Shortcuts, WorkWithoutAnyWindowAndIgnoreModalShowings) {
    int news = 0;
    app->addMenuHandler("FileNew", [&] {
        ++news;
        return true;
    });
    QWidget plain; // e.g. the stand-in menu bar window
    QWidget child(&plain);
    QTest::keyClick(&child, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1);
    // A key that no enabled item takes goes on to the parents, and is looked at once.
    app->events.clear();
    QTest::keyClick(&child, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(app->events, QStringList({"App.EnableMenuItems"}));

    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_TRUE(QApplication::activeModalWidget());
    QTest::keyClick(&dialog, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(news, 1);
}

TEST_F(Dispatch, ActivationRaisesEventsOnChangesOnly) {
    app->events.clear();
    app->setActive(true);
    app->setActive(true);
    app->setActive(false);
    app->setActive(true);
    EXPECT_EQ(app->events, QStringList({"Activate", "Deactivate", "Activate"}));
}

} // namespace

namespace {

// Quits from inside the event loop once the documents have been handed over.
class QuittingApp : public RecordingApp {
protected:
    void eventOpenDocument(const QString& path) override {
        RecordingApp::eventOpenDocument(path);
        if (path == "last") {
            QTimer::singleShot(0, [this] {
                events << (menuBarWindow() && menuBarWindow()->isVisible() ? "stand-in shown"
                                                                           : "no stand-in");
                requestQuit();
            });
        }
    }
};

TEST(ApplicationRun, OpenThenDocumentsThenTheLoopUntilQuit) {
    auto app = std::make_unique<QuittingApp>();
    app->setMenuBar(makeBar());
    EXPECT_EQ(Application::instance(), app.get());
    EXPECT_EQ(app->run({"first", "last"}), 0);
    // Activation may come and go while the loop runs; the rest is in this order.
    const QStringList events = app->events.filter(QRegularExpression("^(?!Activate|Deactivate)"));
    EXPECT_EQ(events,
              QStringList({"Open", "OpenDocument first", "OpenDocument last", "stand-in shown", "Close"}));
    EXPECT_FALSE(app->menuBarWindow()->isVisible());
    app.reset();
    EXPECT_EQ(Application::instance(), nullptr);
}

// Quitting while the application opens ends it before the event loop starts.
class QuitAtOpenApp : public RecordingApp {
protected:
    void eventOpen() override {
        RecordingApp::eventOpen();
        quit();
    }
};

TEST(ApplicationRun, QuitDuringOpenSkipsTheLoop) {
    QuitAtOpenApp app;
    EXPECT_EQ(app.run({"ignored"}), 0);
    EXPECT_EQ(app.events, QStringList({"Open", "Close"}));
}

} // namespace

namespace {

TEST(ApplicationRun, LoopEndedByOthersStillRaisesCloseOnce) {
    RecordingApp app;
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.events.count("Close"), 1);
    EXPECT_TRUE(app.isQuitting());
}

} // namespace
