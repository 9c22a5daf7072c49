#pragma once

#include "session/tessivarmodule.h"

#include <QString>

namespace TessivarModule {

// A handler's guard: runs body; when it throws, hands message ("Exception at ...") to
// displayDebugMessage instead, so that no failure leaves the handler. Returns whether body ran to
// its end.
template <class Body> bool guardHandler(const QString& message, Body&& body) {
    try {
        body();
        return true;
    } catch (...) {
        displayDebugMessage(message);
        return false;
    }
}

} // namespace TessivarModule
