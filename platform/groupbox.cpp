#include "platform/groupbox.h"

#include <QGroupBox>

namespace platform {

namespace {

// A group whose row asks for no border (bordered off) draws nothing: it only gathers its controls
// (a set of radio buttons) under one name for screen readers.
class UndrawnGroupBox : public QGroupBox {
protected:
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

GroupBox::GroupBox(Window& window, const ControlRow& spec)
    : Control(window, spec), box_(spec.bordered ? new QGroupBox : new UndrawnGroupBox) {
    // Titled after it is marked: a title tells screen readers, and Qt keeps the interface it makes
    // for that.
    attachWidget(box_);
    if (spec.bordered)
        box_->setTitle(spec.text);
}

QString GroupBox::caption() const {
    return box_->title();
}

void GroupBox::setCaption(const QString& caption) {
    box_->setTitle(caption);
    updateAccessibleText(caption);
}

} // namespace platform
