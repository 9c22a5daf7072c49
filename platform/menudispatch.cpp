#include "platform/menudispatch.h"

#include "platform/application.h"
#include "platform/dispatch.h"
#include "platform/gesture.h"
#include "platform/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include <vector>

namespace platform {

namespace {

// Whether choosing the item would reach anything: its own action, or a handler of its name in the
// front window or the application, the two places dispatch looks.
bool handlerInReach(const MenuItem& item, const Window* front, const Application& app) {
    return item.actsOnItsOwn() || (front && front->hasMenuHandler(item.name())) ||
           app.hasMenuHandler(item.name());
}

// Automatic enabling applies to a command only while something would handle it; menu titles and
// separators keep their flag, as the titles are settled after the pass.
void resetForPass(MenuItem& item, const Window* front, const Application& app) {
    for (int i = 0; i < item.count(); ++i) {
        const MenuItemPtr child = item.item(i);
        const bool command = child->count() == 0 && !child->isSeparator();
        child->setEnabled(child->autoEnable() && (!command || handlerInReach(*child, front, app)));
        resetForPass(*child, front, app);
    }
}

// Returns whether anything at or below the item is enabled.
bool keepTitlesUsable(MenuItem& item) {
    bool any = false;
    for (int i = 0; i < item.count(); ++i) {
        const MenuItemPtr child = item.item(i);
        const bool childUsable = keepTitlesUsable(*child);
        // A submenu title opens onto something usable or is disabled, whatever its own flag says.
        if (child->count() > 0 && child->enabled() != childUsable) {
            child->setEnabled(childUsable);
        }
        any = any || (child->enabled() && !child->isSeparator());
    }
    return any;
}

void collectShortcutItems(const MenuItem& root, int qtKey, Qt::KeyboardModifiers modifiers,
                          std::vector<MenuItemPtr>& found) {
    for (int i = 0; i < root.count(); ++i) {
        const MenuItemPtr child = root.item(i);
        if (child->count() > 0) {
            collectShortcutItems(*child, qtKey, modifiers, found);
        } else if (!child->isSeparator() && child->shortcut().matches(qtKey, modifiers)) {
            found.push_back(child);
        }
    }
}

bool modalOrPopupShowing() {
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return true;
    }
    for (int i = 0; i < Window::count(); ++i) {
        if (Window* w = Window::at(i); w && w->isModal()) {
            return true;
        }
    }
    return false;
}

bool passRunning = false;

} // namespace

void EnableMenuItems() {
    Application* app = Application::instance();
    if (passRunning || !app || !app->menuBar()) {
        return;
    }
    passRunning = true;
    const std::shared_ptr<MenuBar> bar = app->menuBar();
    guarded("EnableMenuItems", [&] {
        resetForPass(*bar, Window::front(), *app);
        app->raiseEnableMenuItems();
        if (Window* front = Window::front()) {
            front->runEnableMenuItems();
        }
        // Menus stay usable: the bar's own menus always, a submenu while something in it is.
        keepTitlesUsable(*bar);
        for (int i = 0; i < bar->count(); ++i) {
            bar->item(i)->setEnabled(true);
        }
    });
    passRunning = false;
}

bool chooseMenuItem(MenuItem& item) {
    // The item may leave the menu (and its last owner) while its handlers run.
    const MenuItemPtr keep = item.weak_from_this().lock();
    bool taken = guardedResult("MenuItem.Action", false, [&] { return item.action(); });
    const QString name = item.name();
    if (!taken && !name.isEmpty()) {
        if (Window* front = Window::front()) {
            taken = front->handleMenu(name);
        }
        if (!taken) {
            if (Application* app = Application::instance()) {
                taken = app->handleMenu(name);
            }
        }
    }
    if (!taken) {
        guarded("MenuItem.notHandled", [&] { item.notHandled(); });
    }
    return taken;
}

MenuItemPtr findShortcutItem(const MenuItem& root, int qtKey, Qt::KeyboardModifiers modifiers) {
    std::vector<MenuItemPtr> found;
    collectShortcutItems(root, qtKey, modifiers, found);
    return found.empty() ? nullptr : found.front();
}

bool handleMenuShortcut(int qtKey, Qt::KeyboardModifiers modifiers) {
    Application* app = Application::instance();
    if (!app || !app->menuBar() || modalOrPopupShowing() || canvasGestureInProgress()) {
        return false;
    }
    const std::shared_ptr<MenuBar> bar = app->menuBar();
    std::vector<MenuItemPtr> candidates;
    collectShortcutItems(*bar, qtKey, modifiers, candidates);
    if (candidates.empty()) {
        return false;
    }
    EnableMenuItems();
    for (const MenuItemPtr& item : candidates) {
        // The pass may have taken the item out of the bar.
        bool inBar = false;
        for (const MenuItem* p = item->parent(); p; p = p->parent()) {
            inBar = inBar || p == bar.get();
        }
        if (inBar && item->enabled()) {
            chooseMenuItem(*item);
            return true;
        }
    }
    return false;
}

} // namespace platform
