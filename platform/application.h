#pragma once

#include "platform/menu.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QObject;
class QWidget;

namespace platform {

class MenuBarWindow;

// The application object: one instance (instance()), made before the event loop runs and alive
// until it ends. Subclasses override the event* virtuals, which the platform raises through the
// exception guard:
//   eventOpen          once, at the start of run(), before the event loop
//   eventOpenDocument  after Open, once per file handed over (run()'s documents)
//   eventActivate      each time the application becomes active (one of its windows gains
//                      activation after none had it), also the first time
//   eventDeactivate    when no window of the application is active any more
//   eventEnableMenuItems  in every enabling pass, before the front window's event
//   eventReopen        when the program is started again while it runs (after the files of that
//                      start, if any, came as eventOpenDocument); by default brings the front
//                      window, or the stand-in menu bar, forward
//   eventClose         once, when the application quits
//
// Constructing it installs the application-wide key state and menu shortcut filters and plugs
// the menus into every window (each window that shows the menu bar gets its own QMenuBar, built
// from menuBar()).
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application object, or nullptr while there is none.
    static Application* instance();

    // --- Menus -------------------------------------------------------------------------------
    // The menu bar of the application and of every window that shows one.
    void setMenuBar(std::shared_ptr<MenuBar> bar);
    const std::shared_ptr<MenuBar>& menuBar() const { return menuBar_; }

    // Installs the handler run when the item of that name is chosen and the front window's
    // handler did not take it (it has none or returned false); true means handled. Names are
    // compared ignoring case; a later handler replaces an earlier one of the same name.
    void addMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool hasMenuHandler(const QString& itemName) const;
    // Runs the handler of that item (guarded); found tells whether one is installed. Returns the
    // handler's result, false when there is none or it threw.
    bool handleMenu(const QString& itemName, bool* found = nullptr);

    // --- Running and quitting -----------------------------------------------------------------
    // Raises Open, then OpenDocument for each path, then runs the event loop until quit();
    // returns the exit status.
    int run(const QStringList& documents = {});
    // Raises Close (once) and leaves the event loop. Later calls do nothing.
    void quit();
    // Quits the way the Quit menu item does: the item (the first QuitMenuItem of the menu bar) is
    // chosen, so its handlers may stop the quit; without one, quit() at once. Returns whether
    // the application is quitting.
    bool requestQuit();
    bool isQuitting() const { return quitting_; }

    // --- Activation ---------------------------------------------------------------------------
    bool isActive() const { return active_; }
    // Raises Activate or Deactivate when the state changes. Qt's application state feeds it, a
    // deactivation only once it has lasted a moment (closing one window and activating the next
    // is no deactivation).
    void setActive(bool active);

    // --- The stand-in menu bar ----------------------------------------------------------------
    // While the event loop runs and no open window shows the menu bar, a small window holding
    // only the menu bar stands in for it; closing it quits (requestQuit()). It is not one of the
    // program's windows (not counted in the window list).
    void updateMenuBarWindow();
    QWidget* menuBarWindow() const; // nullptr while there is none
    // Whether the stand-in may be shown (set by run(); tests set it directly).
    void setMenuBarWindowAllowed(bool allowed);

    // Raise the events through the exception guard (the platform's entry points).
    void raiseOpen();
    void raiseOpenDocument(const QString& path);
    void raiseEnableMenuItems();
    void raiseReopen();

protected:
    virtual void eventOpen() {}
    virtual void eventClose() {}
    virtual void eventActivate() {}
    virtual void eventDeactivate() {}
    virtual void eventEnableMenuItems() {}
    virtual void eventOpenDocument(const QString& path) { (void)path; }
    virtual void eventReopen();

private:
    void scheduleMenuBarWindowUpdate();

    std::shared_ptr<MenuBar> menuBar_;
    std::map<QString, std::function<bool()>> menuHandlers_; // keys lower-cased
    std::unique_ptr<QObject> context_;                      // owns timers and connections
    std::unique_ptr<MenuBarWindow> menuBarWindow_;
    bool quitting_ = false;
    bool running_ = false;
    bool active_ = false;
    bool menuBarWindowAllowed_ = false;
    bool menuBarWindowUpdatePending_ = false;
};

} // namespace platform
