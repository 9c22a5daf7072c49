#include "commands/anchorcells.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace commands {

namespace {

// A cell draws only its focus: the grid picture under it shows which cell is chosen. The arrow
// keys ask for the neighbouring cell (columns and rows as steps), also while the window is not the
// active one.
class AnchorCell : public QRadioButton {
public:
    AnchorCell(QWidget* grid, std::function<void(int, int)> step)
        : QRadioButton(grid), step_(std::move(step)) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        step_(key == Qt::Key_Left ? -1 : (key == Qt::Key_Right ? 1 : 0),
              key == Qt::Key_Up ? -1 : (key == Qt::Key_Down ? 1 : 0));
        event->accept();
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus())
            return;
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    std::function<void(int, int)> step_;
};

// The cells' edges along a side of the grid: the same columns (and rows) a click picks.
int edge(int index, int side) {
    return index == 0 ? 0 : (index == 1 ? side * 24 / 70 : (index == 2 ? side * 47 / 70 : side));
}

} // namespace

const std::array<const char*, 9> AnchorCells::kNames{"Top left",    "Top centre",    "Top right",
                                                     "Middle left", "Centre",        "Middle right",
                                                     "Bottom left", "Bottom centre", "Bottom right"};

AnchorCells::AnchorCells(QWidget* grid, QWidget* previous, std::function<void(int)> picked)
    : QObject(grid), picked_(std::move(picked)) {
    QWidget* before = previous;
    for (int n = 0; n < 9; ++n) {
        auto* cell = new AnchorCell(grid, [this, n](int columns, int rows) {
            const int column = n % 3 + columns;
            const int row = n / 3 + rows;
            if (column < 0 || column > 2 || row < 0 || row > 2)
                return; // the edge of the grid: the anchor stays
            QRadioButton* next = cells_[size_t(row * 3 + column)];
            next->setChecked(true);
            next->setFocus(Qt::TabFocusReason);
        });
        const int column = n % 3;
        const int row = n / 3;
        cell->setGeometry(edge(column, grid->width()), edge(row, grid->height()),
                          edge(column + 1, grid->width()) - edge(column, grid->width()),
                          edge(row + 1, grid->height()) - edge(row, grid->height()));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->setAccessibleName(QString::fromLatin1(kNames[size_t(n)]));
        cell->setAutoExclusive(true);
        cell->setFocusPolicy(Qt::NoFocus);
        if (before)
            QWidget::setTabOrder(before, cell);
        before = cell;
        connect(cell, &QRadioButton::toggled, this, [this, cell, n](bool on) {
            // Only the chosen cell is a stop for Tab; the arrow keys reach the others.
            cell->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
            if (on && !showing_ && picked_)
                picked_(n + 1);
        });
        cells_[size_t(n)] = cell;
        cell->show();
    }
}

void AnchorCells::show(int anchor) {
    if (anchor < 1 || anchor > 9 || cells_[size_t(anchor - 1)]->isChecked())
        return;
    // The window's focus, so that it also holds while another window is active.
    const QWidget* focus = cells_[0]->window()->focusWidget();
    const bool hadFocus = std::find(cells_.begin(), cells_.end(), focus) != cells_.end();
    showing_ = true;
    cells_[size_t(anchor - 1)]->setChecked(true);
    showing_ = false;
    if (hadFocus)
        cells_[size_t(anchor - 1)]->setFocus(Qt::OtherFocusReason);
}

int AnchorCells::chosen() const {
    for (size_t i = 0; i < cells_.size(); ++i)
        if (cells_[i]->isChecked())
            return int(i) + 1;
    return 0;
}

} // namespace commands
