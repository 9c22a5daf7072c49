/*
 * Maps points on the colour palette canvas to what they reach: presses are tested against the
 * swatches and boxes before the cell grid, and cells are found and placed in 14-pixel steps from
 * the grid lines at x = 7 and y = 57.
 */
#include "tools/palettegeometry.h"

#include <QPoint>

#include <cmath>

namespace palette {

namespace {

constexpr int kGridLeft = 7;
constexpr int kGridTop = 57;
constexpr int kCellPitch = 14;

bool within(int value, int low, int high) {
    return value >= low && value <= high;
}

int floorDiv(int value, int divisor) {
    // Rounds toward negative infinity, so a point left of or above the grid gets -1 rather than 0:
    // cellColumn(0) is floor(-7 / 14) = -1.
    return static_cast<int>(std::floor(static_cast<double>(value) / divisor));
}

} // namespace

PressRegion pressRegion(int x, int y, int paletteHeight) {
    if (within(x, 9, 35) && within(y, 7, 33))
        return PressRegion::ForegroundSwatch;
    if ((within(x, 36, 47) && within(y, 19, 45)) || (within(x, 21, 47) && within(y, 34, 45)))
        return PressRegion::BackgroundSwatch;
    if (within(x, 7, 16) && within(y, 38, 47))
        return PressRegion::BlackAndWhiteBox;
    if (within(x, 39, 48) && within(y, 5, 14))
        return PressRegion::SwapBox;
    if (within(x, 8, 48) && within(y, 58, paletteHeight - 2))
        return PressRegion::Cells;
    return PressRegion::None;
}

int cellColumn(int x) {
    return floorDiv(x - kGridLeft, kCellPitch);
}

int cellRow(int y) {
    return floorDiv(y - kGridTop, kCellPitch);
}

int cellInsideLeft(int column) {
    return kGridLeft + 1 + kCellPitch * column;
}

int cellInsideTop(int row) {
    return kGridTop + 1 + kCellPitch * row;
}

int cellFrameLeft(int column) {
    return kGridLeft + kCellPitch * column;
}

int cellFrameTop(int row) {
    return kGridTop + kCellPitch * row;
}

std::optional<QPoint> dragPickPoint(int x, int y, int paletteHeight) {
    // The two inner vertical grid lines belong to the cell on their right.
    if (x == 21)
        x = 22;
    else if (x == 35)
        x = 36;
    if (!(x > kGridLeft && x < 51 && y > kGridTop && y < paletteHeight - 1))
        return std::nullopt;
    // A point on a horizontal grid line moves into the cell below: y = 71 gives (71 - 57) % 14 =
    // 0, so 72 is used.
    if ((y - kGridTop) % kCellPitch == 0)
        ++y;
    if (x > 48)
        x = 48;
    return QPoint(x, y);
}

bool customColorPointInCells(int x, int y, int paletteHeight) {
    return x > kGridLeft && x < 49 && y > kGridTop && y < paletteHeight - 1;
}

int rowCount(int paletteHeight) {
    const int lastInsideBottom = paletteHeight - 2;
    const int firstInsideBottom = kGridTop + kCellPitch - 1;
    // For a palette 100 high the inside bottoms 70, 84 and 98 fit: (98 - 70) / 14 + 1 = 3 rows.
    return lastInsideBottom < firstInsideBottom ? 0 : (lastInsideBottom - firstInsideBottom) / kCellPitch + 1;
}

} // namespace palette
