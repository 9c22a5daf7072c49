/*
 * Tests how a window is built from a table of control rows, and how each control's locks place it
 * when the window is resized. documentControls gives one row per control in the order the window
 * must build them, including a nested control, a line and a timer. documentLayout gives the 719 x
 * 471 window the table was laid out for. Every expected rectangle follows from that table's
 * margins: a control locked to a side keeps its distance to it, and one locked to opposite sides
 * stretches.
 */
#include "test_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWindow>

namespace platform::testing {
namespace {

// The document window's table, trimmed to controls that show every kind of lock.
std::vector<ControlRow> documentControls() {
    // At 719 x 471, Canvas1 ends at 704 across and 456 down, 15 pixels from the right and bottom
    // edges. ScrollBarY starts 15 from the right, ScrollBarX 15 from the bottom, ZoomText 17 from
    // the bottom, and InfoText ends 5 from the right. The lock tests rely on these margins.
    return {
        {.kind = ControlKind::Canvas,
         .name = "Canvas1",
         .left = 58,
         .top = 30,
         .width = 646,
         .height = 426,
         .locks = LockAll},
        {.kind = ControlKind::Timer, .name = "MarqueeTimer", .mode = TimerMode::Multiple, .period = 10},
        {.kind = ControlKind::Line,
         .name = "Line1",
         .x1 = 57,
         .y1 = 29,
         .x2 = 4052,
         .y2 = 29,
         .lineColor = RGB(128, 128, 128)},
        {.kind = ControlKind::Canvas,
         .name = "PencilToolCanvas",
         .left = 115,
         .top = 3,
         .width = 23,
         .height = 25,
         .accessibleName = "Pencil"},
        {.kind = ControlKind::ScrollBar,
         .name = "ScrollBarY",
         .left = 704,
         .top = 30,
         .width = 16,
         .height = 426,
         .locks = LockTop | LockRight | LockBottom,
         .lineStep = 16,
         .pageStep = 20},
        {.kind = ControlKind::ScrollBar,
         .name = "ScrollBarX",
         .left = 58,
         .top = 456,
         .width = 646,
         .height = 16,
         .locks = LockLeft | LockRight | LockBottom,
         .lineStep = 16,
         .pageStep = 20},
        {.kind = ControlKind::StaticText,
         .name = "ZoomText",
         .left = 0,
         .top = 454,
         .width = 57,
         .height = 20,
         .locks = LockBottom,
         .text = "100%",
         .textSize = 11,
         .align = TextAlign::Center},
        {.kind = ControlKind::Canvas,
         .name = "ColorsPaletteCanvas",
         .left = 0,
         .top = 2,
         .width = 56,
         .height = 454,
         .locks = LockTop | LockBottom},
        {.kind = ControlKind::Canvas,
         .name = "ThicknessNumberCanvas",
         .left = 375,
         .top = 3,
         .width = 27,
         .height = 25},
        {.kind = ControlKind::StaticText,
         .name = "ThicknessText",
         .left = 380,
         .top = 4,
         .width = 20,
         .height = 20,
         .parent = "ThicknessNumberCanvas",
         .text = "1",
         .align = TextAlign::Center},
        {.kind = ControlKind::CheckBox,
         .name = "FilledCheckbox",
         .left = 437,
         .top = 4,
         .width = 52,
         .height = 20,
         .text = "Filled",
         .textSize = 11},
        {.kind = ControlKind::StaticText,
         .name = "InfoText",
         .left = 603,
         .top = 4,
         .width = 111,
         .height = 20,
         .locks = LockLeft | LockRight,
         .align = TextAlign::Right},
    };
}

WindowLayout documentLayout() {
    WindowLayout spec;
    spec.width = 719;
    spec.height = 471;
    spec.minWidth = 300;
    spec.minHeight = 100;
    spec.maxWidth = 1040;
    spec.maxHeight = 816;
    spec.hasBackColor = true;
    spec.backColor = RGB(237, 237, 237);
    return spec;
}

using LayoutTest = PlatformTest;

TEST_F(LayoutTest, BuildsControlsInTableOrderAtTheirPlaces) {
    const auto table = documentControls();
    auto* window = Window::create<TestWindow>(documentLayout(), table);

    // controls() keeps table order, so index i matches row i.
    ASSERT_EQ(window->controls().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const Control* control = window->controls()[i];
        SCOPED_TRACE(table[i].name.toStdString());
        EXPECT_EQ(control->name(), table[i].name);
        EXPECT_EQ(control->kind(), table[i].kind);
        // Timers have no rectangle, and the line's bounds are checked separately below.
        if (table[i].kind == ControlKind::Timer || table[i].kind == ControlKind::Line)
            continue;
        EXPECT_EQ(control->bounds(), QRect(table[i].left, table[i].top, table[i].width, table[i].height));
        // The position is mapped through the widget's parent, so nested controls are still
        // compared in content coordinates.
        EXPECT_EQ(control->widget()->parentWidget()->mapTo(window->content(), control->widget()->pos()),
                  QPoint(table[i].left, table[i].top));
        EXPECT_EQ(control->widget()->size(), QSize(table[i].width, table[i].height));
    }
    EXPECT_EQ(window->width(), 719);
    EXPECT_EQ(window->height(), 471);
    EXPECT_EQ(window->content()->size(), QSize(719, 471));

    // Nested: placed inside its parent, still reported in window coordinates.
    auto* thickness = window->find<StaticText>("thicknesstext");
    ASSERT_NE(thickness, nullptr);
    EXPECT_EQ(thickness->widget()->parentWidget(), window->control("ThicknessNumberCanvas")->widget());
    // ThicknessText at 380,4 sits inside ThicknessNumberCanvas at 375,3, so its widget is at 5,1
    // within the parent.
    EXPECT_EQ(thickness->widget()->pos(), QPoint(5, 1));

    // Lines keep their ends; the widget covers the pen.
    auto* line = window->find<Line>("Line1");
    // Bounds keep the end points: 4052 - 57 = 3995 wide and 0 high for this horizontal line. The
    // widget adds one pixel in each direction so the pen has room to draw.
    EXPECT_EQ(line->bounds(), QRect(57, 29, 3995, 0));
    EXPECT_EQ(line->widget()->geometry(), QRect(57, 29, 3996, 1));

    EXPECT_EQ(window->control("PencilToolCanvas")->widget()->accessibleName(), "Pencil");
    // The check box's row gives no accessible name, and its text Filled is what the widget
    // reports.
    EXPECT_EQ(window->control("FilledCheckbox")->widget()->accessibleName(), "Filled");
    EXPECT_EQ(window->find<Canvas>("ZoomText"), nullptr); // wrong class
    EXPECT_EQ(window->control("NoSuchControl"), nullptr);
}

// Only rows marked to accept focus take it; the rest stay out of the Tab chain.
TEST_F(LayoutTest, ControlsNotMarkedToAcceptFocusTakeNone) {
    auto* window = Window::create<TestWindow>(documentLayout(), documentControls());
    for (const Control* control : window->controls()) {
        // No row in this table is marked to accept focus, so every widget must report Qt::NoFocus.
        if (control->widget()) {
            EXPECT_EQ(control->widget()->focusPolicy(), Qt::NoFocus) << control->name().toStdString();
        }
    }
}

// Titles are file names and typed names: Qt's "[*]" mark and "&" must show as written.
TEST_F(LayoutTest, TitlesShowExactlyAsWritten) {
    auto* window = Window::create<TestWindow>(documentLayout(), documentControls());
    // The list covers Qt's [*] mark, repeated marks, an ampersand and the empty string. Both
    // title() and the native window's title must give each one back unchanged.
    for (const QString title : {"a[*].png", "[*][*]", "Tom & Jerry", ""}) {
        window->setTitle(title);
        EXPECT_EQ(window->title(), title);
        ASSERT_TRUE(window->frame()->windowHandle());
        EXPECT_EQ(window->frame()->windowHandle()->title(), title);
    }
}

struct LockCase {
    int width;
    int height;
};

class LockTest : public PlatformTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, LocksPlaceControlsForAnySize) {
    const auto [w, h] = GetParam();
    auto* window = Window::create<TestWindow>(documentLayout(), documentControls());
    window->setSize(w, h);
    // Twice, so that a later size is computed from the layout and not from the previous size.
    window->setSize(w + 37, h + 11);
    window->setSize(w, h);

