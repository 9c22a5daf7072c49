/*
 * Tests how a window's size, position and collapsed state follow user actions on its frame and
 * calls from code. GeometryTest::make builds a 500 x 400 window with size limits and one Canvas
 * locked on all four sides, then clears the log. The log shows which events fired and in what
 * order. Resizing or moving frame() plays the window system's part, while setSize, setPosition and
 * the limit setters are the path taken by code.
 */
#include "test_window.h"

namespace platform::testing {
namespace {

class GeometryTest : public PlatformTest {
protected:
    // Canvas1 spans 58..485 across and 30..385 down, leaving 15 pixels to the right and below in
    // the 500 x 400 window. Locked on all sides, it keeps those margins, so after any resize it is
    // width - 73 wide and height - 45 high.
    TestWindow* make(TestWindow::Hooks hooks = {}) {
        WindowLayout spec;
        spec.width = 500;
        spec.height = 400;
        spec.minWidth = 479;
        spec.minHeight = 294;
        spec.maxWidth = 1040;
        spec.maxHeight = 816;
        auto* window = Window::create<TestWindow>(spec,
                                                  std::vector<ControlRow>{{.kind = ControlKind::Canvas,
                                                                           .name = "Canvas1",
                                                                           .left = 58,
                                                                           .top = 30,
                                                                           .width = 427,
                                                                           .height = 355,
                                                                           .locks = LockAll}},
                                                  hooks);
        // Creation logs events of its own, so clearing here lets each test compare the log from an
        // empty start.
        window->log.clear();
        return window;
    }
};

struct UserResize {
    QSize asked;
    QSize held;
};

class UserResizeTest : public GeometryTest, public ::testing::WithParamInterface<UserResize> {};

TEST_P(UserResizeTest, UserResizeIsHeldWithinTheLimits) {
    auto* window = make();
    window->frame()->resize(GetParam().asked); // as the window system would
    const QSize held = GetParam().held;
    EXPECT_EQ(QSize(window->width(), window->height()), held);
    EXPECT_EQ(window->frame()->size(), held);
    EXPECT_EQ(window->control("Canvas1")->bounds(), QRect(58, 30, held.width() - 73, held.height() - 45));
    // One Resized event is logged, reporting the size after clamping rather than the size asked
    // for.
    EXPECT_EQ(window->log, QStringList{QStringLiteral("Resized %1x%2").arg(held.width()).arg(held.height())});
}

// Each dimension is clamped on its own. For example, 1041 x 293 becomes 1040 x 294: the maximum
// holds the width and the minimum raises the height.
INSTANTIATE_TEST_SUITE_P(Sizes, UserResizeTest,
                         ::testing::Values(UserResize{{700, 500}, {700, 500}},
                                           UserResize{{200, 100}, {479, 294}},
                                           UserResize{{3000, 2000}, {1040, 816}},
                                           UserResize{{1041, 293}, {1040, 294}}));

TEST_F(GeometryTest, LimitsChangedByCodeDoNotShrinkTheWindowButHoldTheNextUserResize) {
    auto* window = make();
    window->setSize(900, 700);
    // Lowering the maximum below the current size leaves the window 900 wide. The limit applies
    // only at the next resize by the user.
    window->setMaxWidth(600);
    window->setMaxHeight(500);
    EXPECT_EQ(window->width(), 900); // Qt's own constraints would have shrunk it here
    window->frame()->resize(950, 750);
    EXPECT_EQ(window->width(), 600);
    EXPECT_EQ(window->height(), 500);
    // The minimum wins over a smaller maximum.
    window->setMaxWidth(100);
    window->frame()->resize(300, 300);
    // With the maximum at 100 and the minimum at 479, the 300-wide request ends at 479.
    EXPECT_EQ(window->width(), 479);
}

TEST_F(GeometryTest, CodeSizesRaiseResizedButNotFromInsideResized) {
    TestWindow* self = nullptr;
    TestWindow::Hooks hooks;
    // Snap the width to even numbers, as a resize handler may do.
    hooks.resized = [&] {
        if (self->width() % 2)
            self->setWidth(self->width() + 1);
    };
    // The hook reads self, so self must be set before the first setSize below.
    auto* window = make(hooks);
    self = window;
    window->setSize(601, 450);
    // 601 raises Resized once. The hook's setWidth(602) inside the handler changes the size but
    // raises no second event, so the log holds only the 601 entry while the canvas follows the
    // final 602 (602 - 73 = 529).
    EXPECT_EQ(window->width(), 602);
    EXPECT_EQ(window->control("Canvas1")->width(), 602 - 73);
    EXPECT_EQ(window->log, QStringList{"Resized 601x450"});
    window->log.clear();
    window->setSize(602, 450); // no change, no event
    EXPECT_TRUE(window->log.isEmpty());
}

TEST_F(GeometryTest, PositionIsTheContentsAndMovesRaiseMoved) {
    auto* window = make();
    window->setPosition(40, 60);
    EXPECT_EQ(window->left(), 40);
    EXPECT_EQ(window->top(), 60);
    EXPECT_EQ(window->frame()->geometry().topLeft(), QPoint(40, 60));
    window->frame()->move(100, 120); // the user drags it (by its frame)
    // frame()->move places the frame including its decorations, while geometry() excludes them. So
    // left and top match the frame's inner geometry and lie at or beyond 100, 120.
    EXPECT_EQ(window->left(), window->frame()->geometry().left());
    EXPECT_EQ(window->top(), window->frame()->geometry().top());
    EXPECT_GE(window->left(), 100);
    // One Moved comes from setPosition and one from the drag.
    EXPECT_EQ(window->log, QStringList({"Moved", "Moved"}));
}

TEST_F(GeometryTest, CollapsingAndRestoring) {
    auto* window = make();
    window->setCollapsed(true);
    EXPECT_TRUE(window->collapsed());
    window->setCollapsed(false);
    EXPECT_FALSE(window->collapsed());
    EXPECT_EQ(window->log, QStringList({"Minimize", "Restore"}));
}

TEST_F(GeometryTest, ClickOnTheBackgroundIsTheWindowsMouseDown) {
    auto* window = make();
    // The point 5,460 lies outside Canvas1 (58..485 by 30..385), so the click lands on the window
    // background. The window's own MouseDown is logged, and its false result is passed back.
    EXPECT_FALSE(window->raiseMouseDown(5, 460));
    EXPECT_EQ(window->log, QStringList{"MouseDown 5,460"});
}

TEST_F(GeometryTest, DialogsAreCentredOnTheScreen) {
    // The screen rect given through seams is what the dialog is centred on.
    seams.screen = QRect(0, 0, 1000, 800);
    auto* dialog = Window::create<TestWindow>(dialogLayout(300, 120), std::vector<ControlRow>{});
    EXPECT_EQ(QRect(dialog->left(), dialog->top(), dialog->width(), dialog->height()).center(),
              QRect(0, 0, 1000, 800).center());
}

} // namespace
} // namespace platform::testing
