/*
 * Table tests of the geometry helpers used by the drawing tools. They cover the pointer
 * constraints for shapes and lines, the rectangle a shape tool draws from a press point, an end
 * point and a thickness, the bounds of a stroke, and the marquee outline at several zooms together
 * with its clamping to the canvas. Each table row carries a description given to SCOPED_TRACE, so
 * a failing row is named.
 */
#include "tools/marqueegeometry.h"
#include "tools/pointerconstraints.h"
#include "tools/shapegeometry.h"
#include "tools/toolnames.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using namespace tools;

struct ConstraintCase {
    const char* what;
    // All three constraint functions take the pointer first and the press point second, which lets
    // one table mix them.
    QPoint (*constrain)(QPoint pointer, QPoint press);
    QPoint press;
    QPoint pointer;
    QPoint expected;
};

// Shift on a shape first applies the shape offset and then squares the result against the press
// point.
QPoint shapeWithShift(QPoint pointer, QPoint press) {
    return constrainToSquare(applyShapeOffset(pointer, press), press);
}

TEST(PointerConstraints, OffsetSquaresAndLineAngles) {
    // The shape offset moves the pointer one pixel further on any axis where it lies left of or
    // above the press point, as (40, 60) becomes (39, 60). Line angles snap to horizontal,
    // vertical or a diagonal whose legs take the larger distance, as (10, 7) from the origin
    // becomes (10, 10).
    const ConstraintCase cases[] = {
        {"shape offset left and down", applyShapeOffset, {50, 50}, {40, 60}, {39, 60}},
        {"shape offset right and up", applyShapeOffset, {50, 50}, {60, 40}, {60, 39}},
        {"shape offset on the press point", applyShapeOffset, {50, 50}, {50, 50}, {50, 50}},
        {"square down-right", shapeWithShift, {10, 10}, {20, 14}, {20, 20}},
        {"square up-right", shapeWithShift, {10, 10}, {20, 6}, {20, -2}},
        {"square up-left", shapeWithShift, {10, 10}, {4, 7}, {3, 3}},
        {"square down-left", shapeWithShift, {10, 10}, {4, 12}, {3, 15}},
        {"line horizontal", constrainToLineAngle, {0, 0}, {10, 3}, {10, 0}},
        {"line vertical", constrainToLineAngle, {0, 0}, {2, 5}, {0, 5}},
        {"line 45 down-right", constrainToLineAngle, {0, 0}, {10, 7}, {10, 10}},
        {"line 45 down-left", constrainToLineAngle, {0, 0}, {-6, 8}, {-8, 8}},
        {"line 45 up-left", constrainToLineAngle, {5, 5}, {0, 1}, {0, 0}},
    };
    for (const ConstraintCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.constrain(c.pointer, c.press), c.expected);
    }
}

// Whatever quadrant the pointer is in, Shift gives a shape of equal width and height.
TEST(PointerConstraints, ShiftedShapesAreSquareInEveryQuadrant) {
    const QPoint press(20, 20);
    // With steps of 3 and 4 around the press point (20, 20), the grid reaches all four quadrants
    // and the row y = 20.
    for (int x = 0; x <= 40; x += 3) {
        for (int y = 0; y <= 40; y += 4) {
            const QPoint end = shapeWithShift({x, y}, press);
            const QRect r = shapeRect(kRectangleFilledTool, press, end, 1);
            EXPECT_EQ(r.width(), r.height()) << x << "," << y;
        }
    }
}

struct ShapeCase {
    const char* what;
    // A reference member, because the tool names are global QString constants.
    const QString& tool;
    QPoint press;
    QPoint end;
    int thickness;
    QRect expected;
};

