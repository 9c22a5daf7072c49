// Crop and the flips of the selection.
#include "commands/commands_fixture.h"
#include "commands/pixelblend.h"

namespace commandstest {
namespace {

using CropAndFlips = CommandsTest;

// Each case sets up a selection and runs Crop once; `kept` maps the untouched original to the
// picture Crop must leave, and a null `kept` means Crop must leave both the picture and the
// history as they were.
TEST_F(CropAndFlips, CropKeepsWhatTheSelectionShows) {
    const PicturePtr floating = noise(12, 9, 77);
    const struct {
        const char* name;
        std::function<void(PaintingWindow&)> select;
        std::function<QImage(const QImage& original)> kept; // null: nothing happens
    } cases[] = {
        {"marked", [](PaintingWindow& w) { mark(w, QRect(10, 5, 40, 30)); },
         [](const QImage& o) { return o.copy(10, 5, 40, 30); }},
        // Only the part over the picture: outside it there are no pixels to keep.
        {"marked over the edge", [](PaintingWindow& w) { mark(w, QRect(-10, 5, 30, 20)); },
         [](const QImage& o) { return o.copy(0, 5, 20, 20); }},
        {"marked without its picture (after Undo, Copy or a tool change)",
         [](PaintingWindow& w) {
             // Resetting the picture that mark took leaves a selection with no held picture, so
             // Crop has to take the kept pixels from p itself.
             mark(w, QRect(3, 3, 7, 7));
             w.selectionPicture.reset();
         },
         [](const QImage& o) { return o.copy(3, 3, 7, 7); }},
        {"floating", [&](PaintingWindow& w) { floatPicture(w, floating, QPoint(30, 20)); },
         [&](const QImage&) { return floating->image(); }},
        {"floating over the edge", [&](PaintingWindow& w) { floatPicture(w, floating, QPoint(-5, -3)); },
         [&](const QImage&) { return floating->image(); }},
        {"wholly outside the picture", [](PaintingWindow& w) { mark(w, QRect(200, 10, 10, 10)); }, nullptr},
        {"none", [](PaintingWindow&) {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingWindow* w = noisy(100, 80);
        // The copy detaches the pixels, so later changes to p cannot alter this reference.
        const QImage original = w->p->image().copy();
        c.select(*w);
        // What the user sees, with any floating picture drawn in over p; Undo must bring back
        // exactly this.
        const QImage before = shown(*w);
        const int statesBefore = states(*w);
        w->_ImageCrop_Action();
        // The two no-op cases: a selection wholly outside the 100x80 picture and no selection at
        // all.
        if (!c.kept) {
            EXPECT_EQ(w->p->image(), original);
            EXPECT_EQ(states(*w), statesBefore);
            discard(w);
            continue;
        }
        // For "marked over the edge", QRect(-10, 5, 30, 20) spans x from -10 to 19; clipped to the
        // picture, it runs from 0 to 19, which gives a 20-pixel-wide result.
        EXPECT_EQ(w->p->image(), c.kept(original));
        EXPECT_FALSE(w->selectionExists);
        EXPECT_FALSE(w->selectionPicture);
        // Crop adds exactly one history state, and that state holds no selection.
        EXPECT_EQ(states(*w), statesBefore + 1);
        EXPECT_FALSE(w->history.back()->selectionExists);
        EXPECT_EQ(newestState(*w), w->p->image());
        w->_EditUndo_Action();
        EXPECT_EQ(w->p->image(), before);
        discard(w);
    }
}

// `turned` is the selection clipped to the 60x40 picture that noisy() makes; for example, (50, 30,
// 30, 30) would reach x 79 and y 59, but clipping keeps x 50 to 59 and y 30 to 39, a 10x10 square.
TEST_F(CropAndFlips, MarkedSelectionFlipsOnlyThePicturesPixelsUnderIt) {
    const struct {
        QRect selection;
        QRect turned; // the part of the picture that turns over
    } cases[] = {
        {QRect(5, 4, 20, 10), QRect(5, 4, 20, 10)},
        {QRect(-10, 5, 30, 20), QRect(0, 5, 20, 20)}, // nothing comes in from outside the picture
        {QRect(50, 30, 30, 30), QRect(50, 30, 10, 10)},
    };
    for (const auto& c : cases) {
        for (const bool horizontal : {true, false}) {
            PaintingWindow* w = noisy();
            const QImage original = w->p->image().copy();
            mark(*w, c.selection);
            horizontal ? w->_EditTransformFlipHorizontal_Action() : w->_EditTransformFlipVertical_Action();
            QImage expected = original.copy();
            commands::mirrorArea(expected, c.turned, horizontal);
            EXPECT_EQ(w->p->image(), expected)
                << (horizontal ? "horizontal " : "vertical ") << c.selection.x();
            EXPECT_TRUE(w->selectionExists);
            // The selection keeps its unclipped rectangle even when only part of it lies over the
            // picture.
            EXPECT_EQ(QRect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight),
                      c.selection);
            ASSERT_TRUE(w->selectionPicture);
            // The selection picture is taken again from the flipped pixels, so drawing it back
            // over p changes nothing.
            EXPECT_EQ(shown(*w), expected); // the selection picture holds what lies under it
            EXPECT_EQ(states(*w), 2);
            EXPECT_EQ(newestState(*w), expected);
            w->_EditUndo_Action();
            EXPECT_EQ(w->p->image(), original);
            discard(w);
        }
    }
}

// A flip of a floating selection mirrors only the floating picture; the pixels of p beneath it
// stay as they were.
TEST_F(CropAndFlips, FloatingSelectionFlipsAndKeepsFloating) {
    for (const bool horizontal : {true, false}) {
        PaintingWindow* w = noisy();
        const QImage under = w->p->image().copy();
        const PicturePtr floating = noise(12, 9, 77);
        floatPicture(*w, floating, QPoint(30, 20));
        const QImage before = shown(*w);
        horizontal ? w->_EditTransformFlipHorizontal_Action() : w->_EditTransformFlipVertical_Action();
        EXPECT_EQ(w->p->image(), under);
        ASSERT_TRUE(w->selectionPicture);
        EXPECT_EQ(w->selectionPicture->image(),
                  (horizontal ? platform::mirrorHorizontal(*floating) : platform::mirrorVertical(*floating))
                      ->image());
        // The tool and the position both stay the same, so the mirrored picture keeps floating at
        // the place it had.
        EXPECT_TRUE(platform::textEquals(w->selectedTool, "MoveFloatTool"));
        EXPECT_EQ(w->selectionLeft, 30);
        EXPECT_EQ(newestState(*w), shown(*w));
        EXPECT_EQ(states(*w), 3);
        w->_EditUndo_Action();
        EXPECT_EQ(w->p->image(), before);
        discard(w);
    }
}

// Neither a missing selection nor a whole-picture selection with hidden ants counts as visible, so
// neither flip may change the picture.
TEST_F(CropAndFlips, SelectionFlipsDoNothingWithoutAVisibleSelection) {
    PaintingWindow* w = noisy();
    const QImage original = w->p->image().copy();
    w->_EditTransformFlipHorizontal_Action();
    w->performSelectAllAction(false);
    w->marchingAntsShouldBeHidden = true; // the move-float tool's hidden whole-picture selection
    w->_EditTransformFlipVertical_Action();
    EXPECT_EQ(w->p->image(), original);
    EXPECT_EQ(states(*w), 1);
}

} // namespace
} // namespace commandstest
