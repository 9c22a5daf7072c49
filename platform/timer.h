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
    Timer(Window& window, const ControlRow& spec);

    TimerMode mode() const { return mode_; }
    void setMode(TimerMode mode);
    int period() const { return period_; }
    void setPeriod(int milliseconds);
    bool isRunning() const;
    // A held timer keeps its mode and period but does not tick: code holds it while its action
    // could find nothing to do, rather than let it wake the program a hundred times a second.
    // Letting go restarts the count.
    void setHeld(bool held);
    bool held() const { return held_; }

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
    bool held_ = false;
    bool stopped_ = false; // its window closed
};

} // namespace platform
