/*
 * Drives the paint bucket on windows from the painting fixture. The picture is drawn as text art,
 * the seed is given through the click and cursor position fields, spillPaint is called, and the
 * picture is read back as text. The table checks filling within a selection, around a spiral, and
 * that fills never cross diagonal gaps. Separate tests check that an overhanging selection never
 * lets the fill leave the picture, and that a press and release fill once and add one undo state.
 */
#include "painting_fixture.h"

#include <string>
#include <vector>

namespace paintingtest {
namespace {

using namespace tools;

using Bucket = PaintingTest;

// Any colour other than these two reads back as '.'.
constexpr Color kWall = RGB(0, 0, 0);
constexpr Color kPaint = RGB(255, 0, 0);

// '#' is wall, anything else white; '*' marks the pixels the fill must reach.
void paintArt(PaintingWindow& w, const std::vector<std::string>& art) {
    for (int y = 0; y < int(art.size()); ++y)
        for (int x = 0; x < int(art[y].size()); ++x)
            if (art[y][x] == '#')
                w.p->rgbSurface().setPixel(x, y, kWall);
}

// Rebuilds the art from the surface, writing '*' only where the paint colour landed.
std::vector<std::string> result(PaintingWindow& w, int width, int height) {
    std::vector<std::string> out;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const Color c = w.p->rgbSurface().pixel(x, y);
            row += c == kWall ? '#' : c == kPaint ? '*' : '.';
        }
        out.push_back(row);
    }
    return out;
}

struct FillCase {
    const char* what;
    // paintArt draws only the '#' characters, so the '*' pixels start white and must be reached by
    // the fill.
    std::vector<std::string> art; // also the expected result
    QPoint seed;
    // Each case's selection is applied below only when it is not empty.
    QRect selection; // empty: none
};

TEST_F(Bucket, FillsTheConnectedAreaWithinTheSelection) {
    // In the first case, the selection covers rows 0 to 3, so row 4 stays white. In the last case,
    // the white area beyond the wall joins the seed's area only through row 2, which lies outside
    // the selection, so the selected pixels right of the wall stay white.
    const FillCase cases[] = {
        {"U shape pressed at the top of one arm",
         {"*#....#*", "*#....#*", "*######*", "********", "........"},
         {0, 0},
         {0, 0, 8, 4}},
        {"U shape without a selection",
         {"*#....#*", "*#....#*", "*######*", "********", "********"},
         {0, 0},
         {}},
        {"spiral",
         {"*********", "########*", "*******#*", "*#####*#*", "*#***#*#*", "*#*###*#*", "*#*****#*",
          "*#######*", "*********"},
         {4, 4},
         {}},
        {"regions touching at a corner", {"***#....", "***#....", "###.....", "........"}, {1, 1}, {}},
        {"region re-entering the selection unconnected inside",
         {"**#.....", "**#.....", "..#.....", "........"},
         {0, 0},
         {0, 0, 4, 2}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int width = int(c.art[0].size()), height = int(c.art.size());
        // Each case gets a window sized to its art and closes it at the end, so no case sees
        // another's picture.
        PaintingWindow& w = *window(width, height);
        choose(w, kPaintBucketTool);
        w.setCurrentForegroundColorTo(kPaint);
        paintArt(w, c.art);
        if (!c.selection.isEmpty()) {
            w.selectionExists = true;
            w.selectionLeft = c.selection.x(), w.selectionTop = c.selection.y();
            w.selectionWidth = c.selection.width(), w.selectionHeight = c.selection.height();
            // The selection's right and bottom edges lie one past its last pixel, while
            // QRect::right() is inclusive. For example, {0, 0, 8, 4} gives a right edge of 8 and a
            // bottom edge of 4.
            w.selectionRight = c.selection.right() + 1, w.selectionBottom = c.selection.bottom() + 1;
        }
        // The seed goes into both the click and cursor fields, and no mouse event is sent.
        w.lastClickPositionXAdjustedForScrolling = w.cursorPositionAdjustedForScrollingX = c.seed.x();
        w.lastClickPositionYAdjustedForScrolling = w.cursorPositionAdjustedForScrollingY = c.seed.y();
        w.spillPaint();
        EXPECT_EQ(result(w, width, height), c.art);
        // A fill counts as an unsaved change, and the busy cursor shown during the fill must be
        // gone afterwards.
        EXPECT_TRUE(w.changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_TRUE(w.mouseCursor().isNil()) << "the busy cursor is gone";
        w.close();
    }
}

// The wall column at x = 10 and the wall row at y = 10 from x = 10 rightward split the right half
// into two areas. The selection spans x = 5 to 34, which hangs past the picture's right edge at
// 20, so the two areas meet only beyond the picture.
TEST_F(Bucket, NeverReachesOutsideThePicture) {
    PaintingWindow& w = *window(20, 20);
    choose(w, kPaintBucketTool);
    w.setCurrentForegroundColorTo(kPaint);
    // Two white areas joined only through the part of the selection that hangs past the right edge.
    for (int y = 0; y < 20; ++y)
        mark(w, 10, y, kWall);
    for (int x = 10; x < 20; ++x)
        mark(w, x, 10, kWall);
    w.selectionExists = true;
    w.selectionLeft = 5, w.selectionTop = 5, w.selectionWidth = 30, w.selectionHeight = 10;
    w.selectionRight = 35, w.selectionBottom = 15;
    w.lastClickPositionXAdjustedForScrolling = w.cursorPositionAdjustedForScrollingX = 15;
    w.lastClickPositionYAdjustedForScrolling = w.cursorPositionAdjustedForScrollingY = 8;
    w.spillPaint();
    EXPECT_EQ(pixel(*w.p, 15, 8), kPaint);
    EXPECT_EQ(pixel(*w.p, 15, 12), RGB(255, 255, 255)) << "below the wall, joined only outside the picture";
    EXPECT_EQ(pixel(*w.p, 15, 4), RGB(255, 255, 255)) << "above the selection";

    // Seeds beside the picture, or on the selection's outer edge line, change nothing.
    for (QPoint seed : {QPoint(-3, 5), QPoint(25, 8), QPoint(35, 8)}) {
        w.lastClickPositionXAdjustedForScrolling = w.cursorPositionAdjustedForScrollingX = seed.x();
        w.lastClickPositionYAdjustedForScrolling = w.cursorPositionAdjustedForScrollingY = seed.y();
        // Takes a deep copy before the fill, so that the comparison is made against the pixels as
        // they were.
        const QImage before = w.p->image().copy();
        w.spillPaint();
        EXPECT_TRUE(w.p->image() == before) << seed.x();
    }
}

// The press at (5, 5) floods the whole white 40 x 40 picture, so the far corner at (39, 39) is
// reached.
TEST_F(Bucket, PressFillsAndReleaseRecordsOneState) {
    PaintingWindow& w = *window(40, 40);
    choose(w, kPaintBucketTool);
    w.setCurrentForegroundColorTo(kPaint);
    const int states = w.currentUndoState;
    gesture(w, {5, 5}, {});
    EXPECT_EQ(pixel(*w.p, 39, 39), kPaint);
    EXPECT_EQ(w.currentUndoState, states + 1);
    // A single undo brings back the white picture, which shows that the fill was recorded as one
    // state.
    w._EditUndo_Action();
    EXPECT_EQ(pixel(*w.p, 39, 39), RGB(255, 255, 255));
}

} // namespace
} // namespace paintingtest
