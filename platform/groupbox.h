/*
 * A Control holding a QGroupBox, whose caption reads and sets the box's title.
 */
#pragma once

#include "platform/control.h"

class QGroupBox;

namespace platform {

class GroupBox : public Control {
    Q_OBJECT
public:
    GroupBox(Window& window, const ControlRow& spec);

    QString caption() const;
    void setCaption(const QString& caption);

private:
    QGroupBox* box_;
};

} // namespace platform
