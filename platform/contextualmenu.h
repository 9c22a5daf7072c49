#pragma once

#include "platform/control.h"

#include <QPoint>
#include <QStringList>

#include <functional>

namespace platform {

// A menu popped up at the pointer. Action receives the chosen row's text; nothing is raised when
// the menu is dismissed.
class ContextualMenu : public Control {
    Q_OBJECT
public:
    ContextualMenu(Window& window, const ControlRow& spec);

    void addRow(const QString& text);
    void deleteAllRows();
    const QStringList& rows() const { return rows_; }

    // The framework's ContextualMenu.Open: pops the menu up at the pointer (through the seams).
    void popUp();
    // The same at a screen point (under the control a key opened it from).
    void popUp(QPoint globalPos);

    std::function<void(const QString& row)> action;

private:
    QStringList rows_;
};

} // namespace platform
