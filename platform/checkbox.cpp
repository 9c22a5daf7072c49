#include "platform/checkbox.h"

#include "platform/dispatch.h"
#include "platform/keyboard.h"
#include "platform/mnemonic.h"
#include "platform/window.h"

#include <QCheckBox>
#include <QKeyEvent>

namespace platform {

namespace {

// In a window without a default button, Return ticks a focused box as Space does; the arrow keys
// are the window's (they move the selection or scroll), not a way to the next control.
class CheckBoxWidget : public QCheckBox {
public:
    explicit CheckBoxWidget(Window& window) : window_(&window) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter) && !window_->defaultButton()) {
            click();
            event->accept();
        } else if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            event->ignore();
        } else {
            if (key == Qt::Key_Space && !event->isAutoRepeat())
                spaceTap_.pressed();
            QCheckBox::keyPressEvent(event);
        }
    }
    // Space held across a mouse press was the hand's, not a tick: the box lets go unticked.
    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
            if (!spaceTap_.released() && isDown())
                setDown(false);
        }
        QCheckBox::keyReleaseEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        spaceTap_.cancel();
        QCheckBox::focusOutEvent(event);
    }

private:
    Window* window_;
    SpaceTap spaceTap_;
};

} // namespace

CheckBox::CheckBox(Window& window, const ControlRow& spec)
    : Control(window, spec), box_(new CheckBoxWidget(window)) {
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
