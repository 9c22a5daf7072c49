#pragma once

#include <QObject>

#include <array>
#include <functional>

class QRadioButton;
class QWidget;

namespace commands {

// The nine cells of the anchor grid as keyboard and screen readers meet them: radio buttons laid
// over the drawn grid (which shows through them and keeps the mouse), named "Top left" to "Bottom
// right", the chosen one checked. Tab reaches the chosen cell, the arrow keys choose a neighbour.
class AnchorCells : public QObject {
public:
    // Cells over grid, in the tab order after previous; picked(n) is told each anchor (1 to 9) the
    // keys choose.
    AnchorCells(QWidget* grid, QWidget* previous, std::function<void(int)> picked);

    // Shows anchor (1 to 9) as chosen without telling picked.
    void show(int anchor);
    int chosen() const;

    static const std::array<const char*, 9> kNames;

private:
    std::array<QRadioButton*, 9> cells_{};
    std::function<void(int)> picked_;
    bool showing_ = false;
};

} // namespace commands