TEST(ShapeGeometry, RectanglesOfTheToolsAreOffsetAndNormalised) {
    // The size includes both end points, so 10 to 20 gives 11. Outline tools move the left and top
    // edges out by half the thickness, rounded down: 2 for a thickness of 4 and 1 for a thickness
    // of 3. Filled tools are not moved. A tool that draws no shape yields an empty rectangle.
    const ShapeCase cases[] = {
        {"outline thickness 4", kRectangleTool, {10, 10}, {20, 15}, 4, {8, 8, 11, 6}},
        {"filled oval", kOvalFilledTool, {10, 10}, {20, 15}, 4, {10, 10, 11, 6}},
        {"outline oval thickness 3", kOvalTool, {10, 10}, {20, 15}, 3, {9, 9, 11, 6}},
        {"click without motion", kRectangleTool, {5, 5}, {5, 5}, 1, {5, 5, 1, 1}},
        // Up and left: the mapping has moved the end one further, giving -10 by -5.
        {"filled dragged up-left", kRectangleFilledTool, {50, 50}, {39, 44}, 1, {40, 45, 10, 5}},
        {"outline dragged left", kRectangleTool, {50, 50}, {39, 52}, 5, {38, 48, 10, 3}},
        {"not a shape tool", kLineTool, {0, 0}, {5, 5}, 1, {}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shapeRect(c.tool, c.press, c.end, c.thickness), c.expected);
    }
}

TEST(ShapeGeometry, NormalisedRectSpansTheSameColumnsOnBothSides) {
    // A negative extent covers the pixels just before the start point. For example, x = 10 with a
    // width of -4 covers 6 to 9.
    EXPECT_EQ(normalisedRect(10, 10, -4, 3), QRect(6, 10, 4, 3));
    EXPECT_EQ(normalisedRect(10, 10, 4, -3), QRect(10, 7, 4, 3));
    EXPECT_TRUE(normalisedRect(10, 10, 0, 5).isEmpty());
}

TEST(ShapeGeometry, StrokeBoundsHoldTheWholeStroke) {
    for (const QString* tool : {&kLineTool, &kRectangleTool, &kOvalFilledTool}) {
        for (int t : {1, 4, 12}) {
            const QRect bounds = strokeBounds(*tool, {30, 40}, {10, 5}, t);
            // For the line tool, the test's own core is the segment's box grown by t / 2 up and
            // left and by t down and right. For example, t = 4 gives the box from (8, 3) to (34,
            // 44).
            const QRect core = *tool == kLineTool
                                   ? QRect(QPoint(10 - t / 2, 5 - t / 2), QPoint(30 + t, 40 + t))
                                   : shapeRect(*tool, {30, 40}, {10, 5}, t);
            EXPECT_TRUE(bounds.contains(core)) << tool->toStdString() << " " << t;
        }
    }
}

struct OutlineCase {
    const char* what;
    QRect selection;
    CanvasView view;
    QRect expected; // left, top, width, height as the outline stores them
};

TEST(MarqueeGeometry, OutlineSnapsToZoomSteps) {
    // The outline's stored size is the scaled size, truncated, minus one. At zoom 2, a width of 5
    // gives 10 - 1 = 9. At zoom 0.5, 7 gives 3 - 1 = 2. At zoom 0.25, 2 gives 0 - 1 = -1. In the
    // scrolled case, 105 = 10 - 5 + 100 and 62 = 20 - 8 + 50.
    const OutlineCase cases[] = {
        {"zoom 2", {10, 0, 5, 5}, {2.0, 0, 0, 0, 0}, {20, 0, 9, 9}},
        {"zoom 1 scrolled and centred", {10, 20, 30, 40}, {1.0, 5, 8, 100, 50}, {105, 62, 29, 39}},
        {"zoom 0.5 rounds the size down", {10, 10, 7, 8}, {0.5, 0, 0, 0, 0}, {5, 5, 2, 3}},
        {"tiny at zoom 0.25", {1, 1, 2, 2}, {0.25, 0, 0, 0, 0}, {0, 0, -1, -1}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect r = marqueeOutline(c.selection, c.view);
        // The rectangles are compared as four plain numbers, so a stored width of -1 appears as
        // such in a failure message.
        EXPECT_EQ(QList<int>({r.x(), r.y(), r.width(), r.height()}),
                  QList<int>({c.expected.x(), c.expected.y(), c.expected.width(), c.expected.height()}));
    }
}

TEST(MarqueeGeometry, EdgesBeyondTheCanvasMoveJustOutside) {
    // An edge beyond the canvas moves to just outside it: the left edge at -30 becomes -1, and the
    // right edge lands on the canvas width of 50. The bottom edge at 30 is inside the height of
    // 200 and is kept.
    const QRect clamped = clampOutlineToCanvas(QRect(-30, 10, 100, 20), 50, 200);
    EXPECT_EQ(clamped.x(), -1);
    EXPECT_EQ(clamped.x() + clamped.width(), 50);
    EXPECT_EQ(clamped.y() + clamped.height(), 30);
}

} // namespace
