#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

// Every call from the event loop into program code goes through guarded(): an exception never
// crosses into Qt's event loop. It is logged (qWarning) with the place it came from.
void reportException(const char* where, const char* what);

template <class F> void guarded(const char* where, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        reportException(where, e.what());
    } catch (...) {
        reportException(where, "unknown exception");
    }
}

// As guarded(), returning the call's result, or fallback when it threw.
template <class R, class F> R guardedResult(const char* where, R fallback, F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const std::exception& e) {
        reportException(where, e.what());
    } catch (...) {
        reportException(where, "unknown exception");
    }
    return fallback;
}

} // namespace platform
