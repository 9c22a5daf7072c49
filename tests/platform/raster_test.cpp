/*
 * Tests the raster drawing done through a picture's graphics: thin and thick lines, rectangle
 * frames, ovals, clipping, change notification, masks, smooth drawing and text. Most tests draw on
 * a fresh canvas from the picture testing helpers and compare the set returned by drawnPixels with
 * a set built independently, often with rectPixels, or with geometric properties such as symmetry,
 * convexity and connectivity. Reversed and shifted copies of a shape check that the result does
 * not depend on end order or on clipping. ovalRowSpan is also called directly with coordinates
 * near the 32-bit limits.
 */
#include "picturetesting.h"

#include "platform/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace testing_pictures;
using platform::Picture;
using platform::RGB;

namespace {

struct LineCase {
    int x1, y1, x2, y2;
};

// Draws one line with the given pen size on a fresh 48 by 40 canvas by default and returns its
// drawn pixels, so tests can compare a line with its reverse.
Pixels drawLine(const LineCase& c, int penWidth = 1, int penHeight = 1, int width = 48, int height = 40) {
    auto picture = canvas(width, height);
    picture->graphics().penWidth = penWidth;
    picture->graphics().penHeight = penHeight;
    picture->graphics().drawLine(c.x1, c.y1, c.x2, c.y2);
    return drawnPixels(*picture);
}

} // namespace

class ThinLine : public ::testing::TestWithParam<LineCase> {};

// One pixel per step of the longer axis, both ends included, never more than half a pixel off the
// ideal line, and the same pixels whichever end comes first.
TEST_P(ThinLine, StepsAlongTheMajorAxisIncludingBothEnds) {
    const LineCase c = GetParam();
    const Pixels pixels = drawLine(c);
    const int dx = c.x2 - c.x1, dy = c.y2 - c.y1;
    // The number of steps along the longer axis; for {20, 15, 27, 18}, dx is 7 and dy is 3, so
    // steps is 7 and eight pixels are expected.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    ASSERT_EQ(int(pixels.size()), steps + 1);
    EXPECT_TRUE(pixels.count({c.x1, c.y1}));
    EXPECT_TRUE(pixels.count({c.x2, c.y2}));
    // A tie, where both differences have the same magnitude, counts as x-major, so an exact
    // diagonal steps once per column.
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    std::map<int, int> minorByMajor;
    for (const auto& [x, y] : pixels) {
        const int major = xMajor ? x : y, minor = xMajor ? y : x;
        // emplace fails on a second pixel with the same major coordinate, which catches a doubled
        // step.
        EXPECT_TRUE(minorByMajor.emplace(major, minor).second) << "two pixels at major " << major;
        // A single point has no steps and no direction, and the division below would be by zero.
        if (steps > 0) {
            // t is the fraction of the way along the major axis; for {0, 0, 4, 2} at x = 1, t is
            // 0.25 and the ideal y is 0.5, so both 0 and 1 pass here and the halfway test pins
            // which one is drawn.
            const double t = double(major - (xMajor ? c.x1 : c.y1)) / (xMajor ? dx : dy);
            const double ideal = (xMajor ? c.y1 : c.x1) + t * (xMajor ? dy : dx);
            EXPECT_LE(std::abs(minor - ideal), 0.5) << "at major " << major;
        }
    }
    // Drawing from the other end must give exactly the same set.
    EXPECT_EQ(drawLine({c.x2, c.y2, c.x1, c.y1}), pixels);
}

// From one start point the lines go into each of the eight octants, then horizontal, vertical, an
// exact diagonal, a single point, a halfway tie and a long line crossing most of the canvas.
INSTANTIATE_TEST_SUITE_P(AllOctants, ThinLine,
                         ::testing::Values(LineCase{20, 15, 27, 18}, LineCase{20, 15, 23, 22},
                                           LineCase{20, 15, 17, 22}, LineCase{20, 15, 13, 18},
                                           LineCase{20, 15, 13, 12}, LineCase{20, 15, 17, 8},
                                           LineCase{20, 15, 23, 8}, LineCase{20, 15, 27, 12},
                                           LineCase{20, 15, 30, 15}, LineCase{20, 15, 20, 3},
                                           LineCase{20, 15, 28, 23}, LineCase{3, 3, 3, 3},
                                           LineCase{0, 0, 4, 2}, LineCase{5, 30, 40, 1}));

