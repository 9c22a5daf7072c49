#pragma once

#include <QPoint>

// The constraints the canvas applies to the pointer, in picture pixels, measured from the press
// point. Pure arithmetic, so that the rules can be checked case by case.
namespace tools {

// Rectangles and ovals: a coordinate left of or above the press point moves one pixel further, so
// that a shape dragged up or left covers the pointer pixel and is never of size zero.
QPoint applyShapeOffset(QPoint pointer, QPoint press);

// Shift with a rectangle or oval tool: the corner of a square (a shape of equal width and height,
// sized as end - press + 1).
QPoint constrainToSquare(QPoint pointer, QPoint press);

// Shift with the line tool: horizontal, vertical or 45 degrees.
QPoint constrainToLineAngle(QPoint pointer, QPoint press);

} // namespace tools
