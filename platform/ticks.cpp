#include "platform/ticks.h"

#include <QElapsedTimer>

namespace platform {

namespace {

QElapsedTimer& clock() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}

std::function<qint64()>& source() {
    static std::function<qint64()> s;
    return s;
}

// Started with the program, so that the first call does not count from zero late.
[[maybe_unused]] const bool clockStarted = (clock(), true);

} // namespace

qint64 Ticks() {
    if (source()) {
        return source()();
    }
    return clock().elapsed() * 60 / 1000;
}

void setTickSource(std::function<qint64()> s) {
    source() = std::move(s);
}

} // namespace platform