TEST(Line, ExactPixelsOfAHalfwayTie) {
    // The halfway minor position rounds the same way whichever end is given first.
    const Pixels expected{{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    EXPECT_EQ(drawLine({0, 0, 4, 2}), expected);
    EXPECT_EQ(drawLine({4, 2, 0, 0}), expected);
}

struct PenCase {
    LineCase line;
    int penWidth, penHeight;
    QRect covered; // every pixel of it drawn, nothing outside
};

class ThickPen : public ::testing::TestWithParam<PenCase> {};

// Each point of the line stamps a penWidth by penHeight block with its top-left on the point; {4,
// 4} to {9, 4} with a 3 by 3 pen covers x 4 to 11 and y 4 to 6, which is QRect(4, 4, 8, 3).
TEST_P(ThickPen, HangsRightAndDownFromEveryPoint) {
    const PenCase c = GetParam();
    EXPECT_EQ(drawLine(c.line, c.penWidth, c.penHeight),
              rectPixels(c.covered.x(), c.covered.y(), c.covered.width(), c.covered.height()));
}

// In the last case a 4 by 4 stamp at (-2, -2) covers -2 to 1 on each axis, of which only 0 and 1
// lie on the canvas, leaving a 2 by 2 corner.
INSTANTIATE_TEST_SUITE_P(
    Pens, ThickPen,
    ::testing::Values(PenCase{{5, 5, 5, 5}, 3, 2, QRect(5, 5, 3, 2)},       // a dot is one pen stamp
                      PenCase{{4, 4, 9, 4}, 3, 3, QRect(4, 4, 8, 3)},       // horizontal, both ends
                      PenCase{{9, 4, 4, 4}, 3, 3, QRect(4, 4, 8, 3)},       // reversed
                      PenCase{{6, 2, 6, 10}, 4, 1, QRect(6, 2, 4, 9)},      // vertical
                      PenCase{{-2, -2, -2, -2}, 4, 4, QRect(0, 0, 2, 2)})); // clipped at the corner

TEST(ThickPen, DiagonalLineIsTheUnionOfStamps) {
    // The expected set is the union of seven 3 by 3 stamps whose top-left corners step diagonally
    // from (10, 10) to (16, 16).
    Pixels expected;
    for (int i = 0; i <= 6; ++i)
        for (const auto& p : rectPixels(10 + i, 10 + i, 3, 3))
            expected.insert(p);
    EXPECT_EQ(drawLine({10, 10, 16, 16}, 3, 3), expected);
}

struct FrameCase {
    QRect rect;
    int pen;
};

class Frame : public ::testing::TestWithParam<FrameCase> {};

// A frame is a band pen pixels thick inside the rectangle: the rectangle minus an inner rectangle
// inset by pen on each side, e.g. QRect(1, 1, 12, 9) with pen 2 leaves the hole (3, 3, 8, 5). When
// the width or height is not more than twice the pen there is no hole and the whole rectangle is
// drawn.
TEST_P(Frame, LiesInsideItsRectangle) {
    const FrameCase c = GetParam();
    auto picture = canvas(40, 30, c.pen);
    picture->graphics().drawRect(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height());
    const Pixels outer = rectPixels(c.rect.x(), c.rect.y(), c.rect.width(), c.rect.height());
    Pixels expected = outer;
    if (c.rect.width() > 2 * c.pen && c.rect.height() > 2 * c.pen) {
        for (const auto& p : rectPixels(c.rect.x() + c.pen, c.rect.y() + c.pen, c.rect.width() - 2 * c.pen,
                                        c.rect.height() - 2 * c.pen))
            expected.erase(p);
    }
    EXPECT_EQ(drawnPixels(*picture), expected);
}

// QRect(3, 1, 2, 9) with pen 1 and QRect(8, 8, 11, 6) with pen 4 are too narrow or too low for a
// hole, so they come out filled.
INSTANTIATE_TEST_SUITE_P(Pens, Frame,
                         ::testing::Values(FrameCase{QRect(2, 2, 5, 4), 1}, FrameCase{QRect(3, 1, 1, 1), 1},
                                           FrameCase{QRect(3, 1, 2, 9), 1}, FrameCase{QRect(1, 1, 12, 9), 2},
                                           FrameCase{QRect(5, 5, 20, 15), 3},
                                           // a pen too wide for any hole: the rectangle is filled
                                           FrameCase{QRect(8, 8, 11, 6), 4},
                                           FrameCase{QRect(2, 2, 3, 3), 12}));

// Each case has a width, height or pen that is zero or negative; nothing may be drawn and
// onChanged must never be called.
TEST(Shapes, ZeroOrNegativeSizesAndPensDrawNothing) {
    struct Case {
        int width, height, pen;
    };
    for (const Case c :
         {Case{0, 5, 1}, Case{5, 0, 1}, Case{-4, 5, 1}, Case{5, -4, 1}, Case{-3, -3, 2}, Case{5, 5, 0}}) {
        auto picture = canvas(20, 20, c.pen);
        auto& g = picture->graphics();
        int notified = 0;
        g.onChanged = [&](const QRect&) { ++notified; };
        g.drawRect(8, 8, c.width, c.height);
        g.drawOval(8, 8, c.width, c.height);
        // A zero pen would not stop a 5 by 5 fill, so that case draws a line instead, which does
        // use the pen.
        if (c.pen > 0) { // filled shapes do not use the pen
            g.fillRect(8, 8, c.width, c.height);
            g.fillOval(8, 8, c.width, c.height);
        } else {
            g.drawLine(2, 2, 9, 9);
        }
        EXPECT_TRUE(drawnPixels(*picture).empty()) << c.width << "x" << c.height << " pen " << c.pen;
        EXPECT_EQ(notified, 0);
    }
}

namespace {

Pixels fillOvalPixels(int x, int y, int width, int height) {
    auto picture = canvas(40, 40);
    picture->graphics().fillOval(x, y, width, height);
    return drawnPixels(*picture);
}

Pixels drawOvalPixels(int x, int y, int width, int height, int pen) {
    auto picture = canvas(40, 40, pen);
    picture->graphics().drawOval(x, y, width, height);
    return drawnPixels(*picture);
}

// Returns true when the mirror of every pixel across the rectangle's vertical middle and across
// its horizontal middle is drawn too; left + right - x mirrors a column, e.g. for left 3 and right
// 7, column 4 maps to 6.
bool symmetric(const Pixels& pixels, const QRect& rect) {
    for (const auto& [x, y] : pixels) {
        const int mx = rect.left() + rect.right() - x, my = rect.top() + rect.bottom() - y;
        if (!pixels.count({mx, y}) || !pixels.count({x, my}))
            return false;
    }
    return true;
}

} // namespace

class Oval : public ::testing::TestWithParam<QSize> {};

TEST_P(Oval, FilledIsSymmetricConvexAndTouchesEverySide) {
    const QSize size = GetParam();
    const QRect rect(3, 4, size.width(), size.height());
    const Pixels pixels = fillOvalPixels(rect.x(), rect.y(), rect.width(), rect.height());
    // The filled oval must reach all four edges of its rectangle and go no further.
    EXPECT_EQ(boundsOf(pixels), rect);
    EXPECT_TRUE(symmetric(pixels, rect));
    // Each row one run, no row wider than the one nearer the middle.
    const double cx = rect.x() + rect.width() / 2.0, cy = rect.y() + rect.height() / 2.0;
    const double a = rect.width() / 2.0, b = rect.height() / 2.0;
    int previousWidth = 0;
    // Only the upper rows are walked, down to the last row whose centre is not below cy; symmetry
    // covers the rest. For height 3 at y 4, cy is 5.5 and rows 4 and 5 are checked; the 1e-9 keeps
    // a row centred exactly on cy from being lost to rounding.
    for (int y = rect.top(); y <= int(std::floor(cy - 0.5 + 1e-9)); ++y) {
        int count = 0, left = INT_MAX, right = INT_MIN;
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const bool on = pixels.count({x, y});
            const double ex = (x + 0.5 - cx) / a, ey = (y + 0.5 - cy) / b;
            // Every pixel whose centre lies inside the ellipse must be drawn; pixels just outside
            // may be drawn too.
            if (ex * ex + ey * ey <= 1.0) {
                EXPECT_TRUE(on) << "centre inside the ellipse at " << x << "," << y;
            }
            if (on) {
                ++count;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // A single run means the count equals the span from leftmost to rightmost pixel.
        EXPECT_EQ(count, right - left + 1) << "row " << y;
        // Rows never get narrower towards the middle, so each row's run is at least as wide as the
        // one above.
        EXPECT_GE(count, previousWidth) << "row " << y;
        previousWidth = count;
    }
}

// For pens 1 to 4 the outline fills its rectangle's bounds exactly and stays symmetric; the thin
// pen is also checked against the filled oval.
TEST_P(Oval, OutlineStaysInsideItsRectangleForEveryPen) {
    const QSize size = GetParam();
    const QRect rect(3, 4, size.width(), size.height());
    const Pixels filled = fillOvalPixels(rect.x(), rect.y(), rect.width(), rect.height());
    for (int pen = 1; pen <= 4; ++pen) {
        const Pixels outline = drawOvalPixels(rect.x(), rect.y(), rect.width(), rect.height(), pen);
        EXPECT_EQ(boundsOf(outline), rect) << "pen " << pen;
        EXPECT_TRUE(symmetric(outline, rect)) << "pen " << pen;
        if (pen == 1) {
            // A thin outline: part of the filled oval, each pixel on its border, 8-connected.
            for (const auto& [x, y] : outline) {
                EXPECT_TRUE(filled.count({x, y}));
                // A border pixel has at least one of its four neighbours outside the filled oval.
                const bool border = !filled.count({x - 1, y}) || !filled.count({x + 1, y}) ||
                                    !filled.count({x, y - 1}) || !filled.count({x, y + 1});
                EXPECT_TRUE(border) << x << "," << y;
            }
            // A breadth-first flood over the eight neighbours from an arbitrary outline pixel; it
            // reaches every outline pixel only if the outline is connected.
            Pixels reached{*outline.begin()}, frontier = reached;
            while (!frontier.empty()) {
                Pixels next;
                for (const auto& [x, y] : frontier)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (outline.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
                                next.insert({x + dx, y + dy});
                frontier = next;
            }
            EXPECT_EQ(reached.size(), outline.size()) << "outline not connected";
        }
    }
}

// The sizes cover one pixel wide and one high, even and odd, square and long shapes.
INSTANTIATE_TEST_SUITE_P(Sizes, Oval,
                         ::testing::Values(QSize(1, 1), QSize(2, 2), QSize(3, 3), QSize(5, 3), QSize(11, 6),
                                           QSize(20, 7), QSize(1, 9), QSize(9, 1), QSize(17, 17),
                                           QSize(30, 31), QSize(2, 25)));

// The oval's centre is at (17, 12); with a 3-pixel pen the centre stays empty while columns 2 and
// 31 of row 12, the extreme left and right, are drawn.
TEST(Oval, LargeOutlineLeavesItsMiddleEmpty) {
    const Pixels outline = drawOvalPixels(2, 2, 30, 20, 3);
    EXPECT_FALSE(outline.count({17, 12}));
    EXPECT_TRUE(outline.count({2, 12}));  // left side, middle row
    EXPECT_TRUE(outline.count({31, 12})); // right side
}

TEST(Oval, RowSpansOfAHugeOvalAreExactAndFast) {
    // Coordinates near the 32-bit limits neither overflow nor take time proportional to the size.
    qint64 left = 0, right = 0;
    using platform::raster::ovalRowSpan;
    // ovalRowSpan takes the rectangle and a row and returns the inclusive left and right of that
    // row's run as 64-bit values; this rectangle's middle row is -2000000000 + 1000000000, and its
    // run spans all 2000000001 columns, ending at 0.
    ASSERT_TRUE(ovalRowSpan(-2000000000, -2000000000, 2000000001, 2000000001, -1000000000, left, right));
    EXPECT_EQ(left, -2000000000); // the middle row spans the full width
    EXPECT_EQ(right, 0);
    ASSERT_TRUE(ovalRowSpan(-2000000000, -2000000000, 2000000001, 2000000001, 0, left, right));
    // Row 0 lies well below the middle; a run centred on the rectangle has left + right equal to 2
    // × left edge + width - 1.
    EXPECT_EQ(left + right, 2 * qint64(-2000000000) + 2000000001 - 1); // centred
    EXPECT_GT(right - left, 1000);
    auto picture = canvas(50, 50, 3);
    // These shapes are far larger than the canvas and must neither overflow nor take long; the
    // corner-to-corner line is the one expected to cross the canvas centre.
    picture->graphics().drawOval(-2000000000, -1000000000, 2147483647, 2000000000);
    picture->graphics().fillOval(-2147483647, -2147483647, 2147483647, 2147483647);
    picture->graphics().drawLine(-2147483647, -2147483647, 2147483647, 2147483647);
    EXPECT_TRUE(drawnPixels(*picture).count({25, 25})); // the diagonal passes through
}

struct ClipCase {
    const char* name;
    // dx and dy shift the whole shape, so it can be drawn at two offsets.
    void (*draw)(platform::Graphics&, int dx, int dy);
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

// A shape hanging over the edges draws exactly what the same shape shows on a larger picture.
TEST_P(Clipping, MatchesTheUnclippedShape) {
    const ClipCase c = GetParam();
    auto small = canvas(20, 16, 3);
    auto large = canvas(60, 56, 3);
    c.draw(small->graphics(), 0, 0);
    c.draw(large->graphics(), 20, 20);
    Pixels expected;
    for (const auto& [x, y] : drawnPixels(*large))
        if (x >= 20 && x < 40 && y >= 20 && y < 36)
            expected.insert({x - 20, y - 20});
    // Guards against a case whose shape never touches the small canvas, which would pass
    // trivially.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(drawnPixels(*small), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Clipping,
    ::testing::Values(
        ClipCase{"line", [](platform::Graphics& g, int dx,
                            int dy) { g.drawLine(-15 + dx, -4 + dy, 30 + dx, 21 + dy); }},
        ClipCase{"steepLine", [](platform::Graphics& g, int dx,
                                 int dy) { g.drawLine(5 + dx, -19 + dy, 12 + dx, 30 + dy); }},
        ClipCase{"frame", [](platform::Graphics& g, int dx, int dy) { g.drawRect(-5 + dx, 3 + dy, 30, 20); }},
        ClipCase{"oval", [](platform::Graphics& g, int dx, int dy) { g.drawOval(-8 + dx, -6 + dy, 31, 25); }},
        ClipCase{"filledOval",
                 [](platform::Graphics& g, int dx, int dy) { g.fillOval(4 + dx, -9 + dy, 27, 40); }}),
    [](const auto& info) { return std::string(info.param.name); });

// onChanged gets the latest changed rectangle, clipped to the picture: the oval at (25, 15)
// reports only its 5 by 5 part on the 30 by 20 canvas, and an oversized clearRect reports the
// whole picture and erases everything.
TEST(Drawing, ReportsTheChangedRectangle) {
    auto picture = canvas(30, 20, 2);
    auto& g = picture->graphics();
    QRect reported;
    g.onChanged = [&](const QRect& r) { reported = r; };
    g.drawLine(-3, 4, 10, 9);
    EXPECT_EQ(reported, boundsOf(drawnPixels(*picture)));
    g.fillOval(25, 15, 10, 10);
    EXPECT_EQ(reported, QRect(25, 15, 5, 5));
    g.clearRect(0, 0, 100, 100);
    EXPECT_EQ(reported, QRect(0, 0, 30, 20));
    EXPECT_TRUE(drawnPixels(*picture).empty());
}

// A mask stores one grey byte per pixel, and a colour is stored as its grey level; a picture of
// depth 1 stores only 0 or 255, with the cut between levels 127 and 128.
TEST(Drawing, MasksTakeTheGreyLevelAndDepthOneTakesBlackOrWhite) {
    auto picture = Picture::create(4, 2);
    auto mask = picture->mask(true);
    ASSERT_NE(mask, nullptr);
    auto& g = mask->graphics();
    g.foreColor = RGB(100, 100, 100);
    g.fillRect(0, 0, 2, 2);
    g.foreColor = RGB(255, 0, 0); // a colour on a mask: its grey level
    g.fillRect(2, 0, 1, 1);
    EXPECT_EQ(mask->image().constScanLine(0)[0], 100);
    EXPECT_EQ(mask->image().constScanLine(0)[2], platform::pixels::greyLevel(255, 0, 0));
    EXPECT_EQ(mask->image().constScanLine(0)[3], 255); // a new mask is white: transparent

    auto bilevel = Picture::create(3, 1, 1);
    auto& b = bilevel->graphics();
    const std::pair<int, int> levels[] = {{100, 0}, {127, 0}, {128, 255}};
    for (int x = 0; x < 3; ++x) {
        b.foreColor = RGB(levels[x].first, levels[x].first, levels[x].first);
        b.fillRect(x, 0, 1, 1);
        EXPECT_EQ(bilevel->image().constScanLine(0)[x], levels[x].second);
    }
}

// With the old renderer off, at least one drawn pixel must have a level strictly between 0 and
// 255, and every drawn pixel must lie in a box about two pixels around the line (2, 3) to (30, 17)
// or the oval at (20, 22) sized 15 by 12.
TEST(Drawing, SmoothDrawingBlendsEdgesAndStaysNearItsShape) {
    auto picture = canvas(40, 40, 1);
    auto& g = picture->graphics();
    g.useOldRenderer = false;
    g.drawLine(2, 3, 30, 17);
    g.fillOval(20, 22, 15, 12);
    const QImage image = picture->toImage();
    bool partial = false;
    for (const auto& [x, y] : drawnPixels(*picture)) {
        const int level = qRed(image.pixel(x, y));
        partial = partial || (level > 0 && level < 255);
        EXPECT_TRUE(QRect(0, 0, 35, 22).contains(x, y) || QRect(18, 20, 19, 16).contains(x, y))
            << x << "," << y;
    }
    EXPECT_TRUE(partial);
}

// The longer string must measure wider, the reported change must cover all the ink, and no ink may
// fall more than 6 pixels below the given y of 25.
TEST(Drawing, TextIsDrawnAndMeasured) {
    auto picture = canvas(120, 40);
    auto& g = picture->graphics();
    g.textSize = 16;
    EXPECT_GT(g.stringWidth("Tessivar"), g.stringWidth("Tes"));
    QRect reported;
    g.onChanged = [&](const QRect& r) { reported = r; };
    g.drawString("Tessivar", 5, 25);
    const Pixels pixels = drawnPixels(*picture);
    ASSERT_FALSE(pixels.empty());
    EXPECT_TRUE(reported.contains(boundsOf(pixels)));
    EXPECT_LE(boundsOf(pixels).bottom(), 25 + 6);
}
