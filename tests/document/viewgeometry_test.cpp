/*
 * Checks the view geometry as plain functions of a ViewInput: where the full view is drawn and
 * from which picture rectangle, the bands and frame around a centred picture, the partial redraw
 * for a stroke, and scroll offsets and ranges. Each test builds its input with view() and compares
 * rectangles and numbers worked out by hand. No window is involved, so these cases fix the
 * arithmetic that the window tests see only through pixels.
 */
#include "document/viewgeometry.h"

#include <gtest/gtest.h>

#include <ostream>

// gtest picks up this overload for QRect, so failures print the rectangle's fields instead of raw
// bytes.
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace {

using namespace documentview;

// Canvas size, picture size, zoom and scroll offsets in picture pixels. The scroll offsets default
// to 0.
ViewInput view(int cw, int ch, int pw, int ph, double zoom, int sx = 0, int sy = 0) {
    return {.canvasWidth = cw,
            .canvasHeight = ch,
            .pictureWidth = pw,
            .pictureHeight = ph,
            .zoom = zoom,
            .scrolledX = sx,
            .scrolledY = sy};
}

struct FullCase {
    const char* what;
    ViewInput in;
    QRect destination;
    QRect source;
    int xs, ys;
};

class FullViewTest : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullViewTest, DrawsTheVisiblePartCentredWhereSmaller) {
    const FullCase& c = GetParam();
    const ViewDrawing d = fullView(c.in);
    EXPECT_EQ(d.destination, c.destination);
    EXPECT_EQ(d.source, c.source);
    EXPECT_EQ(d.canvasXStart, c.xs);
    EXPECT_EQ(d.canvasYStart, c.ys);
}

// Case D: 100 x 50 at zoom 2 is 200 x 100, centred at (646 - 200) / 2 = 223 and (426 - 100) / 2 =
// 163. Case B: 646 - 640 leaves 3 on the left, and the 480 height covers 426.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullViewTest,
    ::testing::Values(
        // Covers both ways, scrolled.
        FullCase{"A", view(646, 426, 4096, 4096, 1, 100, 200), {0, 0, 646, 426}, {100, 200, 646, 426}, 0, 0},
        // Narrower, covers vertically: the 640 x 480 picture in the layout's canvas.
        FullCase{"B", view(646, 426, 640, 480, 1, 0, 7), {3, 0, 640, 426}, {0, 7, 640, 426}, 3, 0},
        FullCase{"C", view(646, 426, 800, 200, 1, 5, 0), {0, 113, 646, 200}, {5, 0, 646, 200}, 0, 113},
        FullCase{"D", view(646, 426, 100, 50, 2), {223, 163, 200, 100}, {0, 0, 100, 50}, 223, 163},
        // At zoom 16 the view is snapped to whole zoomed pixels: 646 -> 640, 426 -> 416.
        FullCase{"snapped", view(646, 426, 4096, 4096, 16, 9, 3), {0, 0, 640, 416}, {9, 3, 40, 26}, 0, 0},
        // At zoom 0.25 the view is the whole canvas and each canvas pixel is 4 picture pixels.
        FullCase{
            "reduced", view(646, 426, 4096, 4096, 0.25, 12, 0), {0, 0, 646, 426}, {12, 0, 2584, 1704}, 0, 0},
        // Exactly as wide as the view: covers horizontally, no offset.
        FullCase{"exact", view(646, 426, 646, 100, 1), {0, 163, 646, 100}, {0, 0, 646, 100}, 0, 163}),
    [](const auto& info) { return std::string(info.param.what); });

// The right band starts at 3 + 640 = 643 and reaches 647. With no offset at the top, that band is
// empty. The frame lies one pixel outside the view on every side, hence -1 and the sizes + 2.
TEST(BandsTest, FrameAndBandsAroundTheLayoutsCentredPicture) {
    const ViewInput in = view(646, 426, 640, 480, 1);
    const Bands b = bandsAndFrame(3, 0, in);
    ASSERT_TRUE(b.shown);
    EXPECT_EQ(b.fills[0], QRect(0, 0, 3, 426));   // left
    EXPECT_EQ(b.fills[1], QRect(643, 0, 4, 426)); // right: one past the canvas edge
    EXPECT_TRUE(b.fills[2].isEmpty());            // top
    EXPECT_EQ(b.fills[3], QRect(0, 480, 646, 1)); // bottom, below the view
    EXPECT_EQ(b.frame, QRect(2, -1, 642, 482));
}

// The picture occupies 223..422 by 163..262. The bands end or begin at those edges, and the bottom
// band runs from 263 for 164 rows.
TEST(BandsTest, CentredBothWaysFramesThePictureOnePixelOutside) {
    const ViewInput in = view(646, 426, 100, 50, 2);
    const ViewDrawing d = fullView(in);
    const Bands b = bandsAndFrame(d.canvasXStart, d.canvasYStart, in);
    ASSERT_TRUE(b.shown);
    EXPECT_EQ(b.frame, QRect(222, 162, 202, 102));
    EXPECT_EQ(b.fills[0], QRect(0, 0, 223, 426));
    EXPECT_EQ(b.fills[1], QRect(423, 0, 224, 426));
    EXPECT_EQ(b.fills[2], QRect(0, 0, 646, 163));
    EXPECT_EQ(b.fills[3], QRect(0, 263, 646, 164));
}

TEST(BandsTest, NothingWhenThePictureCoversTheView) {
    EXPECT_FALSE(bandsAndFrame(0, 0, view(646, 426, 4096, 4096, 1)).shown);
}

