/*
 * Fixture tests of tool choice in PaintingWindow, driven through its handler methods, its
 * controls, the static platform::Keyboard state and the PaintingTest seams (messages, menuChoices,
 * ticks). They check several things: which option controls and button pictures each chosen tool
 * brings; how the filled box swaps shape tools; the zoom button's double-click; the limits of the
 * thickness arrows, menu and setter; how the temporary-tool timer follows key and mouse state;
 * space-drag panning; and where the eyedropper may pick. Keyboard state set in one step stays in
 * force for the steps after it within a test.
 */
#include "painting_fixture.h"

#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/contextualmenu.h"
#include "platform/scrollbar.h"
#include "platform/statictext.h"
#include "tools/toolcursors.h"

namespace paintingtest {
namespace {

using namespace tools;
namespace I = TessivarImages;

using ToolChoice = PaintingTest;

// One tool's expectations: whether the thickness controls, the filled box and the antialias box
// are enabled, and which picture its button canvas shows. The canvas is named by a pointer to
// member, so one loop can reach each tool's button on the window.
struct Enabling {
    const QString& tool;
    bool thickness, filled, antialiased;
    const platform::PicturePtr& button;
    platform::Canvas* PaintingWindow::*canvas;
};

TEST_F(ToolChoice, EachToolEnablesItsControlsAndShowsItsButton) {
    PaintingWindow& w = *window();
    // The filled variants share the unfilled tool's canvas and picture, and they turn thickness
    // off. The pencil and the line keep thickness on without the filled box.
    const Enabling rows[] = {
        {kPencilTool, true, false, false, I::PencilToolSelected, &PaintingWindow::PencilToolCanvas},
        {kLineTool, true, false, true, I::lineToolSelected, &PaintingWindow::LineToolCanvas},
        {kRectangleTool, true, true, false, I::RectangleToolSelected, &PaintingWindow::RectangleToolCanvas},
        {kRectangleFilledTool, false, true, false, I::RectangleToolSelected,
         &PaintingWindow::RectangleToolCanvas},
        {kOvalTool, true, true, true, I::OvalToolSelected, &PaintingWindow::OvalToolCanvas},
        {kOvalFilledTool, false, true, true, I::OvalToolSelected, &PaintingWindow::OvalToolCanvas},
        {kPaintBucketTool, false, false, false, I::PaintBucketToolSelected,
         &PaintingWindow::PaintBucketToolCanvas},
        {kMarqueeTool, false, false, false, I::marqueeToolSelected, &PaintingWindow::MarqueeToolCanvas},
        {kZoomTool, false, false, false, I::zoomToolSelected, &PaintingWindow::ZoomToolCanvas},
    };
    for (const Enabling& row : rows) {
        SCOPED_TRACE(row.tool.toStdString());
        // The lowered name also has to select the tool, and choosing a tool makes the tool in
        // effect equal the chosen one.
        choose(w, row.tool.toLower()); // names compare ignoring case
        EXPECT_EQ(w.currentTool, w.selectedTool);
        EXPECT_EQ(w.ThicknessArrows->enabled(), row.thickness);
        EXPECT_EQ(w.ThicknessLabelText->enabled(), row.thickness);
        EXPECT_EQ(w.FilledCheckbox->enabled(), row.filled);
        EXPECT_EQ(w.AntialaisedCheckBox->enabled(), row.antialiased);
        EXPECT_EQ((w.*row.canvas)->backdrop(), row.button);
        // The arrows show the arrowButtonsDisabled picture exactly when thickness is off.
        EXPECT_EQ(w.ThicknessArrows->backdrop() == I::arrowButtonsDisabled, !row.thickness);
        EXPECT_EQ(w.HandToolCanvas->backdrop(), I::handToolUnselected);
    }
    // An unknown name reports through the messages seam. The arrows stay disabled, as the last row
    // (zoom) left them.
    choose(w, "BrushTool");
    EXPECT_EQ(seams.messages, QStringList({"Sorry, but BrushTool is not a valid tool."}));
    EXPECT_FALSE(w.ThicknessArrows->enabled());
}

// Ticking the box turns the rectangle into its filled variant, and it toggles the oval both ways.
// Over the pencil it changes nothing.
TEST_F(ToolChoice, FilledBoxSwitchesTheShapeTool) {
    PaintingWindow& w = *window();
    w.RectangleToolCanvas_MouseDown(1, 1);
    w.FilledCheckbox->setValue(true); // raises its action as a click does
    EXPECT_EQ(w.selectedTool, kRectangleFilledTool);
    w.OvalToolCanvas_MouseDown(1, 1);
    EXPECT_EQ(w.selectedTool, kOvalFilledTool);
    w.FilledCheckbox->setValue(false);
    EXPECT_EQ(w.selectedTool, kOvalTool);
    w.PencilToolCanvas_MouseDown(1, 1);
    w.FilledCheckbox->setValue(true);
    EXPECT_EQ(w.selectedTool, kPencilTool);
}

// Two presses 20 ticks apart count as a double-click and reset zoom to 1.0. Presses 35 ticks apart
// do not, so the zoom of 2.0 set just before stays.
TEST_F(ToolChoice, DoubleClickOnTheZoomButtonShowsActualSize) {
    PaintingWindow& w = *window(400, 300);
    w.setCurrentZoomTo(2.0);
    w.ZoomToolCanvas_MouseDown(5, 5);
    ticks += 20;
    w.ZoomToolCanvas_MouseDown(8, 7);
    EXPECT_EQ(w.currentZoom, 1.0);
    w.setCurrentZoomTo(2.0);
    ticks += 35;
    w.ZoomToolCanvas_MouseDown(8, 7);
    EXPECT_EQ(w.currentZoom, 2.0);
}

// One press on the arrows: the starting thickness, the y of the press, whether the press starts a
// drag, the thickness after release, and the picture shown at rest.
struct ArrowStep {
    int thickness;
    int y;
    bool accepted;
    int after;
    const platform::PicturePtr& atRest;
};

TEST_F(ToolChoice, ThicknessArrowsMenuAndSetter) {
    PaintingWindow& w = *window();
    // y 3 hits the up arrow, and y 20 or 25 hits the down arrow. For example, 11 at y 3 becomes 12
    // and shows ArrowButtonsUpDisabled. A press at 12 up or at 1 down is refused and changes
    // nothing.
    const ArrowStep steps[] = {
        {11, 3, true, 12, I::ArrowButtonsUpDisabled},  {2, 20, true, 1, I::ArrowButtonsDownDisabled},
        {12, 3, false, 12, I::ArrowButtonsUpDisabled}, {1, 20, false, 1, I::ArrowButtonsDownDisabled},
        {5, 25, true, 4, I::arrowButtonsUp},
    };
    for (const ArrowStep& s : steps) {
        SCOPED_TRACE(std::to_string(s.thickness) + " at y " + std::to_string(s.y));
        w.setCurrentToolThicknessTo(s.thickness);
        w.ThicknessArrows->pressMouse(5, s.y);
        EXPECT_EQ(w.ThicknessArrows->isDragging(), s.accepted);
        w.ThicknessArrows->releaseMouse(5, s.y);
        EXPECT_EQ(w.currentToolThickness, s.after);
        EXPECT_EQ(w.ThicknessText->text(), QString::number(s.after));
        EXPECT_EQ(w.ThicknessArrows->backdrop(), s.atRest);
        // The picture's pen width follows the thickness as well as the text does.
        EXPECT_EQ(w.p->graphics().penWidth, s.after);
    }
    // Dragged off the control the press changes nothing; one past the last column still counts.
    w.setCurrentToolThicknessTo(5);
    w.ThicknessArrows->pressMouse(5, 3);
    // While the pointer is off the control, the arrows show their resting picture. The later
    // release at x 23 leaves 5, while a release at x 22 raises it to 6.
    w.ThicknessArrows->moveMouse(40, 3);
    EXPECT_EQ(w.ThicknessArrows->backdrop(), I::arrowButtonsUp);
    w.ThicknessArrows->releaseMouse(23, 3);
    EXPECT_EQ(w.currentToolThickness, 5);
    w.ThicknessArrows->pressMouse(5, 3);
    w.ThicknessArrows->releaseMouse(22, 3);
    EXPECT_EQ(w.currentToolThickness, 6);

    // The menu lists 12 thicknesses. Choice index 9 gives thickness 10, so row i stands for
    // thickness i + 1.
    EXPECT_EQ(w.ToolThicknessContextualMenu->rows().size(), 12);
    seams.menuChoices = {9};
    w.ThicknessNumberCanvas_MouseDown(3, 3);
    EXPECT_EQ(w.currentToolThickness, 10);
    // The setter keeps the thickness within 1 to 12: 0 and -4 become 1, and 13 becomes 12.
    for (auto [given, kept] : {std::pair{0, 1}, {-4, 1}, {13, 12}}) {
        w.setCurrentToolThicknessTo(given);
        EXPECT_EQ(w.currentToolThickness, kept);
    }
}

// The fixture starts on the pencil, so the first tick shows the pencil cursor. Space brings the
// hand. While the mouse is held the hand stays even after space is released, and the next tick
// after the mouse comes up returns to the pencil.
TEST_F(ToolChoice, TimerBringsTemporaryToolsWithTheirCursors) {
    PaintingWindow& w = *window();
    w.TempToolSenserTimer_Action();
    EXPECT_EQ(w.Canvas1->mouseCursor().qcursor().pixmap().toImage(),
              PencilCursorResource().qcursor().pixmap().toImage());
    platform::Keyboard::setKeyDown(platform::MacKey::Space, true);
    w.TempToolSenserTimer_Action();
    EXPECT_EQ(w.currentTool, kHandTool);
    platform::Keyboard::setMouseDown(true); // held: the tool in effect stays
    platform::Keyboard::setKeyDown(platform::MacKey::Space, false);
    w.TempToolSenserTimer_Action();
    EXPECT_EQ(w.currentTool, kHandTool);
    platform::Keyboard::setMouseDown(false);
    w.TempToolSenserTimer_Action();
    EXPECT_EQ(w.currentTool, kPencilTool);
}

// A 3000 by 3000 picture makes the scroll bars scrollable. At zoom 1, dragging from (200, 200) to
// (150, 170) shifts the view by (50, 30): 500 becomes 550 and 400 becomes 430. The pan marks no
// pixel.
TEST_F(ToolChoice, SpaceDragPansAPictureLargerThanTheView) {
    PaintingWindow& w = *window(3000, 3000);
    ASSERT_GT(w.ScrollBarX->maximum(), 0);
    w.ScrollBarX->setValue(500);
    w.ScrollBarY->setValue(400);
    platform::Keyboard::setKeyDown(platform::MacKey::Space, true);
    w.TempToolSenserTimer_Action();
    const int states = w.currentUndoState;
    gesture(w, {200, 200}, {{150, 170}});
    EXPECT_EQ(w.ScrollBarX->value(), 550);
    EXPECT_EQ(w.ScrollBarY->value(), 430);
    EXPECT_TRUE(marked(w).isEmpty());
    // A pan over a drawing tool counts as that tool's gesture.
    EXPECT_EQ(w.currentUndoState, states + 1);
    EXPECT_EQ(w.currentTool, kPencilTool);
}

// Option over the pencil picks into the foreground. Option with the eyedropper chosen picks into
// the background.
TEST_F(ToolChoice, EyedropperPicksOnlyFromThePicture) {
    PaintingWindow& w = *window(100, 80);
    mark(w, 10, 10, RGB(1, 2, 3));
    mark(w, 20, 20, RGB(4, 5, 6));
    w.updateCanvas();
    // Option over the pencil: the foreground colour.
    platform::Keyboard::setModifiers(Qt::AltModifier);
    w.TempToolSenserTimer_Action();
    gesture(w, {10, 10}, {});
    EXPECT_EQ(w.currentForegroundColor, RGB(1, 2, 3));
    // Option with the eyedropper chosen: the background colour.
    choose(w, kEyedropperTool);
    w.TempToolSenserTimer_Action();
    gesture(w, {20, 20}, {});
    EXPECT_EQ(w.currentBackgroundColor, RGB(4, 5, 6));
    platform::Keyboard::setModifiers({});
    // Beside the picture or beyond the canvas nothing is picked.
    press(w, 10, 10);
    drag(w, -3, 10);
    drag(w, 10, w.p->height() + 2);
    w.Canvas1->moveMouse(-5, w.canvasYStart + 10);
    w.Canvas1->moveMouse(w.Canvas1->width() + 4, w.canvasYStart + 10);
    release(w);
    EXPECT_EQ(w.currentForegroundColor, RGB(1, 2, 3));
}

} // namespace
} // namespace paintingtest
