/*
 * Runs the application's lifetime on top of Qt's event loop. run raises Open and one OpenDocument
 * per path, then enters the loop, and quit raises Close once and leaves the loop only while it
 * runs. Menu commands reach handlers kept by lowercased item name, and each event handler runs
 * through guarded. A menu bar window stands in for the menu bar while no window shows one; whether
 * it shows is recomputed from the allowed, quitting and window-list state, batched into the next
 * turn of the loop. Activation follows Qt's application state, with deactivation delayed so that a
 * brief moment without an active window is not reported.
 */
#include "platform/application.h"

#include "platform/dispatch.h"
#include "platform/keyboard.h"
#include "platform/menubarview.h"
#include "platform/menudispatch.h"
#include "platform/ticks.h"
#include "platform/window.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

namespace platform {

namespace {

// The single instance: set by the constructor, and cleared by the destructor only while it still
// points at that object.
Application* theApplication = nullptr;

// How long the application must stay without an active window to count as deactivated: closing
// a window hands activation to the next one through a moment with none.
constexpr int kDeactivationDelayMs = 250;

// Depth-first search of the menu tree for the first QuitMenuItem, checking each item before the
// items below it; null when there is none.
MenuItemPtr findQuitItem(const MenuItem& root) {
    for (int i = 0; i < root.count(); ++i) {
        const MenuItemPtr child = root.item(i);
        if (dynamic_cast<QuitMenuItem*>(child.get())) {
            return child;
        }
        if (MenuItemPtr below = findQuitItem(*child)) {
            return below;
        }
    }
    return nullptr;
}

} // namespace

// When no handler takes the quit item, the application itself quits, if one exists.
void QuitMenuItem::notHandled() {
    if (Application* app = Application::instance()) {
        app->quit();
    }
}

Application::Application() : context_(std::make_unique<QObject>()) {
    theApplication = this;
    Ticks();
    if (qApp) {
        // Closing the last window must not end the loop: quitting goes only through quit().
        qApp->setQuitOnLastWindowClosed(false);
    }
    Keyboard::install();
    installMenuShortcutFilter();

    WindowHooks& hooks = windowHooks();
    // Each window's menu bar is built from the shared menu bar, or it has none until setMenuBar
    // gives one.
    hooks.makeMenuBar = [this](Window& window) -> QMenuBar* {
        (void)window;
        return menuBar_ ? createMenuBar(menuBar_) : nullptr;
    };
    // Shortcuts are taken by the application-wide filter before any window sees the key.
    hooks.menuShortcut = [](Window&, QKeyEvent&) { return false; };
    hooks.windowListChanged = [this] { scheduleMenuBarWindowUpdate(); };

    if (QCoreApplication* core = QCoreApplication::instance()) {
        // The loop can also end without our quit (the session ends): Close still runs once.
        QObject::connect(core, &QCoreApplication::aboutToQuit, context_.get(), [this] {
            running_ = false; // the loop has ended: nothing to leave
            quit();
        });
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Single-shot: leaving the active state starts it and returning stops it. A window closes,
        // Qt reports inactive, the next window activates within 250 ms, and no Deactivate is
        // raised.
        auto* deactivation = new QTimer(context_.get());
        deactivation->setSingleShot(true);
        deactivation->setInterval(kDeactivationDelayMs);
        QObject::connect(deactivation, &QTimer::timeout, context_.get(), [this] { setActive(false); });
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, context_.get(),
                         [this, deactivation](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive) {
                                 deactivation->stop();
                                 setActive(true);
                             } else if (active_) {
                                 deactivation->start();
                             }
                         });
    }
}

// The hooks are cleared first so that no window calls back into this object; destroying context_
// ends its timer and connections.
Application::~Application() {
    WindowHooks& hooks = windowHooks();
    hooks.makeMenuBar = nullptr;
    hooks.menuShortcut = nullptr;
    hooks.windowListChanged = nullptr;
    menuBarWindow_.reset();
    context_.reset();
    if (theApplication == this) {
        theApplication = nullptr;
    }
}

Application* Application::instance() {
    return theApplication;
}

void Application::setMenuBar(std::shared_ptr<MenuBar> bar) {
    menuBar_ = std::move(bar);
    // The old window holds the old bar, so it is dropped and rebuilt on the next update.
    menuBarWindow_.reset();
    scheduleMenuBarWindowUpdate();
}

// Names match regardless of case, so "Quit" and "quit" share one handler; a later add replaces an
// earlier one.
void Application::addMenuHandler(const QString& itemName, std::function<bool()> handler) {
    menuHandlers_[itemName.toLower()] = std::move(handler);
}

bool Application::hasMenuHandler(const QString& itemName) const {
    return !itemName.isEmpty() && menuHandlers_.count(itemName.toLower()) > 0;
}

