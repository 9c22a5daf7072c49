#include "platform/checkbox.h"

#include "platform/dispatch.h"
#include "platform/mnemonic.h"

#include <QCheckBox>

namespace platform {

CheckBox::CheckBox(Window& window, const ControlRow& spec) : Control(window, spec), box_(new QCheckBox) {
    box_->setChecked(spec.checked);
    mnemonic::setCaption(box_, spec.text);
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
    return mnemonic::caption(box_);
}

void CheckBox::setCaption(const QString& caption) {
    mnemonic::setCaption(box_, caption);
    updateAccessibleText(caption);
}

} // namespace platform
