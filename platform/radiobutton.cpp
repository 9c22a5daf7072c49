#include "platform/radiobutton.h"

#include "platform/dispatch.h"
#include "platform/mnemonic.h"

#include <QRadioButton>

namespace platform {

RadioButton::RadioButton(Window& window, const ControlRow& spec)
    : Control(window, spec), button_(new QRadioButton) {
    button_->setAutoExclusive(true);
    button_->setChecked(spec.checked);
    mnemonic::setCaption(button_, spec.text);
    attachWidget(button_);
    if (spec.acceptFocus)
        button_->setFocusPolicy(Qt::TabFocus);
    connect(button_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && action)
            guarded("RadioButton Action", action);
    });
}

bool RadioButton::value() const {
    return button_->isChecked();
}

void RadioButton::setValue(bool value) {
    // An exclusive button cannot be switched off directly; without exclusivity it can.
    if (!value && button_->isChecked()) {
        button_->setAutoExclusive(false);
        button_->setChecked(false);
        button_->setAutoExclusive(true);
        return;
    }
    button_->setChecked(value);
}

QString RadioButton::caption() const {
    return mnemonic::caption(button_);
}

void RadioButton::setCaption(const QString& caption) {
    mnemonic::setCaption(button_, caption);
    updateAccessibleText(caption);
}

} // namespace platform