    // At 719 x 471, this gives 58,30,646,426, exactly the table's row.
    EXPECT_EQ(window->control("Canvas1")->bounds(), QRect(58, 30, w - 73, h - 45));
    EXPECT_EQ(window->control("ScrollBarY")->bounds(), QRect(w - 15, 30, 16, h - 45));
    EXPECT_EQ(window->control("ScrollBarX")->bounds(), QRect(58, h - 15, w - 73, 16));
    // Locked top and bottom only, the palette keeps its width and stretches, with height h - 2 -
    // 15.
    EXPECT_EQ(window->control("ColorsPaletteCanvas")->bounds(), QRect(0, 2, 56, h - 17));
    // Locked only to the bottom, ZoomText keeps its size while its top follows at h - 17.
    EXPECT_EQ(window->control("ZoomText")->bounds(), QRect(0, h - 17, 57, 20));
    // Locked left and right, InfoText keeps left 603 and a right margin of 5. At 479 wide that
    // leaves 479 - 5 - 603 = -129, which is held at 0.
    EXPECT_EQ(window->control("InfoText")->bounds(), QRect(603, 4, std::max(0, w - 5 - 603), 20));
    // Rows without locks stay where the table put them, and the nested text stays put as well.
    EXPECT_EQ(window->control("PencilToolCanvas")->bounds(), QRect(115, 3, 23, 25));
    EXPECT_EQ(window->control("ThicknessText")->bounds(), QRect(380, 4, 20, 20));
    EXPECT_EQ(window->control("Canvas1")->widget()->geometry(), QRect(58, 30, w - 73, h - 45));
}

// The cases are the table's own size, the geometry tests' minimum, the maximum, and a wide but
// short window.
INSTANTIATE_TEST_SUITE_P(Sizes, LockTest,
                         ::testing::Values(LockCase{719, 471}, LockCase{479, 294}, LockCase{1040, 816},
                                           LockCase{800, 300}));

TEST_F(LayoutTest, ControlMovedByCodeKeepsItsLocksFromThere) {
    auto* window = Window::create<TestWindow>(documentLayout(), documentControls());
    window->setSize(800, 500);
    auto* bar = window->control("ScrollBarY");
    bar->setTop(40); // now 40 from the top, still locked right and bottom
    window->setSize(900, 520);
    // At 800 x 500, moving the top to 40 keeps the height of 455, so the bar now ends 5 from the
    // bottom. At 900 x 520, the right lock gives 900 - 15 = 885 and the bottom lock gives 520 - 5
    // - 40 = 475.
    EXPECT_EQ(bar->bounds(), QRect(885, 40, 16, 475));
}

} // namespace
} // namespace platform::testing
