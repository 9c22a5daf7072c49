#pragma once

#include "platform/control.h"

#include <functional>

class QPushButton;

namespace platform {

class PushButton : public Control {
    Q_OBJECT
public:
    PushButton(Window& window, const ControlRow& spec);

    QString caption() const;
    void setCaption(const QString& caption);
    bool isDefault() const { return default_; }
    bool isCancel() const { return cancel_; }

    // Presses the button as a click would: raises Action when enabled.
    void push();

    std::function<void()> action;

private:
    QPushButton* button_;
    bool default_;
    bool cancel_;
};

} // namespace platform
