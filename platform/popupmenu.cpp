#include "platform/popupmenu.h"

#include "platform/dispatch.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace platform {

PopupMenu::PopupMenu(Window& window, const ControlRow& spec) : Control(window, spec), combo_(new QComboBox) {
    combo_->addItems(spec.rows);
    index_ = spec.listIndex >= 0 && spec.listIndex < spec.rows.size() ? spec.listIndex : -1;
    combo_->setCurrentIndex(index_);
    attachWidget(combo_);
    if (spec.acceptFocus)
        combo_->setFocusPolicy(Qt::TabFocus);
    // Code changes the row with the signals blocked; what arrives here is the user's choice.
    connect(combo_, &QComboBox::currentIndexChanged, this, &PopupMenu::userChose);
}

void PopupMenu::addRow(const QString& text) {
    const QSignalBlocker blocker(combo_);
    combo_->addItem(text);
    // Qt selects the first row added to an empty box; a pop-up menu selects nothing by itself.
    combo_->setCurrentIndex(index_);
}

void PopupMenu::deleteAllRows() {
    {
        const QSignalBlocker blocker(combo_);
        combo_->clear();
    }
    setListIndex(-1);
}

int PopupMenu::listCount() const {
    return combo_->count();
}

QString PopupMenu::list(int row) const {
    return row >= 0 && row < combo_->count() ? combo_->itemText(row) : QString();
}

void PopupMenu::setListIndex(int index) {
    if (index < 0 || index >= combo_->count())
        index = -1;
    {
        const QSignalBlocker blocker(combo_);
        combo_->setCurrentIndex(index);
    }
    if (index == index_)
        return;
    index_ = index;
    if (change)
        guarded("PopupMenu Change", change);
}

QString PopupMenu::text() const {
    return list(index_);
}

void PopupMenu::userChose(int index) {
    if (index == index_)
        return;
    index_ = index;
    if (change)
        guarded("PopupMenu Change", change);
}

} // namespace platform
