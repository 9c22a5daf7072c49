/*
 * Tests the marquee and move-float tools and the selection state of PaintingWindow. The fixture's
 * press, drag and release drive the canvas, and the tests read the window's selection fields
 * directly. select sets a selection without the mouse, and edges reads it back as left, top,
 * right, bottom, width, height. The checks cover undo states recorded per gesture, the hole a
 * float leaves, clamping into the picture, the pointer-inside test, and the marching-ants timer on
 * the canvas.
 */
#include "painting_fixture.h"

#include "platform/timer.h"

namespace paintingtest {
namespace {

using namespace tools;

using Selection = PaintingTest;

// Sets all six edges consistently, with right = left + width, before updateSelectionPicture reads
// them. A zero width leaves no selectionPicture, as the last check of
// SelectAllDeselectAndThePointerTest shows.
void select(PaintingWindow& w, int left, int top, int width, int height) {
    w.selectionExists = true;
    w.selectionLeft = left, w.selectionTop = top, w.selectionWidth = width, w.selectionHeight = height;
    w.selectionRight = left + width, w.selectionBottom = top + height;
    w.updateSelectionPicture();
}

QList<int> edges(const PaintingWindow& w) {
    return {w.selectionLeft,   w.selectionTop,   w.selectionRight,
            w.selectionBottom, w.selectionWidth, w.selectionHeight};
}

TEST_F(Selection, MarqueeDragsOutMovesAndClicksAway) {
    PaintingWindow& w = *window(100, 100);
    choose(w, kMarqueeTool);
    const int states = w.currentUndoState;
    // Dragging from (10,10) to (4,20) orders the corners, and right and bottom land one past the
    // larger coordinate. That gives 4, 10, 11, 21 with width 7 and height 11. It records a state
    // without marking the file changed.
    gesture(w, {10, 10}, {{4, 20}});
    EXPECT_TRUE(w.selectionExists);
    EXPECT_EQ(edges(w), QList<int>({4, 10, 11, 21, 7, 11}));
    EXPECT_EQ(w.currentUndoState, states + 1);
    EXPECT_FALSE(w.changesHaveBeenMadeSinceFileWasLastSaved);

    select(w, 2, 2, 8, 10);
    // The press falls inside the selection, so the drag moves it by (+3,-2). Its corner goes from
    // (2,2) to (5,0), and the size stays 8 by 10.
    gesture(w, {5, 5}, {{8, 3}});
    EXPECT_EQ(edges(w), QList<int>({5, 0, 13, 10, 8, 10}));
    EXPECT_TRUE(w.selectionExists);

    gesture(w, {50, 50}, {}); // a click outside
    EXPECT_FALSE(w.selectionExists);
    // With no selection, the rectangle goes back to the whole 100×100 picture.
    EXPECT_EQ(edges(w), QList<int>({0, 0, 100, 100, 100, 100}));
}

// A marquee click removes the selection wherever it falls. Inside the selection (its right and
// bottom edge lines included) the click is a move that went nowhere: its state, with the selection
// where it was, is recorded first, so Undo brings the selection back. Outside nothing is recorded.
TEST_F(Selection, MarqueeClickInsideRecordsTheUnmovedSelectionThenRemovesIt) {
    // recorded is the number of undo states the click adds. The selection spans 10..30 by 10..25,
    // so (30,25) on its right and bottom lines counts as inside, while (31,20) is outside.
    const struct {
        QPoint click;
        int recorded;
    } cases[] = {{{20, 20}, 1}, {{10, 10}, 1}, {{30, 25}, 1}, {{31, 20}, 0}, {{50, 50}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.click.x() << "," << c.click.y());
        PaintingWindow& w = *window(100, 100);
        choose(w, kMarqueeTool);
        gesture(w, {10, 10}, {{29, 24}});
        ASSERT_EQ(edges(w), QList<int>({10, 10, 30, 25, 20, 15}));
        const int states = w.currentUndoState;

        gesture(w, c.click, {});

        EXPECT_FALSE(w.selectionExists);
        EXPECT_EQ(w.currentUndoState, states + c.recorded);
        w._EditUndo_Action();
        EXPECT_EQ(w.selectionExists, c.recorded == 1);
        if (c.recorded == 1) {
            EXPECT_EQ(edges(w), QList<int>({10, 10, 30, 25, 20, 15}));
        }
        // Each case opens its own window and closes it before the next.
        w.close();
    }
}

TEST_F(Selection, MarqueeCutToThePictureOrGone) {
    PaintingWindow& w = *window(100, 100);
    choose(w, kMarqueeTool);
    // The drag to (150,130) is cut at the picture's edges, at 100.
    gesture(w, {50, 50}, {{150, 130}});
    EXPECT_EQ(edges(w), QList<int>({50, 50, 100, 100, 50, 50}));
    // Dragged wholly beside the picture: no selection, the rectangle the whole picture.
    gesture(w, {-20, 10}, {{-30, 40}});
    EXPECT_FALSE(w.selectionExists);
    EXPECT_EQ(edges(w), QList<int>({0, 0, 100, 100, 100, 100}));
}

TEST_F(Selection, MoveFloatLiftsThePixelsAndLeavesTheBackgroundColour) {
    PaintingWindow& w = *window(100, 100);
    w.p->graphics().foreColor = RGB(0, 0, 255);
    w.p->graphics().fillRect(10, 10, 10, 10);
    w.setCurrentBackgroundColorTo(RGB(255, 255, 0));
    choose(w, kMarqueeTool);
    gesture(w, {10, 10}, {{19, 19}});
    choose(w, kMoveFloatTool);
    const int states = w.currentUndoState;
    // The move by (+30,+20) takes the 10×10 selection from (10,10) to (40,30). The pixels it
    // leaves get the yellow background colour.
    gesture(w, {15, 15}, {{45, 35}});
    EXPECT_EQ(edges(w), QList<int>({40, 30, 50, 40, 10, 10}));
    EXPECT_EQ(pixel(*w.p, 15, 15), RGB(255, 255, 0)) << "the hole";
    EXPECT_EQ(pixel(*w.p, 45, 35), RGB(255, 255, 255)) << "the float is not in the picture yet";
    EXPECT_EQ(pixel(*w.Canvas1->backing(), w.canvasXStart + 45, w.canvasYStart + 35), RGB(0, 0, 255))
        << "but shows on the canvas";
    EXPECT_EQ(w.currentUndoState, states + 1);

    // Choosing the tool again while Option has the eyedropper in effect keeps the float.
    const PicturePtr floating = w.selectionPicture;
    // The current tool is set directly to the temporary eyedropper. Choosing move float again must
    // then leave the same float picture in place.
    w.currentTool = kTemporaryEyedropperTool;
    choose(w, kMoveFloatTool);
    EXPECT_EQ(w.selectionPicture, floating);
    EXPECT_EQ(pixel(*w.selectionPicture, 0, 0), RGB(0, 0, 255));

    // A second press does not dig another hole; a drag that ends where it began records nothing.
    const int before = w.currentUndoState;
    // The drag goes out to (60,60) and back, so the net move is zero.
    gesture(w, {45, 35}, {{60, 60}, {45, 35}});
    EXPECT_EQ(pixel(*w.p, 45, 35), RGB(255, 255, 255));
    EXPECT_EQ(w.currentUndoState, before);

    choose(w, kPencilTool); // drops the float into the picture
    EXPECT_EQ(pixel(*w.p, 45, 35), RGB(0, 0, 255));
    EXPECT_FALSE(w.selectionPicture);
}

TEST_F(Selection, MoveFloatWithoutASelectionFloatsTheWholePictureUnseen) {
    PaintingWindow& w = *window(100, 100);
    choose(w, kMoveFloatTool);
    // A press with no selection selects the whole picture and hides the ants. Choosing the marquee
    // afterwards clears both.
    press(w, 10, 10);
    EXPECT_TRUE(w.selectionExists);
    EXPECT_TRUE(w.marchingAntsShouldBeHidden);
    EXPECT_EQ(edges(w), QList<int>({0, 0, 100, 100, 100, 100}));
    release(w);
    choose(w, kMarqueeTool);
    EXPECT_FALSE(w.selectionExists);
    EXPECT_FALSE(w.marchingAntsShouldBeHidden);
}

TEST_F(Selection, ChoosingMoveFloatClampsTheRectangleIntoThePicture) {
    PaintingWindow& w = *window(100, 100);
    // Left -5 with width 20 is clamped to left 0 and width 15. Right stays 15, and the copied
    // picture is 15 wide.
    select(w, -5, 10, 20, 5);
    choose(w, kMoveFloatTool);
    EXPECT_EQ(edges(w), QList<int>({0, 10, 15, 15, 15, 5}));
    ASSERT_TRUE(w.selectionPicture);
    EXPECT_EQ(w.selectionPicture->width(), 15);
}

TEST_F(Selection, SelectAllDeselectAndThePointerTest) {
    PaintingWindow& w = *window(64, 48);
    w.performSelectAllAction(true);
    EXPECT_EQ(edges(w), QList<int>({0, 0, 64, 48, 64, 48}));
    ASSERT_TRUE(w.selectionPicture);
    EXPECT_EQ(w.selectionPicture->width(), 64);

    select(w, 10, 10, 5, 5);
    // The selection spans 10..15. The right edge line at 15 counts as inside, but column 16 and
    // row 9 above the top do not.
    for (auto [x, y, inside] : {std::tuple{15, 15, true}, {10, 10, true}, {16, 12, false}, {12, 9, false}}) {
        w.cursorPositionAdjustedForScrollingX = x;
        w.cursorPositionAdjustedForScrollingY = y;
        EXPECT_EQ(w.isCursorInsideSelectedArea(), inside) << x << "," << y;
    }
    w.performDeselectAction();
    EXPECT_FALSE(w.selectionExists);
    EXPECT_FALSE(w.selectionPicture);

    // Nothing to copy from an empty rectangle.
    select(w, 10, 10, 0, 5);
    EXPECT_FALSE(w.selectionPicture);
}

TEST_F(Selection, ChoosingAToolAfterAMarqueeMoveRecordsItOnce) {
    PaintingWindow& w = *window(100, 100);
    choose(w, kMarqueeTool);
    // With a marquee move under way, choosing a tool records it once and clears the flag. The
    // later pencil choice then adds nothing.
    w.marqueeIsBeingMoved = true;
    const int states = w.currentUndoState;
    choose(w, kMarqueeTool);
    EXPECT_EQ(w.currentUndoState, states + 1);
    EXPECT_FALSE(w.marqueeIsBeingMoved);
    choose(w, kPencilTool);
    EXPECT_EQ(w.currentUndoState, states + 1);
}

TEST_F(Selection, MarchingAntsFollowTheOutlineAndStepTheirFrames) {
    PaintingWindow& w = *window(200, 200);
    EXPECT_EQ(w.currentMarchingAntsAnimationFrame, 0);
    select(w, 10, 20, 30, 40);
    // The first step needs enough ticks since the start. The 10 added here move the frame from 0
    // to 1.
    ticks += 10;
    w.MarqueeTimer_Action();
    EXPECT_EQ(w.currentMarchingAntsAnimationFrame, 1);
    const QSet<std::pair<int, int>> ants = marked(pictureOnCanvas(w));
    EXPECT_FALSE(ants.isEmpty());
    // 10 and 39, 20 and 59 are the first and last columns and rows of the 30×40 selection at
    // (10,20). The marquee's screen edges, less the canvas origin, match them.
    for (auto [x, y] : ants)
        EXPECT_TRUE(x == 10 || x == 39 || y == 20 || y == 59) << x << "," << y;
    EXPECT_EQ(QList<int>({w.MarqueeScreenLeft - w.canvasXStart, w.MarqueeScreenTop - w.canvasYStart,
                          w.MarqueeScreenRight - w.canvasXStart, w.MarqueeScreenBottom - w.canvasYStart}),
              QList<int>({10, 20, 39, 59}));

    // No ticks have passed since the last step, so the frame stays at 1.
    w.MarqueeTimer_Action(); // too soon: nothing
    EXPECT_EQ(w.currentMarchingAntsAnimationFrame, 1);
    for (int frame = 2; frame <= 9; ++frame) {
        ticks += 5;
        w.MarqueeTimer_Action();
    }
    EXPECT_EQ(w.currentMarchingAntsAnimationFrame, 1);
}

TEST_F(Selection, AntsOfATinySelectionAtQuarterZoomDrawNothing) {
    PaintingWindow& w = *window(400, 400);
    // At zoom 0.25 the 2×2 selection spans half a screen pixel. The ants are not drawn, which
    // MarqueeScreenWidth -1 shows, and the canvas stays as it was.
    w.setCurrentZoomTo(0.25);
    select(w, 20, 20, 2, 2);
    ticks += 10;
    w.updateCanvas();
    const QImage before = w.Canvas1->backing()->image().copy();
    w.updateMarqueeOnCanvas();
    EXPECT_EQ(w.MarqueeScreenWidth, -1);
    EXPECT_TRUE(w.Canvas1->backing()->image() == before);
}

TEST_F(Selection, AntsWithoutTheirPicturesFailQuietly) {
    PaintingWindow& w = *window(100, 100);
    select(w, 10, 10, 20, 20);
    const auto strips = TessivarImages::marchingAntsPicturesHorizontal;
    // The strips are restored right after the tick, since they are static and loaded once for all
    // tests.
    TessivarImages::marchingAntsPicturesHorizontal = {};
    ticks += 10;
    w.MarqueeTimer_Action();
    TessivarImages::marchingAntsPicturesHorizontal = strips;
    EXPECT_TRUE(seams.messages.isEmpty());
    EXPECT_FALSE(w.isClosed());
}

} // namespace
} // namespace paintingtest
