/*
 * Keeps the menu's row texts and pops them up through the seams, at the pointer or at a given
 * point. It hands the chosen row's text to the action handler inside guarded().
 */
#include "platform/contextualmenu.h"

#include "platform/dispatch.h"
#include "platform/seams.h"

#include <QCursor>

namespace platform {

ContextualMenu::ContextualMenu(Window& window, const ControlRow& spec)
    : Control(window, spec), rows_(spec.rows) {}

void ContextualMenu::addRow(const QString& text) {
    rows_ << text;
}

void ContextualMenu::deleteAllRows() {
    rows_.clear();
}

void ContextualMenu::popUp() {
    popUp(QCursor::pos());
}

void ContextualMenu::popUp(QPoint globalPos) {
    if (rows_.isEmpty())
        return;
    const QStringList rows = rows_; // a handler may change the rows
    const int chosen = seams().popUpMenu(rows, globalPos);
    // A negative or out-of-range index, or an empty handler, returns without raising anything.
    if (chosen < 0 || chosen >= rows.size() || !action)
        return;
    // Indexes the local copy, so the row text stays valid even if the handler changes rows_.
    guarded("ContextualMenu Action", [this, &rows, chosen] { action(rows[chosen]); });
}

} // namespace platform
