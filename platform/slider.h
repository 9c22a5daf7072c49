#pragma once

#include "platform/control.h"

#include <functional>

class QSlider;

namespace platform {

// Value is kept within Minimum..Maximum; ValueChanged is raised whenever it changes, by the user
// (while dragging too) or from code.
class Slider : public Control {
    Q_OBJECT
public:
    Slider(Window& window, const ControlRow& spec);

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

    std::function<void()> valueChanged;

private:
    void changed(int value);

    QSlider* slider_;
    int reported_;
};

} // namespace platform
