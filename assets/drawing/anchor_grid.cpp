/*
 * Draws the Canvas Size dialog's anchor grid as a 70 x 70 picture of nine cells parted by
 * one-pixel lines. The chosen cell gets an inset square, and each cell touching it gets an arrow
 * pointing away from it. anchorGrid draws one state from a cell number 1..9 and a colour set.
 * anchorGridImages makes all nine states, first in the enabled colours and then in the disabled
 * ones.
 */
#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"

#include <QPainter>
#include <QPainterPath>

#include <QtMath>

#include <cmath>
#include <cstdlib>

namespace assets {

namespace {

// The Canvas Size dialog takes x < 24 as column 0, 24..46 as column 1 and 47 up as column 2 (rows
// likewise), so the grid lines sit at 0, 23, 46 and 69 and each cell's inside is 22 pixels wide.
constexpr int kSize = 70;
constexpr int kLines[] = {0, 23, 46, 69};

struct GridLook {
    QColor line;
    QColor cell;
    QColor chosen;
    QColor arrow;
};

const GridLook kEnabled{QColor(120, 122, 128), Qt::white, QColor(52, 84, 150), QColor(56, 58, 64)};
const GridLook kDisabled{QColor(200, 200, 200), QColor(246, 246, 246), QColor(196, 198, 204),
                         QColor(204, 204, 204)};

// The pixels strictly between two neighbouring grid lines, so column 1 spans x 24..45 (22 pixels);
// column and row must be 0..2 because kLines[column + 1] is read.
QRect cellInside(int column, int row) {
    return QRect(QPoint(kLines[column] + 1, kLines[row] + 1),
                 QPoint(kLines[column + 1] - 1, kLines[row + 1] - 1));
}

// An arrow in a neighbouring cell, pointing away from the chosen one along (dx, dy).
void paintArrow(QPainter& painter, const QRect& cell, int dx, int dy, const QColor& colour) {
    const QPointF centre = QRectF(cell).center();
    painter.save();
    painter.translate(centre);
    // The arrow path is drawn along +x, and this turns it onto (dx, dy); with y growing downward,
    // (1, 1) gives 45 degrees and points down and to the right.
    painter.rotate(qRadiansToDegrees(std::atan2(double(dy), double(dx))));
    QPainterPath arrow;
    arrow.moveTo(-6, -1.2);
    arrow.lineTo(1, -1.2);
    arrow.lineTo(1, -4.5);
    arrow.lineTo(6.5, 0);
    arrow.lineTo(1, 4.5);
    arrow.lineTo(1, 1.2);
    arrow.lineTo(-6, 1.2);
    arrow.closeSubpath();
    painter.fillPath(arrow, colour);
    painter.restore();
}

QImage anchorGrid(int chosen, const GridLook& look) {
    QImage image = filledImage(kSize, kSize, look.line);
    // Cells are counted from 1, row by row: chosen 6 gives column (5 % 3) = 2, row (5 / 3) = 1.
    const int chosenColumn = (chosen - 1) % 3;
    const int chosenRow = (chosen - 1) / 3;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            fillPixels(image, cellInside(column, row), look.cell);
    }
    // Shrinking the 22-pixel inside by 4 on each side leaves a 14 x 14 square.
    fillPixels(image, cellInside(chosenColumn, chosenRow).adjusted(4, 4, -4, -4), look.chosen);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const int dx = column - chosenColumn;
            const int dy = row - chosenRow;
            // Only cells at most one step away get an arrow, so with a corner chosen the three far
            // cells stay plain.
            if ((dx != 0 || dy != 0) && std::abs(dx) <= 1 && std::abs(dy) <= 1)
                paintArrow(painter, cellInside(column, row), dx, dy, look.arrow);
        }
    }
    return image;
}

} // namespace

NamedImages anchorGridImages() {
    NamedImages images;
    for (int n = 1; n <= 9; ++n)
        images.push_back({QString("CropAnchor%1.pct").arg(n), anchorGrid(n, kEnabled)});
    for (int n = 1; n <= 9; ++n)
        images.push_back({QString("CropAnchorDisabled%1.pct").arg(n), anchorGrid(n, kDisabled)});
    return images;
}

} // namespace assets
