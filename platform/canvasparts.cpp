/*
 * Gives each CanvasPart an accessibility object that screen readers can query: a plain part acts
 * as a button with a press action, a grid part as a table, and each grid cell as a table cell. No
 * copy of the part is kept; every query looks the part up again through the canvas by its
 * PartIndex, so new parts show at once, and a vanished part or canvas makes the object invalid.
 * Parent and child links go through Canvas::accessiblePart, so a cell's table is its grid's object
 * and any other part hangs under the canvas widget's own interface. A press is queued back onto
 * the canvas, not run inside the screen reader's call.
 */
#include "platform/canvasparts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// One class plays all three roles; interface_cast chooses what it exposes from whether index_
// names a cell (cell >= 0) or a part whose columns is above zero.
class PartAccessible : public QAccessibleInterface,
                       public QAccessibleActionInterface,
                       public QAccessibleTableInterface,
                       public QAccessibleTableCellInterface {
public:
    PartAccessible(Canvas& canvas, PartIndex index) : canvas_(&canvas), index_(index) {}

    // canvas_ is a QPointer, so it turns null once the Canvas is destroyed; after that, or when
    // the widget is gone or index_ no longer resolves to a part, every query returns an empty
    // answer.
    bool isValid() const override { return canvas_ && canvas_->widget() && canvas_->part(index_); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return isValid() ? canvas_->widget()->window()->windowHandle() : nullptr;
    }

    // A cell's parent is its grid (the same part with cell -1); a button or grid hangs directly
    // under the canvas widget's interface.
    QAccessibleInterface* parent() const override {
        if (!isValid())
            return nullptr;
        if (isCell())
            return canvas_->accessiblePart({index_.part, -1});
        return QAccessible::queryAccessibleInterface(canvas_->widget());
    }
    int childCount() const override { return isGrid() ? int(part()->cells.size()) : 0; }
    QAccessibleInterface* child(int index) const override {
        if (!isGrid() || index < 0 || index >= childCount())
            return nullptr;
        return canvas_->accessiblePart({index_.part, index});
    }
    // Compares pointers, which matches only because child() asks the canvas for the object of an
    // index rather than making a new one each time.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    // Only while the canvas holds the focus on this grid; a current cell of -1 fails child()'s
    // range check and gives nullptr.
    QAccessibleInterface* focusChild() const override {
        if (!isGrid() || !canvas_->hasFocus() || canvas_->currentPart().part != index_.part)
            return nullptr;
        return child(canvas_->currentPart().cell);
    }
    // x and y are screen coordinates, tested against each cell's rect(), which is already mapped
    // to the screen; the first cell containing the point wins.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return part()->name;
        case QAccessible::Description:
            return part()->description;
        case QAccessible::Value:
            return part()->value;
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Part rects are in canvas pixels, so only the top-left is mapped: a part at (10, 20, 16, 16)
    // on a widget whose origin is at screen (300, 400) reports (310, 420, 16, 16).
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = part()->rect;
        return QRect(canvas_->widget()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        if (isGrid())
            return QAccessible::Table;
        return isCell() ? QAccessible::Cell : QAccessible::Button;
    }
    // Disabled and invisible come from the whole canvas widget. A grid is not focusable itself;
    // its cells and plain parts are, and focused needs an exact match of both part and cell with
    // the canvas's current part.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QWidget* widget = canvas_->widget();
        state.disabled = !widget->isEnabled();
        state.invisible = !widget->isVisible();
        if (!isGrid()) {
            state.focusable = true;
            state.focused = canvas_->hasFocus() && canvas_->currentPart() == index_;
        }
        return state;
    }

    // A grid offers no action, so presses go to its cells or to plain parts; the table interfaces
    // are offered only to the role that uses them.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && !isGrid())
            return static_cast<QAccessibleActionInterface*>(this);
        if (type == QAccessible::TableInterface && isGrid())
            return static_cast<QAccessibleTableInterface*>(this);
        if (type == QAccessible::TableCellInterface && isCell())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // Action: a press does what Space or Return on the part does, after the screen reader's call
    // has returned (a press may open a modal colour picker).
    QStringList actionNames() const override {
        return isValid() && canvas_->widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    // The lambda carries its own QPointer copy, so if the canvas is destroyed before the queued
    // call runs, nothing happens. A screen reader's press is never the alternate activation.
    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid() || !canvas_->enabled())
            return;
        QMetaObject::invokeMethod(
            canvas_,
            [canvas = canvas_, index = index_] {
                if (canvas)
                    canvas->activatePart(index, false);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Table: the grid's cells, without selection or headers.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Row-major: row 2, column 3 of a 5-column grid is cell 13. A row past the end gives an index
    // out of range, which child() turns into nullptr.
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (!isGrid() || column < 0 || column >= columnCount() || row < 0)
            return nullptr;
        return child(row * columnCount() + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return isGrid() ? part()->columns : 0; }
    // Rounds up so a partly filled last row counts: 13 cells in 5 columns make 3 rows.
    int rowCount() const override {
        return isGrid() ? (childCount() + columnCount() - 1) / columnCount() : 0;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    // Cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Reads the columns of the grid, not of the cell, which has none of its own; cell 13 in 5
    // columns is row 2, column 3.
    int columnIndex() const override { return isCell() ? index_.cell % gridColumns() : -1; }
    int rowIndex() const override { return isCell() ? index_.cell / gridColumns() : -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return isCell() ? parent() : nullptr; }

private:
    const CanvasPart* part() const { return canvas_ ? canvas_->part(index_) : nullptr; }
    bool isCell() const { return index_.cell >= 0; }
    // A part with cells but columns of 0 is treated as a button, not a grid.
    bool isGrid() const {
        const CanvasPart* p = part();
        return !isCell() && p && p->columns > 0;
    }
    // Falls back to 1 when the grid is missing or has no columns, so the cell index divisions
    // never divide by zero.
    int gridColumns() const {
        const CanvasPart* grid = canvas_ ? canvas_->part({index_.part, -1}) : nullptr;
        return grid && grid->columns > 0 ? grid->columns : 1;
    }

    QPointer<Canvas> canvas_;
    PartIndex index_;
};

} // namespace

// Each call allocates a new object, so keeping one per index is up to the caller.
QAccessibleInterface* makePartAccessible(Canvas& canvas, PartIndex index) {
    return new PartAccessible(canvas, index);
}

} // namespace platform
