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

    // Rests until the next key, mouse, pointer, enter or leave event of the application, or until
    // wake(): for an action that watches the input, which cannot change in between. After that
    // event has been handled it fires once, then ticks on. Without the input filter installed,
    // nothing would wake it, so it keeps ticking.
    void restUntilInput();
    // Ends a rest: the ticks start again with the period.
    void wake();
    bool resting() const { return resting_; }

    // Raises Action as a tick would (tests drive timers with it).
    void fire();

    std::function<void()> action;

private:
    void restart();
    void inputArrived();
    void windowClosing() override;

    QTimer* timer_;
    TimerMode mode_;
    int period_;
    bool running_ = false;
    bool held_ = false;
    bool resting_ = false;
    bool stopped_ = false; // its window closed
};

} // namespace platform