// At thickness 1 the source begins one pixel before the point and spans 2. Its offset from the
// scroll, (109 - 100) * 8 = 72 and (119 - 100) * 8 = 152, gives the destination, 16 pixels per
// picture pixel.
TEST(StrokeViewTest, AClickAtZoom8RedrawsTwoByTwoPicturePixels) {
    const auto d = strokeView(view(646, 426, 4096, 4096, 8, 100, 100), 110, 120, 0, 0, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->source, QRect(109, 119, 2, 2));
    EXPECT_EQ(d->destination, QRect(72, 152, 16, 16));
}

// 80 * 8 = 640 is narrower than 646 and 40 * 8 = 320 is shorter than 426, so no partial rectangle
// is given and the whole view is redrawn.
TEST(StrokeViewTest, ACentredPictureRedrawsTheWholeView) {
    EXPECT_FALSE(strokeView(view(646, 426, 80, 4096, 8), 10, 10, 0, 0, 1));
    EXPECT_FALSE(strokeView(view(646, 426, 4096, 40, 8), 10, 10, 0, 0, 1));
}

TEST(StrokeViewTest, ReducedZoomsRedrawAtLeastOneCanvasPixelOnTheFullGrid) {
    struct Case {
        double zoom;
        int x, y, w, h, t;
        QRect destination, source;
    };
    // At 25 % each canvas pixel spans 4 picture pixels. Pixel 101 falls in canvas pixel 25, and a
    // stroke that straddles a boundary takes both neighbouring canvas pixels.
    const Case cases[] = {
        // A dot at 25 %: the two picture pixels lie inside canvas pixel 25 (picture 100..103).
        {0.25, 101, 101, 0, 0, 1, {25, 25, 1, 1}, {100, 100, 4, 4}},
        // A dot across a canvas pixel edge at 25 %.
        {0.25, 104, 100, 0, 0, 1, {25, 24, 2, 2}, {100, 96, 8, 8}},
        {0.5, 10, 10, 6, 0, 2, {4, 4, 5, 2}, {8, 8, 10, 4}},
    };
    for (const Case& c : cases) {
        const auto d = strokeView(view(646, 426, 4096, 4096, c.zoom), c.x, c.y, c.w, c.h, c.t);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->destination, c.destination) << c.zoom << " " << c.x;
        EXPECT_EQ(d->source, c.source) << c.zoom << " " << c.x;
        // Canvas pixel k of the full redraw shows picture pixel 4k + 2 (2k + 1 at 50 %): the partial
        // redraw samples the same grid, so both show the same pixels.
        EXPECT_EQ(d->source.x(), int(d->destination.x() / c.zoom));
        EXPECT_EQ(d->source.width(), int(d->destination.width() / c.zoom));
    }
}

// Zoom 16 with a 640-pixel view holds 40 columns, 100..139. The stroke at 100 is clipped to the
// view's first pixel, one at 140 lands on the last column at 624, and one far outside yields an
// empty rectangle rather than none.
TEST(StrokeViewTest, ClippedToTheViewAndEmptyOutOfView) {
    const ViewInput in = view(646, 426, 4096, 4096, 16, 100, 100);
    const auto edge = strokeView(in, 100, 100, 0, 0, 1); // the margin lies left of the view
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->destination, QRect(0, 0, 16, 16));
    EXPECT_EQ(edge->source, QRect(100, 100, 1, 1));
    const auto right = strokeView(in, 140, 101, 0, 0, 1); // the view holds columns 100..139
    ASSERT_TRUE(right);
    EXPECT_EQ(right->destination, QRect(624, 0, 16, 32));
    const auto away = strokeView(in, 10, 10, 0, 0, 1);
    ASSERT_TRUE(away);
    EXPECT_TRUE(away->destination.isEmpty());
}

// 7 / 4 rounds up to 2 and 8 / 4 is exactly 2. Any positive value below a zoomed pixel still
// scrolls one whole picture pixel.
TEST(ScrollTest, OffsetsRoundUpToWholePicturePixels) {
    struct Case {
        int value;
        double zoom;
        int offset;
    };
    const Case cases[] = {{5, 2, 3},  {5, 1, 5},   {5, 0.25, 20}, {5, 0.5, 10}, {0, 16, 0},
                          {1, 16, 1}, {16, 16, 1}, {17, 16, 2},   {7, 4, 2},    {8, 4, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(scrollOffset(c.value, c.zoom), c.offset) << c.value << " at " << c.zoom;
}

// The maximum is the zoomed picture minus the canvas, never below 0: 4096 * 0.25 - 646 = 378. The
// page step is the canvas less one zoomed pixel, and at least 1: 646 - 16 = 630.
TEST(ScrollTest, RangesAndPageSteps) {
    struct Case {
        int canvas, picture;
        double zoom;
        int maximum, page;
    };
    const Case cases[] = {
        {426, 480, 1, 54, 425},      {646, 640, 1, 0, 645},     {646, 4096, 16, 64890, 630},
        {646, 4096, 0.25, 378, 645}, {646, 2000, 0.25, 0, 645}, {426, 300, 2, 174, 424},
    };
    for (const Case& c : cases) {
        const ScrollRange r = scrollRange(c.canvas, c.picture, c.zoom);
        EXPECT_EQ(r.maximum, c.maximum) << c.picture << " at " << c.zoom;
        EXPECT_EQ(r.pageStep, c.page) << c.picture << " at " << c.zoom;
    }
}

} // namespace
