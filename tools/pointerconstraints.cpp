/*
 * Adjusts a shape or line tool's pointer relative to its press point: a pointer left of or above
 * the press moves one more pixel that way, squares keep equal sides, and lines snap to straight or
 * diagonal.
 */
#include "tools/pointerconstraints.h"

#include <algorithm>
#include <cstdlib>

namespace tools {

QPoint applyShapeOffset(QPoint pointer, QPoint press) {
    if (pointer.x() < press.x())
        pointer.rx() -= 1;
    if (pointer.y() < press.y())
        pointer.ry() -= 1;
    return pointer;
}

QPoint constrainToSquare(QPoint pointer, QPoint press) {
    const int x = pointer.x(), y = pointer.y();
    const int cx = press.x(), cy = press.y();
    // Press (10, 10), pointer (13, 5): d = 5, the second quadrant matches, giving (15, 3).
    const int d = std::max(std::abs(x - cx), std::abs(y - cy));
    // The first matching quadrant wins; the upward cases make room for the one-pixel offset.
    if (cx <= x && cy <= y)
        return {cx + d, cy + d};
    if (cx <= x && y <= cy)
        return {cx + d, cy - d - 2};
    if (x <= cx && y <= cy)
        return {cx - d, cy - d};
    return {cx - d, cy + d - 2};
}

QPoint constrainToLineAngle(QPoint pointer, QPoint press) {
    const int x = pointer.x(), y = pointer.y();
    const int cx = press.x(), cy = press.y();
    const int adx = std::abs(x - cx), ady = std::abs(y - cy);
    // Less than half of the other distance counts as straight: press (0, 0), pointer (3, 10) gives
    // (0, 10); pointer (6, 10) goes diagonal to (10, 10).
    if (adx < ady / 2.0)
        return {cx, y};
    if (ady < adx / 2.0)
        return {x, cy};
    const int d = std::max(adx, ady);
    if (cx <= x && cy <= y)
        return {cx + d, cy + d};
    if (cx <= x && y <= cy)
        return {cx + d, cy - d};
    if (x <= cx && y <= cy)
        return {cx - d, cy - d};
    return {cx - d, cy + d};
}

} // namespace tools