// found tells whether the name is registered; the result is false for an empty or unknown name or
// an empty handler, else the handler's result.
bool Application::handleMenu(const QString& itemName, bool* found) {
    const auto it = itemName.isEmpty() ? menuHandlers_.end() : menuHandlers_.find(itemName.toLower());
    if (found) {
        *found = it != menuHandlers_.end();
    }
    if (it == menuHandlers_.end() || !it->second) {
        return false;
    }
    // A handler may replace the handlers; run a copy.
    const std::function<bool()> handler = it->second;
    return guardedResult("Application menu handler", false, handler);
}

int Application::run(const QStringList& documents) {
    // A quit raised during Open or a document skips the loop, and run returns 0.
    raiseOpen();
    for (const QString& path : documents) {
        if (quitting_) {
            break;
        }
        raiseOpenDocument(path);
    }
    if (quitting_) {
        return 0;
    }
    // The menu bar window is allowed only while the loop runs.
    setMenuBarWindowAllowed(true);
    running_ = true;
    const int status = QApplication::exec();
    running_ = false;
    setMenuBarWindowAllowed(false);
    return status;
}

void Application::quit() {
    if (quitting_) {
        return;
    }
    // Set before Close runs, so a quit from inside Close returns at once.
    quitting_ = true;
    guarded("Application.Close", [this] { eventClose(); });
    // With quitting_ set, this hides the menu bar window.
    updateMenuBarWindow();
    // Outside the loop there is nothing to leave, and Qt would make every later loop end at once.
    if (running_) {
        QCoreApplication::exit(0);
    }
}

bool Application::requestQuit() {
    if (quitting_) {
        return true;
    }
    // Going through the quit item lets its handler act first; the result says whether quitting
    // began.
    const MenuItemPtr quitItem = menuBar_ ? findQuitItem(*menuBar_) : nullptr;
    if (quitItem) {
        chooseMenuItem(*quitItem);
    } else {
        quit();
    }
    return quitting_;
}

void Application::setActive(bool active) {
    // Activate and Deactivate are raised only on a change of state.
    if (active == active_) {
        return;
    }
    active_ = active;
    if (active) {
        guarded("Application.Activate", [this] { eventActivate(); });
    } else {
        guarded("Application.Deactivate", [this] { eventDeactivate(); });
    }
}

void Application::setMenuBarWindowAllowed(bool allowed) {
    menuBarWindowAllowed_ = allowed;
    updateMenuBarWindow();
}

QWidget* Application::menuBarWindow() const {
    return menuBarWindow_.get();
}

void Application::scheduleMenuBarWindowUpdate() {
    // Requests made in one turn of the loop cost one update; once the destructor has reset
    // context_, nothing is scheduled.
    if (menuBarWindowUpdatePending_ || !context_) {
        return;
    }
    menuBarWindowUpdatePending_ = true;
    QTimer::singleShot(0, context_.get(), [this] {
        menuBarWindowUpdatePending_ = false;
        updateMenuBarWindow();
    });
}

void Application::updateMenuBarWindow() {
    // Wanted only while allowed, not quitting, with a menu bar, and while no window shows its own;
    // it is created once and afterwards only hidden or shown.
    bool wanted = menuBarWindowAllowed_ && !quitting_ && menuBar_;
    for (int i = 0; wanted && i < Window::count(); ++i) {
        if (Window* w = Window::at(i); w && w->showsMenuBar()) {
            wanted = false;
        }
    }
    if (!wanted) {
        if (menuBarWindow_) {
            menuBarWindow_->hide();
        }
        return;
    }
    if (!menuBarWindow_) {
        menuBarWindow_ = std::make_unique<MenuBarWindow>(menuBar_);
    }
    if (!menuBarWindow_->isVisible()) {
        menuBarWindow_->show();
    }
}

void Application::raiseOpen() {
    guarded("Application.Open", [this] { eventOpen(); });
}

void Application::raiseOpenDocument(const QString& path) {
    guarded("Application.OpenDocument", [this, &path] { eventOpenDocument(path); });
}

void Application::raiseEnableMenuItems() {
    guarded("Application.EnableMenuItems", [this] { eventEnableMenuItems(); });
}

void Application::raiseReopen() {
    guarded("Application.Reopen", [this] { eventReopen(); });
}

// Reopening shows the front window; with none, the menu bar window is raised and activated if it
// is wanted.
void Application::eventReopen() {
    if (Window* front = Window::front()) {
        front->show();
        return;
    }
    updateMenuBarWindow();
    if (menuBarWindow_ && menuBarWindow_->isVisible()) {
        menuBarWindow_->raise();
        menuBarWindow_->activateWindow();
    }
}

} // namespace platform
