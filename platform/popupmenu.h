#pragma once

#include "platform/control.h"

#include <functional>

class QComboBox;

namespace platform {

// A pop-up menu of text rows. ListIndex -1 selects no row (adding rows selects none). Change is
// raised whenever the selected row changes, by the user or from code.
class PopupMenu : public Control {
    Q_OBJECT
public:
    PopupMenu(Window& window, const ControlRow& spec);

    void addRow(const QString& text);
    void deleteAllRows();
    int listCount() const;
    QString list(int row) const; // empty out of range

    int listIndex() const { return index_; }
    void setListIndex(int index); // out of range: -1
    QString text() const;         // of the selected row; empty when none

    std::function<void()> change;

    QComboBox* comboBox() const { return combo_; }

private:
    void userChose(int index);

    QComboBox* combo_;
    int index_ = -1;
};

} // namespace platform
