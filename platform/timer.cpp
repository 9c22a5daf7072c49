#include "platform/timer.h"

#include "platform/dispatch.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace platform {

Timer::Timer(Window& window, const ControlRow& spec)
    : Control(window, spec), timer_(new QTimer(this)), mode_(spec.mode), period_(std::max(1, spec.period)) {
    connect(timer_, &QTimer::timeout, this, &Timer::fire);
    restart();
}

void Timer::setMode(TimerMode mode) {
    mode_ = mode;
    restart();
}

void Timer::setPeriod(int milliseconds) {
    period_ = std::max(1, milliseconds);
    restart();
}

bool Timer::isRunning() const {
    return timer_->isActive();
}

void Timer::setHeld(bool held) {
    if (held == held_)
        return;
    held_ = held;
    restart();
}

void Timer::restart() {
    if (mode_ == TimerMode::Off || stopped_ || held_) {
        timer_->stop();
        return;
    }
    timer_->setSingleShot(mode_ == TimerMode::Single);
    timer_->start(period_);
}

void Timer::fire() {
    if (running_)
        return;
    QScopedValueRollback<bool> running(running_, true);
    if (mode_ == TimerMode::Single) {
        // Off before the action, which may start it again.
        mode_ = TimerMode::Off;
        timer_->stop();
    }
    if (action)
        guarded("Timer Action", action);
}

void Timer::windowClosing() {
    stopped_ = true;
    timer_->stop();
}

} // namespace platform
