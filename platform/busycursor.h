#pragma once

#include "platform/cursor.h"

namespace files {

// The application-wide busy cursor for the life of a scope, ended also when the scope is left by
// an exception. The windows are repainted first, so that the long work shows no stale pixels.
class BusyCursor {
public:
    BusyCursor() {
        platform::setApplicationBusy(true);
        platform::repaintWindowsNow();
    }
    ~BusyCursor() { platform::setApplicationBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace files
