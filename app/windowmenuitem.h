#pragma once

#include "platform/menu.h"

#include <QPointer>

namespace platform {
class Window;
}

// An entry of the Window menu bound to one window by reference (not by title); choosing it
// brings that window to the front. The Window menu's own title item is one too, bound to none.
class WindowMenuItem : public platform::MenuItem {
public:
    using platform::MenuItem::MenuItem;
    explicit WindowMenuItem(platform::Window* window);

    bool IsWindow(const platform::Window* window) const;
    platform::Window* associatedWindow() const { return associatedWindow_; }

    bool action() override;

private:
    QPointer<platform::Window> associatedWindow_;
};
