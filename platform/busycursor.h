#pragma once

#include "platform/cursor.h"
#include "platform/window.h"

namespace platform {

// The busy cursor for the life of a scope, ended also when the scope is left by an exception:
// application-wide, or over one window only. The application-wide one repaints the windows first,
// so that the long work shows no stale pixels.
class BusyCursor {
public:
    BusyCursor() {
        setApplicationBusy(true);
        repaintWindowsNow();
    }
    explicit BusyCursor(Window& window) : window_(&window) { window.setMouseCursor(Cursor::watch()); }
    ~BusyCursor() {
        if (window_)
            window_->setMouseCursor(Cursor());
        else
            setApplicationBusy(false);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Window* window_ = nullptr;
};

} // namespace platform
