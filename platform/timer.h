#pragma once

#include "platform/control.h"

#include <functional>

class QTimer;

namespace platform {

// Mode Off, Single (fires once, then Off) or Multiple, every Period milliseconds. Setting the mode
// or the period restarts the count. The action never re-enters itself: a tick that comes while
// it runs (inside a modal showing, say) is dropped. The window's close stops it.
class Timer : public Control {
    Q_OBJECT
public:
    Timer(Window& window, const ControlSpec& spec);

    TimerMode mode() const { return mode_; }
    void setMode(TimerMode mode);
    int period() const { return period_; }
    void setPeriod(int milliseconds);
    bool isRunning() const;

    // Raises Action as a tick would (tests drive timers with it).
    void fire();

    std::function<void()> action;

private:
    void restart();
    void windowClosing() override;

    QTimer* timer_;
    TimerMode mode_;
    int period_;
    bool running_ = false;
    bool stopped_ = false; // its window closed
};

} // namespace platform
