#pragma once

#include "platform/control.h"

#include <functional>

class QCheckBox;

namespace platform {

// Action is raised when the value changes, by a click or from code.
class CheckBox : public Control {
    Q_OBJECT
public:
    CheckBox(Window& window, const ControlRow& spec);

    bool value() const;
    void setValue(bool value);
    QString caption() const;
    void setCaption(const QString& caption);

    std::function<void()> action;

private:
    QCheckBox* box_;
};

} // namespace platform
