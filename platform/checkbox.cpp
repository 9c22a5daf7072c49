#include "platform/checkbox.h"

#include "platform/dispatch.h"

#include <QCheckBox>

namespace platform {

CheckBox::CheckBox(Window& window, const ControlRow& spec)
    : Control(window, spec), box_(new QCheckBox(spec.text)) {
    box_->setChecked(spec.checked);
    attachWidget(box_);
    if (spec.acceptFocus)
        box_->setFocusPolicy(Qt::TabFocus);
    // Emitted on every change of the value, clicked or set.
    connect(box_, &QCheckBox::toggled, this, [this] {
        if (action)
            guarded("CheckBox Action", action);
    });
}

bool CheckBox::value() const {
    return box_->isChecked();
}
void CheckBox::setValue(bool value) {
    box_->setChecked(value);
}
QString CheckBox::caption() const {
    return box_->text();
}

void CheckBox::setCaption(const QString& caption) {
    box_->setText(caption);
    updateAccessibleText(caption);
}

} // namespace platform
