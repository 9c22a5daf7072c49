/*
 * Keeps the Window menu's list of open windows. Each entry is a WindowMenuItem tied to one window
 * through a QPointer: it is appended when a window opens, found by pointer identity, removed on
 * close, and checked for the front document. Every lookup goes through windowMenu, which finds the
 * menu in the shared bar by name, and through forEachEntry, which skips children that are not
 * WindowMenuItem.
 */
#include "session/windowmenuitem.h"

#include "platform/window.h"
#include "session/menubar1.h"

WindowMenuItem::WindowMenuItem(platform::Window* window) : associatedWindow_(window) {}

platform::Window* WindowMenuItem::associatedWindow() const {
    return associatedWindow_;
}

bool WindowMenuItem::IsWindow(const platform::Window* window) const {
    return window && associatedWindow_ == window;
}

bool WindowMenuItem::action() {
    // The QPointer turns null when the window is destroyed, so an entry for a closed window, or
    // the unbound title, does nothing here.
    if (platform::Window* window = associatedWindow_) {
        if (window->collapsed())
            window->setCollapsed(false);
        window->show();
    }
    return false;
}

platform::MenuItemPtr windowMenu() {
    return MenuBar1().child("WindowMenu");
}

namespace {

// Every entry of the Window menu that is a WindowMenuItem, in order.
template <class F> void forEachEntry(F&& f) {
    const platform::MenuItemPtr menu = windowMenu();
    if (!menu)
        return;
    // The callback returns false to end the walk early.
    for (int i = 0; i < menu->count(); ++i)
        if (auto entry = std::dynamic_pointer_cast<WindowMenuItem>(menu->item(i)))
            if (!f(entry))
                return;
}

} // namespace

std::shared_ptr<WindowMenuItem> appendWindowMenuEntry(platform::Window& window) {
    // The entry is returned even when no Window menu exists, in which case it is attached to
    // nothing.
    auto entry = std::make_shared<WindowMenuItem>(&window);
    entry->setText(window.title());
    if (const platform::MenuItemPtr menu = windowMenu())
        menu->append(entry);
    return entry;
}

std::shared_ptr<WindowMenuItem> windowMenuEntryFor(const platform::Window* window) {
    std::shared_ptr<WindowMenuItem> found;
    forEachEntry([&](const std::shared_ptr<WindowMenuItem>& entry) {
        if (entry->IsWindow(window))
            found = entry;
        // Returning false once a match is found stops the walk at the first match.
        return !found;
    });
    return found;
}

void removeWindowMenuEntry(const platform::Window* window) {
    if (const std::shared_ptr<WindowMenuItem> entry = windowMenuEntryFor(window))
        if (const platform::MenuItemPtr menu = windowMenu())
            menu->remove(entry.get());
}

void checkWindowMenuEntries(const platform::Window* frontDocument) {
    forEachEntry([&](const std::shared_ptr<WindowMenuItem>& entry) {
        entry->setChecked(entry->IsWindow(frontDocument));
        return true;
    });
}
