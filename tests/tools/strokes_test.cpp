#include "painting_fixture.h"

#include "platform/checkbox.h"
#include "tools/shapegeometry.h"

namespace paintingtest {
namespace {

using namespace tools;

using Strokes = PaintingTest;

TEST_F(Strokes, PencilDrawsWithThePenCentredOnThePointer) {
    for (int t : {1, 12}) {
        SCOPED_TRACE(t);
        PaintingWindow& w = *window();
        w.setCurrentToolThicknessTo(t);
        const int states = w.currentUndoState;
        gesture(w, {20, 30}, {{40, 30}});
        const int h = t / 2;
        QSet<std::pair<int, int>> expected;
        for (int y = 30 - h; y < 30 - h + t; ++y)
            for (int x = 20 - h; x < 40 - h + t; ++x)
                expected.insert({x, y});
        EXPECT_EQ(marked(w), expected);
        EXPECT_EQ(w.currentUndoState, states + 1);
        EXPECT_TRUE(w.changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_EQ(w.currentTool, kPencilTool);
        w.close();
    }
}

TEST_F(Strokes, PencilInsideASelectionIsClampedToIt) {
    PaintingWindow& w = *window();
    w.setCurrentToolThicknessTo(3);
    w.selectionExists = true;
    w.selectionLeft = 20, w.selectionTop = 20, w.selectionWidth = 10, w.selectionHeight = 10;
    w.selectionRight = 30, w.selectionBottom = 30;
    press(w, 25, 25);
    drag(w, 25, 25);
    drag(w, 50, 26);
    // t 3: h 1, a 1, so the pointer stops at right - h - a = 28 and the pen reaches column 29.
    EXPECT_EQ(w.cursorPositionAdjustedForScrollingX, 28);
    EXPECT_EQ(w.cursorPositionAdjustedForScrollingY, 26);
    drag(w, 60, 60); // both ends outside: nothing more
    release(w);
    const QSet<std::pair<int, int>> outside =
        marked(w.p->image()) - marked(w.p->image(), QRect(20, 20, 10, 10));
    EXPECT_TRUE(outside.isEmpty());
    EXPECT_TRUE(marked(w.p->image()).contains({29, 25}));
    // The selection's copy follows the stroke.
    ASSERT_TRUE(w.selectionPicture);
    EXPECT_EQ(marked(w.selectionPicture->image()).size(), marked(w).size());
}

TEST_F(Strokes, ShiftLocksThePencilToTheAxisOfTheFirstMovement) {
    PaintingWindow& w = *window();
    press(w, 30, 30);
    drag(w, 30, 30);
    drag(w, 31, 40); // mostly downwards, then Shift
    platform::Keyboard::setModifiers(Qt::ShiftModifier);
    drag(w, 45, 50);
    EXPECT_EQ(w.pencilDrawingDirection, "vertical");
    EXPECT_EQ(w.cursorPositionAdjustedForScrollingX, 31);
    EXPECT_EQ(w.cursorPositionAdjustedForScrollingY, 50);
    platform::Keyboard::setModifiers({});
    drag(w, 45, 50);
    EXPECT_FALSE(w.lockPencilDrawingDirection);
    release(w);
}

struct ShapeDrag {
    const QString& tool;
    QPoint from;
    QPoint to;
    int thickness;
    bool antialiased;
};

// The rubber band on the canvas and the committed stroke cover the same pixels, in every direction.
TEST_F(Strokes, CommittedShapeCoversThePixelsOfItsPreview) {
    const ShapeDrag drags[] = {
        {kRectangleTool, {20, 20}, {50, 40}, 4, false},
        {kRectangleTool, {50, 40}, {20, 20}, 4, false},
        {kRectangleFilledTool, {50, 20}, {20, 40}, 1, false},
        {kOvalTool, {60, 50}, {25, 15}, 5, false},
        {kOvalFilledTool, {20, 50}, {60, 10}, 1, false},
        {kLineTool, {60, 50}, {10, 15}, 12, false},
        {kLineTool, {10, 15}, {60, 50}, 1, true},
        {kOvalTool, {30, 20}, {70, 60}, 3, true},
    };
    for (const ShapeDrag& d : drags) {
        SCOPED_TRACE(d.tool.toStdString() + " from " + std::to_string(d.from.x()) + "," +
                     std::to_string(d.from.y()));
        PaintingWindow& w = *window();
        w.AntialaisedCheckBox->setValue(d.antialiased);
        choose(w, d.tool);
        w.setCurrentToolThicknessTo(d.thickness);
        press(w, d.from.x(), d.from.y());
        drag(w, d.from.x(), d.from.y());
        drag(w, d.to.x(), d.to.y());
        const QImage preview = pictureOnCanvas(w);
        EXPECT_TRUE(marked(w).isEmpty()) << "the drag leaves the picture alone";
        release(w);
        EXPECT_FALSE(marked(w).isEmpty());
        EXPECT_EQ(marked(w), marked(preview));
        w.close();
    }
}

TEST_F(Strokes, RectangleOutlineCommitsTheGivenFrame) {
    PaintingWindow& w = *window();
    choose(w, kRectangleTool);
    w.setCurrentToolThicknessTo(4);
    gesture(w, {10, 10}, {{20, 15}});
    PicturePtr expected = Picture::create(100, 80);
    expected->graphics().penWidth = expected->graphics().penHeight = 4;
    expected->graphics().useOldRenderer = true;
    expected->graphics().drawRect(8, 8, 11, 6);
    EXPECT_EQ(marked(w), marked(expected->image()));
}

TEST_F(Strokes, StrokesAreClippedToTheSelection) {
    PaintingWindow& w = *window();
    choose(w, kLineTool);
    w.selectionExists = true;
    w.selectionLeft = 30, w.selectionTop = 10, w.selectionWidth = 20, w.selectionHeight = 20;
    w.selectionRight = 50, w.selectionBottom = 30;
    gesture(w, {0, 0}, {{90, 60}});
    const QSet<std::pair<int, int>> all = marked(w);
    EXPECT_FALSE(all.isEmpty());
    EXPECT_EQ(all, marked(w.p->image(), QRect(30, 10, 20, 20)));
}

TEST_F(Strokes, ClickWithoutMotionRecordsAStateButDrawsNoShape) {
    PaintingWindow& w = *window();
    choose(w, kRectangleTool);
    const int states = w.currentUndoState;
    press(w, 10, 10);
    release(w);
    EXPECT_TRUE(marked(w).isEmpty());
    EXPECT_EQ(w.currentUndoState, states + 1);
    EXPECT_TRUE(w.changesHaveBeenMadeSinceFileWasLastSaved);
}

// A press released before the canvas repeats its first drag acts as a slow click at that point:
// the pencil leaves its dot (clipped to the picture), the eyedropper picks, one state is recorded.
TEST_F(Strokes, AQuickClickActsAsASlowOne) {
    struct Click {
        const QString& tool;
        int thickness;
        QPoint at;     // picture point
        int dotPixels; // pencil pixels the click leaves in the picture
    };
    const Click clicks[] = {
        {kPencilTool, 1, {20, 30}, 1},       {kPencilTool, 12, {20, 30}, 144},
        {kPencilTool, 12, {-3, 40}, 3 * 12}, // half off the left edge: columns 0 to 2
        {kPencilTool, 1, {-15, 40}, 0},      {kEyedropperTool, 1, {10, 10}, 0},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.tool.toStdString() + " " + std::to_string(c.thickness) + " at " +
                     std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        PaintingWindow* made[2] = {};
        for (PaintingWindow*& w : made) {
            w = window();
            ASSERT_GT(w->canvasXStart, 15) << "the click beside the picture lands on the canvas";
            mark(*w, 10, 10, RGB(1, 2, 3));
            w->updateCanvas();
            choose(*w, c.tool);
            w->setCurrentToolThicknessTo(c.thickness);
        }
        PaintingWindow& quick = *made[0];
        PaintingWindow& slow = *made[1];
        const int states = quick.currentUndoState;
        press(quick, c.at.x(), c.at.y());
        release(quick);
        gesture(slow, c.at, {});

        EXPECT_EQ(marked(quick).size(), c.dotPixels + 1) << "the dot and the mark";
        EXPECT_EQ(marked(quick), marked(slow));
        EXPECT_EQ(quick.currentUndoState, slow.currentUndoState);
        EXPECT_EQ(quick.currentUndoState, states + (c.tool == kPencilTool ? 1 : 0));
        EXPECT_EQ(quick.currentForegroundColor, c.tool == kEyedropperTool ? RGB(1, 2, 3) : RGB(0, 0, 0));
        EXPECT_EQ(quick.currentForegroundColor, slow.currentForegroundColor);
        quick.close();
        slow.close();
    }
}

TEST_F(Strokes, UndoTakesBackAStroke) {
    PaintingWindow& w = *window();
    gesture(w, {5, 5}, {{50, 50}});
    ASSERT_FALSE(marked(w).isEmpty());
    w._EditUndo_Action();
    EXPECT_TRUE(marked(w).isEmpty());
}

// A confirmed fade leaves its picture unrecorded until the next press of a drawing tool, which
// records it before the tool changes anything: one Undo after the stroke shows the faded picture.
// Other tools, also a temporary hand over the pencil, leave it pending.
TEST_F(Strokes, APressOfADrawingToolRecordsAFadeLeftPending) {
    const struct {
        const QString& tool;
        bool space; // held: the hand is in effect
        bool records;
    } cases[] = {
        {kPencilTool, false, true},     {kPaintBucketTool, false, true}, {kLineTool, false, true},
        {kOvalFilledTool, false, true}, {kHandTool, false, false},       {kEyedropperTool, false, false},
        {kMarqueeTool, false, false},   {kPencilTool, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tool.toStdString() << (c.space ? " with Space" : ""));
        PaintingWindow& w = *window(100, 80);
        w.p->graphics().foreColor = RGB(255, 0, 0);
        w.p->graphics().fillRect(0, 0, 20, 20);
        w.appendCurrentStateToHistory();
        // What a confirmed fade leaves: a changed picture and a state still to record.
        w.p->graphics().fillRect(60, 50, 20, 20);
        w.needToAppendCurrentStateToHistoryAfterFade = true;
        const QImage faded = w.p->image().copy();
        w.p->graphics().foreColor = w.currentForegroundColor;

        choose(w, c.tool);
        platform::Keyboard::setKeyDown(platform::MacKey::Space, c.space);
        w.TempToolSenserTimer_Action();
        gesture(w, {30, 30}, {{40, 35}});
        platform::Keyboard::setKeyDown(platform::MacKey::Space, false);
        EXPECT_EQ(w.needToAppendCurrentStateToHistoryAfterFade, !c.records);
        if (!c.records) { // the next drawing press records it
            choose(w, kPencilTool);
            w.resetColorsToBlackAndWhite(); // the eyedropper picked white
            gesture(w, {30, 30}, {{40, 35}});
            EXPECT_FALSE(w.needToAppendCurrentStateToHistoryAfterFade);
        }
        ASSERT_NE(w.p->image(), faded);
        w._EditUndo_Action();
        EXPECT_EQ(w.p->image(), faded);
        w.close();
    }
}

} // namespace
} // namespace paintingtest
