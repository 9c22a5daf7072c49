#pragma once

#include <QPoint>

#include <optional>

// Where things lie on the colour palette canvas. The palette picture is drawn at the canvas's
// origin at natural size, so canvas and palette coordinates are the same. paletteHeight is the
// palette picture's height. Cells are 13 by 13 insides in 3 columns between one-pixel grid lines
// at x = 7, 21, 35, 49 and y = 57 + 14 r.
namespace palette {

enum class PressRegion { None, ForegroundSwatch, BackgroundSwatch, BlackAndWhiteBox, SwapBox, Cells };

// What a press at (x, y) reaches; at most one thing.
PressRegion pressRegion(int x, int y, int paletteHeight);

// The cell under a point: column (x - 7) / 14 and row (y - 57) / 14, both rounded down.
int cellColumn(int x);
int cellRow(int y);

// The top-left pixel of the inside of a cell, and the top-left of its red frame (15 by 15).
int cellInsideLeft(int column);
int cellInsideTop(int row);
int cellFrameLeft(int column);
int cellFrameTop(int row);
inline constexpr int kCellInside = 13;
inline constexpr int kCellFrame = 15;

// The point a drag at (x, y) picks from: moved off the grid lines into a cell's inside, or
// nothing when the point lies outside the cells.
std::optional<QPoint> dragPickPoint(int x, int y, int paletteHeight);

// Whether a custom colour may be painted into the cell under (x, y).
bool customColorPointInCells(int x, int y, int paletteHeight);

// The palette's parts as the keyboard and screen readers meet them, in Tab order.
enum Part { ForegroundPart, BackgroundPart, SwapPart, BlackAndWhitePart, CellsPart };
inline constexpr int kColumns = 3;
// Rows of cells whose whole inside a press can reach.
int rowCount(int paletteHeight);

// The boxes as presses reach them.
inline constexpr int kSwapBoxLeft = 39, kSwapBoxTop = 5, kBlackAndWhiteLeft = 7, kBlackAndWhiteTop = 38,
                     kBoxSize = 10;

// Swatch rectangles as drawn.
inline constexpr int kForegroundLeft = 10, kForegroundTop = 8, kForegroundSize = 24;
inline constexpr int kBackgroundTallLeft = 36, kBackgroundTallTop = 20, kBackgroundTallWidth = 11,
                     kBackgroundTallHeight = 25;
inline constexpr int kBackgroundWideLeft = 22, kBackgroundWideTop = 34, kBackgroundWideWidth = 20,
                     kBackgroundWideHeight = 11;

} // namespace palette
