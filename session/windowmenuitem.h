#pragma once

#include "platform/menu.h"

#include <QPointer>

#include <memory>

namespace platform {
class Window;
}

// An entry of the Window menu bound to one window by reference (not by title); choosing it
// brings that window to the front. The Window menu's own title item is one too, bound to none.
class WindowMenuItem : public platform::MenuItem {
public:
    using platform::MenuItem::MenuItem;
    WindowMenuItem() = default;
    explicit WindowMenuItem(platform::Window* window);

    // Whether window is the very window this entry stands for (never true for null).
    bool IsWindow(const platform::Window* window) const;
    platform::Window* associatedWindow() const;

    // Shows its window (restoring it when minimised); returns false.
    bool action() override;
    bool actsOnItsOwn() const override { return !associatedWindow_.isNull(); }

private:
    QPointer<platform::Window> associatedWindow_;
};

// The Window menu: the direct child named "WindowMenu" of the shared menu bar.
platform::MenuItemPtr windowMenu();

// Appends a new entry for the window at the end of the Window menu, its text the window's title.
std::shared_ptr<WindowMenuItem> appendWindowMenuEntry(platform::Window& window);
// The first entry bound to the window, or nullptr.
std::shared_ptr<WindowMenuItem> windowMenuEntryFor(const platform::Window* window);
// Removes the first entry bound to the window (a closing document window calls it).
void removeWindowMenuEntry(const platform::Window* window);
// Puts the check mark on the entry of the front document window and takes it off the others.
void checkWindowMenuEntries(const platform::Window* frontDocument);
