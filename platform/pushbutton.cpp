/*
 * Wraps a Qt push button as a Control whose action runs through guarded(), either from a real
 * click or from push(). The constructor takes the caption, default flag and focus from the
 * control's row.
 */
#include "platform/pushbutton.h"

#include "platform/dispatch.h"
#include "platform/mnemonic.h"

#include <QPushButton>

namespace platform {

PushButton::PushButton(Window& window, const ControlRow& spec)
    : Control(window, spec), button_(new QPushButton), default_(spec.defaultButton),
      cancel_(spec.cancelButton) {
    // Return and Escape are the window's to route, to the default and cancel buttons.
    button_->setAutoDefault(false);
    button_->setDefault(default_);
    mnemonic::setCaption(button_, spec.text);
    attachWidget(button_);
    if (spec.acceptFocus)
        button_->setFocusPolicy(Qt::TabFocus);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (action)
            guarded("PushButton Action", action);
    });
}

QString PushButton::caption() const {
    return mnemonic::caption(button_);
}

void PushButton::setCaption(const QString& caption) {
    mnemonic::setCaption(button_, caption);
    updateAccessibleText(caption);
}

// A disabled button ignores push, as Qt sends no click for a disabled widget; an unset action does
// nothing.
void PushButton::push() {
    if (!enabled())
        return;
    if (action)
        guarded("PushButton Action", action);
}

} // namespace platform
