#pragma once

#include "platform/control.h"

#include <functional>

class QScrollBar;

namespace platform {

// Value is kept within Minimum (0)..Maximum: a value set outside is taken as the nearer end, and a
// lower Maximum pulls it back. ValueChanged is raised only when the value changes, by the user or
// from code. With LiveScroll the user's drag reports every step; without, only the release.
class ScrollBar : public Control {
    Q_OBJECT
public:
    ScrollBar(Window& window, const ControlRow& spec);

    int value() const;
    void setValue(int value);
    int minimum() const;
    void setMinimum(int minimum);
    int maximum() const;
    void setMaximum(int maximum);
    int lineStep() const;
    void setLineStep(int step);
    int pageStep() const;
    void setPageStep(int step);
    bool liveScroll() const;
    void setLiveScroll(bool live);

    std::function<void()> valueChanged;

    QScrollBar* scrollBar() const { return bar_; }

private:
    void changed(int value);

    QScrollBar* bar_;
    int reported_;
};

} // namespace platform
