// Space held over a document window is the hand, whatever control has the keyboard focus.
#include "app_fixture.h"

#include "platform/canvas.h"
#include "platform/checkbox.h"
#include "platform/keyboard.h"
#include "platform/scrollbar.h"
#include "platform/timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace apptest {
namespace {

class SpaceHand : public AppTest {
protected:
    TestDocument* w = nullptr;

    void SetUp() override {
        AppTest::SetUp();
        platform::Keyboard::clear();
        app->setActive(true);
        TessivarModule::newPictureWidth = 2000; // larger than the view: the hand pans
        TessivarModule::newPictureHeight = 1500;
        w = openDocument("Untitled 1");
        w->frame()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->frame()));
        tick();
    }
    void TearDown() override {
        platform::Keyboard::clear();
        AppTest::TearDown();
    }

    void tick() {
        w->TempToolSenserTimer->fire();
        QCoreApplication::sendPostedEvents();
    }
    static void deliver(QWidget* to, QEvent&& event) {
        QApplication::sendEvent(to, &event);
        QCoreApplication::sendPostedEvents();
    }
    static void space(QWidget* to, QEvent::Type type) {
        deliver(to, QKeyEvent(type, Qt::Key_Space, Qt::NoModifier));
    }
    // A press, a drag towards the top left and a release on the picture, as the window system sends them.
    void dragOnPicture() {
        QWidget* canvas = w->Canvas1->widget();
        const auto mouse = [canvas](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
            deliver(canvas, QMouseEvent(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier));
        };
        mouse(QEvent::MouseMove, {300, 300}, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            mouse(QEvent::MouseMove, {300 - 40 * step, 300 - 30 * step}, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {140, 180}, Qt::NoButton);
    }
};

// A drag with Space held pans the picture and leaves the focused control as it was, also when the
// release of Space reaches that control; Space pressed and released there with no press between
// still acts on it, as a click does.
TEST_F(SpaceHand, ADragWithSpaceHeldPansAndLeavesTheFocusedControlAlone) {
    const platform::Color black = platform::RGB(0, 0, 0);
    const struct {
        const char* control;
        const char* tool;                // chosen before
        std::function<QWidget*()> focus; // puts the focus on the control
        std::function<bool()> actedOn;   // whether Space acted on it
    } cases[] = {
        {"tool button", "PencilTool",
         [this] {
             w->MarqueeToolCanvas->widget()->setFocus(Qt::TabFocusReason);
             return w->MarqueeToolCanvas->widget();
         },
         [this] { return w->selectedTool == "MarqueeTool"; }},
        {"palette cell", "PencilTool",
         [this] {
             QWidget* palette = w->ColorsPaletteCanvas->widget();
             palette->setFocus(Qt::BacktabFocusReason); // Shift+Tab from the picture: the cells
             QTest::keyClick(palette, Qt::Key_Down);
             QTest::keyClick(palette, Qt::Key_Down);
             return palette;
         },
         [this, black] { return w->currentForegroundColor != black; }},
        {"check box", "OvalTool",
         [this] {
             w->FilledCheckbox->widget()->setFocus(Qt::TabFocusReason);
             return w->FilledCheckbox->widget();
         },
         [this] { return w->FilledCheckbox->value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        w->setSelectedToolTo(c.tool);
        w->currentForegroundColor = black;
        w->ScrollBarX->setValue(0);
        w->ScrollBarY->setValue(0);
        QWidget* control = c.focus();
        ASSERT_TRUE(control->hasFocus());

        space(control, QEvent::KeyPress);
        tick();
        ASSERT_EQ(w->currentTool, "HandTool");
        dragOnPicture();
        space(control, QEvent::KeyRelease);
        tick();
        EXPECT_GT(w->distanceScrolledX, 0);
        EXPECT_GT(w->distanceScrolledY, 0);
        EXPECT_FALSE(c.actedOn());
        EXPECT_EQ(w->selectedTool, c.tool);

        // A plain tap on the control.
        control->setFocus(Qt::OtherFocusReason);
        space(control, QEvent::KeyPress);
        space(control, QEvent::KeyRelease);
        EXPECT_TRUE(c.actedOn());
    }
}

} // namespace
} // namespace apptest
