#pragma once

#include "platform/cursor.h"

namespace files {

// The application-wide busy cursor for the life of a scope, ended also when the scope is left by
// an exception.
class BusyCursor {
public:
    BusyCursor() { platform::setApplicationBusy(true); }
    ~BusyCursor() { platform::setApplicationBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace files
