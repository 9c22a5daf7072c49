#include "platform/groupbox.h"

#include <QGroupBox>

namespace platform {

GroupBox::GroupBox(Window& window, const ControlRow& spec)
    : Control(window, spec), box_(new QGroupBox(spec.text)) {
    attachWidget(box_);
}

QString GroupBox::caption() const {
    return box_->title();
}

void GroupBox::setCaption(const QString& caption) {
    box_->setTitle(caption);
    updateAccessibleText(caption);
}

} // namespace platform
