/*
 * Runs a QTimer as a window control. restart is the one place that decides whether the QTimer
 * runs: it combines the mode with the held, resting and stopped flags. Each setter changes its
 * flag and then calls restart. A timeout reaches fire, which refuses to re-enter, turns Single
 * into Off and then runs the action. restUntilInput stops the ticks and listens to the keyboard's
 * input notifier; the first input wakes the timer and queues one fire.
 */
#include "platform/timer.h"

#include "platform/dispatch.h"
#include "platform/keyboard.h"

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

void Timer::restUntilInput() {
    InputNotifier* input = Keyboard::inputNotifier();
    if (resting_ || !input)
        return;
    resting_ = true;
    restart();
    // Together, the resting_ guard and the UniqueConnection keep this to a single connection.
    connect(input, &InputNotifier::arrived, this, &Timer::inputArrived, Qt::UniqueConnection);
}

void Timer::wake() {
    if (!resting_)
        return;
    if (InputNotifier* input = Keyboard::inputNotifier())
        disconnect(input, &InputNotifier::arrived, this, &Timer::inputArrived);
    resting_ = false;
    restart();
}

void Timer::inputArrived() {
    wake();
    // Queued, so that the action sees what the event did (a release ends a gesture first), not
    // the state in the middle of it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A fire queued after a rest is dropped if, by the time it runs, the timer has been
            // set Off, held or stopped by its window's close.
            if (isRunning())
                fire();
        },
        Qt::QueuedConnection);
}

void Timer::restart() {
    if (mode_ == TimerMode::Off || stopped_ || held_ || resting_) {
        timer_->stop();
        return;
    }
    // In single-shot mode Qt stops the timer after one timeout, and fire also sets the mode to
    // Off.
    timer_->setSingleShot(mode_ == TimerMode::Single);
    timer_->start(period_);
}

void Timer::fire() {
    if (running_)
        return;
    // The rollback restores running_ however the action ends.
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
    // stopped_ is never cleared, so restart can never run the timer again after this.
    stopped_ = true;
    timer_->stop();
}

} // namespace platform
