#pragma once

#include "platform/control.h"

#include <functional>

class QRadioButton;

namespace platform {

// Radio buttons with the same parent form one group: switching one on switches the others off.
// Action is raised when a button is switched on, by a click or from code.
class RadioButton : public Control {
    Q_OBJECT
public:
    RadioButton(Window& window, const ControlRow& spec);

    bool value() const;
    void setValue(bool value);
    QString caption() const;
    void setCaption(const QString& caption);

    std::function<void()> action;

private:
    QRadioButton* button_;
};

} // namespace platform
