/*
 * Tests a Canvas control placed in a 300x200 test window whose background is (237,237,237). Every
 * mouse handler appends "Kind x,y" to a shared list, and the paint handler counts its runs and
 * fills a blue 10x10 square at the origin. Some tests drive the canvas through direct calls
 * (pressMouse, repeatDrag, moveMouse, releaseMouse). Others show the window and send synthesized
 * Qt input to its widget. The fixture's capture flag is what MouseDown returns, and it decides
 * whether a gesture goes on to get Drag and Up calls.
 */
#include "test_window.h"

#include "platform/graphics.h"

#include <QElapsedTimer>

namespace platform::testing {
namespace {

class CanvasTest : public PlatformTest {
protected:
    // Tests compare this whole list, so both the order and the count of calls are checked.
    QStringList events;
    TestWindow* window = nullptr;
    Canvas* canvas = nullptr;
    // Returned from MouseDown; when false, the canvas does not track the gesture, so neither Drag
    // nor Up follows.
    bool capture = true;
    // Counts Paint runs, which shows when the backing picture was remade rather than reused.
    int paints = 0;

    void SetUp() override {
        TestWindow::Hooks hooks;
        // The handlers capture this, so every Canvas1 callback logs into this fixture's members.
        hooks.bind = [this](TestWindow& w) {
            auto* c = w.find<Canvas>("Canvas1");
            c->mouseDown = [this](int x, int y) {
                events << QStringLiteral("Down %1,%2").arg(x).arg(y);
                return capture;
            };
            c->mouseDrag = [this](int x, int y) { events << QStringLiteral("Drag %1,%2").arg(x).arg(y); };
            c->mouseUp = [this](int x, int y) { events << QStringLiteral("Up %1,%2").arg(x).arg(y); };
            c->mouseMove = [this](int x, int y) { events << QStringLiteral("Move %1,%2").arg(x).arg(y); };
            // The blue square lets a test tell Paint output (pixels 0..9) from backdrop or
            // background pixels.
            c->paint = [this](Graphics& g) {
                ++paints;
                g.foreColor = RGB(0, 0, 255);
                g.fillRect(0, 0, 10, 10);
            };
        };
        WindowLayout spec;
        spec.width = 300;
        spec.height = 200;
        spec.hasBackColor = true;
        spec.backColor = RGB(237, 237, 237);
        // The canvas sits at 20,10 with size 200x150; because of LockAll it grows with the window,
        // so resizing the window to 320x220 gives a 220x170 canvas.
        window = Window::create<TestWindow>(spec,
                                            std::vector<ControlRow>{{.kind = ControlKind::Canvas,
                                                                     .name = "Canvas1",
                                                                     .left = 20,
                                                                     .top = 10,
                                                                     .width = 200,
                                                                     .height = 150,
                                                                     .locks = LockAll}},
                                            hooks);
        canvas = window->find<Canvas>("Canvas1");
    }
    // Reads the canvas's backing picture in canvas-local coordinates, not what is on screen.
    QRgb pixel(int x, int y) { return canvas->backing()->image().pixel(x, y); }
};

// repeatDrag reports the last known point again; moveMouse while held updates that point without
// clipping it to the canvas. After release, repeats stop and moves are reported as Move.
TEST_F(CanvasTest, DragRepeatsWhileHeldWithCoordinatesOutsideThenUp) {
    canvas->pressMouse(5, 6);
    EXPECT_TRUE(canvas->isDragging());
    canvas->repeatDrag(); // the pointer rests: the last point again
    canvas->repeatDrag();
    canvas->moveMouse(-30, 400); // outside the canvas
    canvas->repeatDrag();
    canvas->releaseMouse(-31, 401);
    canvas->repeatDrag(); // after release nothing repeats
    canvas->moveMouse(7, 8);
    EXPECT_EQ(events, QStringList({"Down 5,6", "Drag 5,6", "Drag 5,6", "Drag -30,400", "Drag -30,400",
                                   "Up -31,401", "Move 7,8"}));
}

// A click released before the first repeat gets no drag; the canvas tells its MouseUp so.
TEST_F(CanvasTest, TellsWhetherTheGestureGotADrag) {
    // Starts true, so the first expectation fails if MouseUp is never called.
    bool draggedAtUp = true;
    // This replaces the fixture's mouseUp, so no "Up" entries are logged in this test.
    canvas->mouseUp = [&](int, int) { draggedAtUp = canvas->draggedSincePress(); };
    canvas->pressMouse(5, 6);
    canvas->releaseMouse(5, 6);
    EXPECT_FALSE(draggedAtUp);
    canvas->pressMouse(5, 6);
    canvas->repeatDrag();
    canvas->releaseMouse(5, 6);
    EXPECT_TRUE(draggedAtUp);
    canvas->pressMouse(5, 6); // each press starts afresh
    canvas->releaseMouse(5, 6);
    EXPECT_FALSE(draggedAtUp);
}

TEST_F(CanvasTest, MouseDownReturningFalseGetsNoDragOrUp) {
    capture = false;
    canvas->pressMouse(5, 6);
    canvas->repeatDrag();
    canvas->moveMouse(9, 9);
    canvas->releaseMouse(9, 9);
    EXPECT_EQ(events, QStringList({"Down 5,6", "Move 9,9"}));
}

// The pointer is pressed and never moved, so every Drag must come from the repeat timer; polling
// stops after 5000 ms, so a dead timer fails the test instead of hanging it.
TEST_F(CanvasTest, RealMouseDragRepeatsWhileThePointerRests) {
    window->show();
    QWidget* widget = canvas->widget();
    input::mouse(widget, QEvent::MouseButtonPress, QPoint(40, 50));
    QElapsedTimer waited;
    waited.start();
    while (events.count("Drag 40,50") < 3 && waited.elapsed() < 5000)
        input::wait(Canvas::kDragRepeatMs);
    input::mouse(widget, QEvent::MouseButtonRelease, QPoint(40, 50));
    EXPECT_EQ(events.first(), "Down 40,50");
    EXPECT_GE(events.count("Drag 40,50"), 3);
    EXPECT_EQ(events.last(), "Up 40,50");
    EXPECT_FALSE(canvas->isDragging());
}

// With capture false, the first click is not tracked; the double-click event must still reach
// MouseDown as a second press.
TEST_F(CanvasTest, DoubleClickSecondPressIsAPress) {
    window->show();
    capture = false;
    input::click(canvas->widget(), QPoint(3, 4));
    input::mouse(canvas->widget(), QEvent::MouseButtonDblClick, QPoint(3, 4));
    input::mouse(canvas->widget(), QEvent::MouseButtonRelease, QPoint(3, 4));
    EXPECT_EQ(events.filter("Down").size(), 2);
}

TEST_F(CanvasTest, BackingPictureKeepsDrawingAndPaintRunsOnlyWhenRemade) {
    // The backing picture is made lazily, so Paint has not run before graphics() is first called.
    EXPECT_EQ(paints, 0); // nothing needed the content yet
    Graphics& g = canvas->graphics();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(pixel(50, 50), qRgb(237, 237, 237)); // the window's background
    g.useOldRenderer = true;
    g.penWidth = 3;
    g.foreColor = RGB(255, 0, 0);
    g.fillRect(50, 50, 4, 4);
    window->show();
    // Showing and letting events through does not call Paint again, so screen repaints come from
    // the kept backing picture.
    input::wait(1);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(pixel(51, 51), qRgb(255, 0, 0));

    // A new size makes a new backing picture: Paint again, drawing state kept.
    window->setSize(320, 220);
    EXPECT_EQ(canvas->backing()->width(), 220);
    EXPECT_EQ(canvas->backing()->height(), 170);
    // The resize remakes the backing picture, so Paint runs a second time and the red square drawn
    // earlier is gone.
    EXPECT_EQ(paints, 2);
    EXPECT_EQ(pixel(51, 51), qRgb(237, 237, 237));
    EXPECT_TRUE(canvas->graphics().useOldRenderer);
    EXPECT_EQ(canvas->graphics().penWidth, 3);
}

TEST_F(CanvasTest, DrawingRepaintsOnlyTheChangedRectangle) {
    window->show();
    // The first graphics() call and the event processing flush the initial full repaint, so only
    // the fillRect's update remains pending.
    canvas->graphics();
    input::wait(1);
    QCoreApplication::processEvents();
    Graphics& g = canvas->graphics();
    g.foreColor = RGB(0, 0, 0);
    g.fillRect(100, 60, 5, 7);
    QCoreApplication::processEvents(); // deliver the pending update
    // The repainted region is exactly the 5x7 rectangle at 100,60, not the whole canvas.
    EXPECT_EQ(canvas->lastPaintedRegion().boundingRect(), QRect(100, 60, 5, 7));
    // grab renders the widget itself, confirming the drawing reached the screen.
    QImage shown = canvas->widget()->grab().toImage();
    EXPECT_EQ(shown.pixel(102, 63), qRgb(0, 0, 0));
}

TEST_F(CanvasTest, BackdropIsDrawnUnderThePaint) {
    // The 20x20 green backdrop covers 0..19; 15,15 lies outside Paint's 10x10 square, 5,5 lies
    // inside both, and 25,25 lies beyond the backdrop.
    PicturePtr backdrop = Picture::create(20, 20);
    backdrop->graphics().foreColor = RGB(0, 255, 0);
    backdrop->graphics().fillRect(0, 0, 20, 20);
    canvas->setBackdrop(backdrop);
    EXPECT_EQ(pixel(15, 15), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(5, 5), qRgb(0, 0, 255)); // Paint draws over it
    EXPECT_EQ(pixel(25, 25), qRgb(237, 237, 237));
}

TEST_F(CanvasTest, CursorOfTheWindowOverridesTheCanvas) {
    // A cursor set on the window takes precedence over the canvas's own cursor; setting the
    // default Cursor() on the window brings back the canvas's crosshair.
    canvas->setMouseCursor(Cursor::crosshair());
    EXPECT_EQ(canvas->widget()->cursor().shape(), Qt::CrossCursor);
    window->setMouseCursor(Cursor::watch());
    EXPECT_EQ(canvas->widget()->cursor().shape(), Qt::WaitCursor);
    window->setMouseCursor(Cursor());
    EXPECT_EQ(canvas->widget()->cursor().shape(), Qt::CrossCursor);
}

} // namespace
} // namespace platform::testing
