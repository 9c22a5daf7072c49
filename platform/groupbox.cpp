#include "platform/groupbox.h"

#include <QGroupBox>

namespace platform {

GroupBox::GroupBox(Window& window, const ControlRow& spec) : Control(window, spec), box_(new QGroupBox) {
    // Titled after it is marked: a title tells screen readers, and Qt keeps the interface it makes
    // for that.
    attachWidget(box_);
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
