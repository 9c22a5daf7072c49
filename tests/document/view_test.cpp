// The view in a window: drawing at a zoom, the partial redraw, the information line, scrolling,
// window sizing and zoom.
#include "document_fixture.h"

#include "platform/text.h"

#include <QCursor>

#include <cmath>

namespace documenttest {
namespace {

// Red marks the picture, white is its blank fill, grey fills the bands outside it and black draws
// its frame.
constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kGrey = RGB(192, 192, 192);
constexpr Color kBlack = RGB(0, 0, 0);

// A 40 x 30 picture is smaller than the canvas at every zoom up to 8. It must be centred with
// positive starts, red at both corners, white in the middle, a black frame and grey bands.
TEST_F(DocumentTest, ASmallPictureIsDrawnCentredWithBandsAndFrameAtEveryZoom) {
    PaintingWindow* w = openBlank(40, 30);
    // Corner blocks of 4 x 4 pixels show at every zoom, also where one canvas pixel is 4 of them.
    w->p->graphics().foreColor = kRed;
    w->p->graphics().fillRect(0, 0, 4, 4);
    w->p->graphics().fillRect(36, 26, 4, 4);
    for (const double z : {0.25, 0.5, 1.0, 2.0, 4.0, 8.0}) {
        w->setCurrentZoomTo(z);
        const int xs = w->canvasXStart, ys = w->canvasYStart;
        const int zw = int(40 * z), zh = int(30 * z);
        ASSERT_GT(xs, 0) << z;
        ASSERT_GT(ys, 0) << z;
        // The canvas width is cut to whole picture pixels at this zoom, turned back into canvas
        // pixels, halved, and then half the zoomed picture width is subtracted. For a 646-pixel
        // canvas at zoom 2 this gives 323 * 2 / 2 - 80 / 2 = 283.
        EXPECT_EQ(xs, int(platform::toInt(w->Canvas1->width() / z) * z / 2 - zw / 2.0)) << z;
        // The top-left mark, the bottom-right mark, white between, the frame and the bands.
        EXPECT_EQ(canvasPixel(*w, xs, ys), kRed) << z;
        EXPECT_EQ(canvasPixel(*w, xs + zw - 1, ys + zh - 1), kRed) << z;
        EXPECT_EQ(canvasPixel(*w, xs + zw / 2, ys + zh / 2), kWhite) << z;
        // One pixel left of the start is the frame's left column. The point one past the zoomed
        // size is the frame's bottom-right corner, and the pixel beyond that is band.
        EXPECT_EQ(canvasPixel(*w, xs - 1, ys + 1), kBlack) << z;
        EXPECT_EQ(canvasPixel(*w, xs + zw, ys + zh), kBlack) << z;
        EXPECT_EQ(canvasPixel(*w, 0, 0), kGrey) << z;
        EXPECT_EQ(canvasPixel(*w, xs + zw + 1, ys), kGrey) << z;
        // At zoom 1 and above, canvas pixel z - 1 still belongs to picture pixel 0, so the first
        // block must stay red out to its edge.
        if (z >= 1) {
            EXPECT_EQ(canvasPixel(*w, xs + int(z) - 1, ys + int(z) - 1), kRed) << "crisp blocks at " << z;
        }
    }
}

// A 4096-square picture covers the view, so it starts at 0. Both marks are drawn, but only the one
// at 40,40 is redrawn, so the mark at 80,80 must still show white.
TEST_F(DocumentTest, AStrokeRedrawTouchesOnlyItsRectangle) {
    PaintingWindow* w = openBlank(4096, 4096);
    for (const double z : {0.25, 1.0, 8.0}) {
        w->setCurrentZoomTo(z);
        w->setSize(719, 471);
        w->updateCanvas();
        ASSERT_EQ(w->canvasXStart, 0);
        // Two marks land in the picture; only the first is redrawn.
        mark(*w, 40, 40);
        mark(*w, 80, 80);
        w->updateCanvas(40, 40, 0, 0);
        // Canvas position is (picture coordinate - scroll offset) * zoom.
        const int cx = int((40 - w->distanceScrolledX) * z), cy = int((40 - w->distanceScrolledY) * z);
        const int ox = int((80 - w->distanceScrolledX) * z), oy = int((80 - w->distanceScrolledY) * z);
        if (z >= 1) {
            EXPECT_EQ(canvasPixel(*w, cx, cy), kRed) << z;
        } else { // the canvas pixel of a reduced view shows one picture pixel of its block
            // A reduced canvas pixel samples the picture pixel 2 past its block's start, the same
            // grid the full redraw uses.
            EXPECT_EQ(w->Canvas1->graphics().pixel(cx, cy), pixel(*w->p, 40 + 2, 40 + 2)) << z;
        }
        EXPECT_EQ(canvasPixel(*w, ox, oy), kWhite) << z;
        // A full redraw, then clearing the marked area and redrawing, leaves the next zoom
        // starting from a white picture.
        w->updateCanvas();
        w->p->graphics().foreColor = kWhite;
        w->p->graphics().fillRect(0, 0, 200, 200);
        w->updateCanvas();
    }
}

// Below 80 pixels of width the line is empty. From 80 to 170 it shows the pointer position, and
// from 171 it also shows the selection size. Outside the canvas it is always empty.
TEST_F(DocumentTest, TheInformationLineFollowsThePointerAndItsWidth) {
    PaintingWindow* w = open();
    w->cursorPositionAdjustedForScrollingX = 12;
    w->cursorPositionAdjustedForScrollingY = -3;
    w->selectionExists = true;
    w->selectionWidth = 30;
    w->selectionHeight = 40;
    struct Case {
        bool within;
        int width;
        const char* text;
    };
    const Case cases[] = {{true, 79, ""},
                          {true, 80, "X: 12  Y: -3"},
                          {true, 170, "X: 12  Y: -3"},
                          {true, 171, "X: 12  Y: -3  W: 30  H: 40"},
                          {false, 300, ""}};
    for (const Case& c : cases) {
        w->cursorIsWithinCanvas = c.within;
        w->InfoText->setWidth(c.width);
        w->updateInfoText();
        EXPECT_EQ(w->InfoText->text(), c.text) << c.width;
    }
    w->cursorIsWithinCanvas = true;
    w->updateInfoText();
    // Leaving the canvas clears the flag and the text without a separate update.
    w->Canvas1_MouseExit();
    EXPECT_FALSE(w->cursorIsWithinCanvas);
    EXPECT_EQ(w->InfoText->text(), "");
}

// Offsets are scroll values divided by the zoom and rounded up: 5 / 2 gives 3, 5 / 0.25 gives 20,
// and 17 / 16 gives 2.
TEST_F(DocumentTest, ScrollValuesGiveOffsetsRoundedUpAtTheZoom) {
    PaintingWindow* w = openBlank(3000, 3000);
    w->setSize(719, 471);
    struct Case {
        double zoom;
        int value, offset;
    };
    for (const Case c : {Case{2, 5, 3}, Case{1, 5, 5}, Case{0.25, 5, 20}, Case{16, 16, 1}, Case{16, 17, 2}}) {
        w->setCurrentZoomTo(c.zoom);
        w->ScrollBarX->setValue(c.value);
        w->ScrollBarY->setValue(c.value);
        EXPECT_EQ(w->distanceScrolledX, c.offset) << c.zoom;
        EXPECT_EQ(w->distanceScrolledY, c.offset) << c.zoom;
    }
}

// At zoom 16, the maximum is the zoomed picture minus the canvas, and the page step is one zoomed
// pixel short of the canvas. Shrinking the picture pulls the value down to the new maximum, and
// the offset follows rounded up.
TEST_F(DocumentTest, ScrollBarsFitThePictureAndShrinkWithIt) {
    PaintingWindow* w = openBlank(3000, 2000);
    w->setCurrentZoomTo(16);
    const int cw = w->Canvas1->width(), ch = w->Canvas1->height();
    EXPECT_EQ(w->ScrollBarX->maximum(), 3000 * 16 - cw);
    EXPECT_EQ(w->ScrollBarY->maximum(), 2000 * 16 - ch);
    EXPECT_EQ(w->ScrollBarX->pageStep(), cw - 16);
    w->ScrollBarX->setValue(40000);
    w->ScrollBarY->setValue(30000);
    w->setPTo(Picture::create(100, 50));
    w->updateScrollBars();
    EXPECT_EQ(w->ScrollBarX->maximum(), 100 * 16 - cw);
    EXPECT_EQ(w->ScrollBarX->value(), 100 * 16 - cw);
    EXPECT_EQ(w->distanceScrolledX, int(std::ceil((100.0 * 16 - cw) / 16)));
    EXPECT_EQ(w->ScrollBarY->maximum(), 0); // no taller than the canvas: no scrolling
    EXPECT_EQ(w->distanceScrolledY, 0);
}

// The screen spans 100..1300 by 50..950. At 110,60 the room left is 1190 x 890. At 1000,800 only
// 300 x 150 remains, so the maximum is raised to the 479 x 294 minimum.
TEST_F(DocumentTest, WindowSizeLimitsComeFromTheWindowsScreen) {
    PaintingWindow* w = open();
    seams.screen = QRect(100, 50, 1200, 900);
    struct Case {
        QPoint at;
        QSize max;
    };
    for (const Case c :
         {Case{{110, 60}, {1190, 890}}, Case{{1000, 800}, {479, 294}}, Case{{300, 100}, {1000, 850}}}) {
        w->setPosition(c.at.x(), c.at.y());
        w->recalculateWindowMaxWidthAndHeight();
        EXPECT_EQ(QSize(w->minWidth(), w->minHeight()), QSize(479, 294));
        EXPECT_EQ(QSize(w->maxWidth(), w->maxHeight()), c.max) << c.at.x();
        EXPECT_GE(w->maxWidth(), w->minWidth());
        EXPECT_GE(w->maxHeight(), w->minHeight());
    }
}

// The window's chrome adds 73 x 45 to the canvas: 500 x 300 at zoom 2 needs 1000 + 73 by 600 + 45.
// The 800 x 400 picture at 0.5 needs only 473 x 245, so the minimum applies.
TEST_F(DocumentTest, ShowingTheWholePictureSizesTheWindowWithinScreenAndMinimum) {
    struct Case {
        QSize picture;
        double zoom;
        QSize window;
    };
    const Case cases[] = {{{100, 100}, 1, {479, 294}},
                          {{4000, 3000}, 1, {1580, 1180}},
                          {{500, 300}, 2, {1073, 645}},
                          {{800, 400}, 0.5, {479, 294}}};
    for (const Case& c : cases) {
        PaintingWindow* w = openBlank(c.picture.width(), c.picture.height());
        w->setPosition(20, 20);
        w->setCurrentZoomTo(c.zoom);
        w->recalculateWindowMaxWidthAndHeight();
        w->showEntireCanvasIfPossible();
        EXPECT_EQ(QSize(w->width(), w->height()), c.window) << c.picture.width() << " at " << c.zoom;
    }
}

// At each zoom the canvas becomes a whole number of zoomed pixels, and the width stays within one
// zoomed pixel below the request. At zoom 1 and below nothing needs snapping.
TEST_F(DocumentTest, ResizingSnapsTheCanvasToWholeZoomedPixels) {
    PaintingWindow* w = openBlank(3000, 3000);
    for (const double z : {0.5, 1.0, 2.0, 4.0, 16.0}) {
        w->setCurrentZoomTo(z);
        w->setSize(803, 611);
        EXPECT_EQ(w->Canvas1->width() % std::max(1, int(z)), 0) << z;
        EXPECT_EQ(w->Canvas1->height() % std::max(1, int(z)), 0) << z;
        EXPECT_GT(w->width(), 803 - std::max(1, int(z))) << z;
        if (z <= 1) {
            EXPECT_EQ(QSize(w->width(), w->height()), QSize(803, 611));
        }
        // A second pass on the snapped size changes nothing.
        const QSize snapped(w->width(), w->height());
        w->setSize(snapped.width(), snapped.height());
        EXPECT_EQ(QSize(w->width(), w->height()), snapped);
    }
    // Requests below the minimum are raised to 479 x 294.
    w->setSize(100, 100); // below the minimum
    EXPECT_EQ(QSize(w->width(), w->height()), QSize(479, 294));
}

// After each zoom the scroll offsets are the bar values over the zoom, rounded up, and the last
// pressed picture point sits within one zoomed pixel of the canvas centre.
TEST_F(DocumentTest, ZoomCentresTheLastPressedPoint) {
    PaintingWindow* w = openBlank(3000, 3000);
    w->setSize(719, 471);
    w->lastClickPositionXAdjustedForScrolling = 1500;
    w->lastClickPositionYAdjustedForScrolling = 1000;
    for (const double z : {2.0, 4.0, 16.0, 0.5, 1.0}) {
        w->setCurrentZoomTo(z);
        EXPECT_EQ(w->currentZoom, z);
        const int cw = w->Canvas1->width(), ch = w->Canvas1->height();
        EXPECT_EQ(w->distanceScrolledX, int(std::ceil(w->ScrollBarX->value() / z))) << z;
        EXPECT_EQ(w->distanceScrolledY, int(std::ceil(w->ScrollBarY->value() / z))) << z;
        // The point lies within a zoomed pixel of the canvas centre.
        EXPECT_NEAR((1500 - w->distanceScrolledX) * z, cw / 2.0, z + 1) << z;
        EXPECT_NEAR((1000 - w->distanceScrolledY) * z, ch / 2.0, z + 1) << z;
    }
}

// Six steps in end at 16 and a seventh stays there. Eight steps out are more than the six from 16
// down to 0.25, so the extra ones stop at the bottom. The offsets stay 0 throughout, keeping the
// top-left corner in view.
TEST_F(DocumentTest, ZoomingANewWindowKeepsTheTopLeftCornerInView) {
    PaintingWindow* w = openBlank(3000, 3000);
    for (int i = 0; i < 6; ++i)
        w->_EditZoomIn_Action();
    EXPECT_EQ(w->currentZoom, 16);
    EXPECT_EQ(w->ZoomText->text(), "1600%");
    EXPECT_EQ(w->distanceScrolledX, 0);
    EXPECT_EQ(w->distanceScrolledY, 0);
    w->_EditZoomIn_Action();
    EXPECT_EQ(w->currentZoom, 16);
    for (int i = 0; i < 8; ++i)
        w->_EditZoomOut_Action();
    EXPECT_EQ(w->currentZoom, 0.25);
    EXPECT_EQ(w->ZoomText->text(), "25%");
}

// At zoom 4, 646 / 4 leaves a remainder. The canvas must still end up a multiple of 4 both ways,
// which requires growing the window.
TEST_F(DocumentTest, ZoomingTo4GrowsAWindowWhoseCanvasIsNoMultiple) {
    PaintingWindow* w = openBlank(3000, 3000);
    w->setSize(719, 471); // canvas 646 x 426, neither a multiple of 4
    ASSERT_EQ(QSize(w->Canvas1->width(), w->Canvas1->height()), QSize(646, 426));
    w->setCurrentZoomTo(4);
    EXPECT_EQ(w->Canvas1->width() % 4, 0);
    EXPECT_EQ(w->Canvas1->height() % 4, 0);
}

// The pop-up opens only for x up to 57 and y at least H - 15, and a press there is not reported as
// handled. Row choice 4 is 400 %, the fifth label.
TEST_F(DocumentTest, TheZoomPopUpOpensFromTheLowerLeftCorner) {
    PaintingWindow* w = open();
    const int H = w->height();
    struct Case {
        int x, y;
        bool pops;
    };
    for (const Case c :
         {Case{57, H - 15, true}, Case{58, H - 15, false}, Case{57, H - 16, false}, Case{0, H - 1, true}}) {
        seams.menusShown.clear();
        EXPECT_FALSE(w->raiseMouseDown(c.x, c.y));
        EXPECT_EQ(seams.menusShown.size(), c.pops ? 1u : 0u) << c.x << "," << c.y;
    }
    EXPECT_EQ(seams.menusShown[0], QStringList({"25%", "50%", "100%", "200%", "400%", "800%", "1600%"}));
    seams.menuChoices = {4};
    w->raiseMouseDown(10, H - 5);
    EXPECT_EQ(w->currentZoom, 4);
    EXPECT_EQ(w->ZoomText->text(), "400%");
}

// The screen's top is at 30, so the zoomed window sits at least 28 below it, at left 10, no wider
// than 1385, and inside the screen's bottom at 1030.
TEST_F(DocumentTest, WindowZoomRestoresAndFillsTheScreen) {
    PaintingWindow* w = open();
    seams.screen = QRect(0, 30, 1400, 1000);
    w->_WindowMinimize_Action();
    EXPECT_TRUE(w->collapsed());
    w->_WindowZoom_Action();
    EXPECT_FALSE(w->collapsed());
    EXPECT_EQ(w->left(), 10);
    EXPECT_GE(w->top(), 30 + 28);
    EXPECT_LE(w->width(), 1400 - 15);
    EXPECT_LE(w->top() + w->height(), 1030);
}

// Window > Zoom sizes the window from the limits standing when it is chosen, whatever size the
// window had: to the screen, or to the zoomed picture while the pointer-sensing timer holds the
// limits to it (the pointer over the window's upper half, as when the menu is open).
TEST_F(DocumentTest, WindowZoomGivesOneSizeWhateverTheSizeBefore) {
    // The pointer is moved for real, and the timer action is called directly so that it samples
    // the pointer before the zoom. Below the upper half the window fills the screen less 15 in
    // width and less its top in height. Above it the window fits the 640 x 480 picture plus 73 x
    // 45 of chrome. 1200 x 900 comes again last to show that the previous size does not matter.
    seams.screen = QRect(0, 0, 1280, 1024);
    for (const bool pointerAbove : {false, true}) {
        PaintingWindow* w = openBlank(640, 480);
        for (const QSize before : {QSize(1200, 900), QSize(500, 400), QSize(1265, 996), QSize(1200, 900)}) {
            SCOPED_TRACE(::testing::Message() << (pointerAbove ? "pointer above" : "pointer below")
                                              << ", from " << before.width() << "x" << before.height());
            w->setSize(before.width(), before.height());
            const int pointerY = pointerAbove ? 10 : w->height() - 10;
            QCursor::setPos(w->content()->mapToGlobal(QPoint(20, pointerY)));
            w->TempToolSenserTimer_Action();
            w->_WindowZoom_Action();
            EXPECT_EQ(w->left(), 10);
            const QSize expected =
                pointerAbove ? QSize(640 + 73, 480 + 45) : QSize(1280 - 15, 1024 - w->top());
            EXPECT_EQ(QSize(w->width(), w->height()), expected);
        }
        w->close();
    }
}

} // namespace
} // namespace documenttest
