#include "platform/radiobutton.h"

#include "platform/dispatch.h"
#include "platform/mnemonic.h"

#include <QRadioButton>

#include <algorithm>

namespace platform {

namespace {

constexpr const char* kTabStop = "tessivarTabStop";

// A set of radio buttons is one stop for Tab, its chosen button (each of them while none is
// chosen); the arrow keys move among them.
void updateTabStops(const QWidget* parent) {
    if (!parent)
        return;
    const auto buttons = parent->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    const bool chosen =
        std::any_of(buttons.begin(), buttons.end(), [](const QRadioButton* b) { return b->isChecked(); });
    for (QRadioButton* button : buttons)
        if (button->property(kTabStop).toBool())
            button->setFocusPolicy(!chosen || button->isChecked() ? Qt::TabFocus : Qt::NoFocus);
}

} // namespace

RadioButton::RadioButton(Window& window, const ControlRow& spec)
    : Control(window, spec), button_(new QRadioButton) {
    button_->setAutoExclusive(true);
    button_->setChecked(spec.checked);
    mnemonic::setCaption(button_, spec.text);
    attachWidget(button_);
    button_->setProperty(kTabStop, spec.acceptFocus);
    updateTabStops(button_->parentWidget());
    connect(button_, &QRadioButton::toggled, this, [this](bool on) {
        updateTabStops(button_->parentWidget());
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
