/*
 * Builds small windows from control rows and checks how each row's properties become Qt widgets.
 * One test draws a centred label and measures where its dark pixels land. Another opens a
 * contextual menu through the fixture's seams: queued choices decide each popup's outcome, and a
 * log records the rows shown. The last test checks text conversion, font size, captions, moving a
 * nested control and line geometry. Every test makes its window with Window::create and reads it
 * back through find or control.
 */
#include "test_window.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>

#include <cstdlib>
#include <utility>

namespace platform::testing {
namespace {

using ControlPropertiesTest = PlatformTest;

// The rows of a label's picture holding ink (dark pixels): first and last.
std::pair<int, int> inkRows(QWidget* widget) {
    // Converting to 8-bit grey gives one byte per pixel, so a single threshold of 128 separates
    // ink from background whatever the label's colours.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // Both stay -1 when no row holds a dark pixel; the caller asserts first >= 0 to catch an empty
    // picture.
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] < 128) {
                // Only the first dark row sets first, while every dark row moves last down.
                // Breaking after the first dark pixel skips the rest of that row, since one pixel
                // is enough to mark it.
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(ControlPropertiesTest, SingleLineTextSitsWholeInTheMiddleOfItsHeight) {
    // Pairs of text size and label height, all checked in the same 57-pixel-wide label.
    const struct {
        int textSize;
        int height;
    } cases[] = {{11, 20}, {13, 20}, {10, 15}, {14, 29}};
    for (const auto& c : cases) {
        auto* window = Window::create<TestWindow>(WindowLayout{},
                                                  std::vector<ControlRow>{{.kind = ControlKind::StaticText,
                                                                           .name = "ZoomText",
                                                                           .width = 57,
                                                                           .height = c.height,
                                                                           .text = "100%",
                                                                           .textSize = c.textSize,
                                                                           .align = TextAlign::Center}});
        QWidget* label = window->control("ZoomText")->widget();
        const auto [first, last] = inkRows(label);
        ASSERT_GE(first, 0) << c.textSize;
        // Clear of both edges, about as far from each.
        EXPECT_GE(first, 2) << c.textSize << " in " << c.height;
        EXPECT_LE(last, c.height - 2) << c.textSize << " in " << c.height;
        // The top margin is first and the bottom margin is height - 1 - last. For example, in a
        // 20-pixel label with ink on rows 5 to 13, the margins are 5 and 6, a difference of 1,
        // within the allowed 3.
        EXPECT_LE(std::abs(first - (c.height - 1 - last)), 3) << c.textSize << " in " << c.height;
        // Each case builds its own window, so the previous one is deleted before the next
        // iteration.
        delete window;
    }
}

TEST_F(ControlPropertiesTest, ContextualMenuRowsAddedInOpenAndChosenThroughTheSeam) {
    QStringList chosen;
    TestWindow::Hooks hooks;
    // The bind hook runs while Window::create builds the window, so the menu's open and action
    // handlers are set before the test reaches it.
    hooks.bind = [&](TestWindow& w) {
        auto* menu = w.find<ContextualMenu>("ZoomContextualMenu");
        // Rows are added inside open, so they exist only once a popup starts. Before any popUp the
        // menu has no widget, as the check below shows.
        menu->open = [menu] {
            for (const char* row : {"25%", "50%", "100%"})
                menu->addRow(row);
        };
        menu->action = [&](const QString& row) { chosen << row; };
    };
    auto* window = Window::create<TestWindow>(
        WindowLayout{},
        std::vector<ControlRow>{{.kind = ControlKind::ContextualMenu, .name = "ZoomContextualMenu"}}, hooks);
    auto* menu = window->find<ContextualMenu>("ZoomContextualMenu");
    EXPECT_EQ(menu->widget(), nullptr);
    // The queued choices are consumed one per popUp: index 2 picks the third row, "100%", and -1
    // dismisses the second popup without calling action.
    seams.menuChoices = {2, -1};
    menu->popUp();
    menu->popUp(); // dismissed
    EXPECT_EQ(chosen, QStringList{"100%"});
    ASSERT_EQ(seams.menusShown.size(), 2u);
    // Only the first popup's rows are compared; that log entry shows the rows open had added by
    // the time the menu was shown.
    EXPECT_EQ(seams.menusShown[0], QStringList({"25%", "50%", "100%"}));
}

TEST_F(ControlPropertiesTest, TextsCaptionsAndLines) {
    auto* window = Window::create<TestWindow>(
        WindowLayout{},
        std::vector<ControlRow>{
            {.kind = ControlKind::StaticText,
             .name = "Description",
             .left = 20,
             .top = 155,
             .width = 243,
             .height = 39,
             .text = "Create images and edit pixel art.\rSave pictures in multiple file formats.",
             .textSize = 11,
             .align = TextAlign::Center,
             .multiline = true},
            {.kind = ControlKind::GroupBox,
             .name = "NewSizeGroupBox",
             .left = 20,
             .top = 60,
             .width = 336,
             .height = 96,
             .text = "Size:"},
            {.kind = ControlKind::StaticText,
             .name = "WidthText",
             .left = 90,
             .top = 92,
             .width = 120,
             .height = 20,
             .parent = "NewSizeGroupBox",
             .text = "Width:",
             .bold = true,
             .align = TextAlign::Right,
             .enabled = false},
            {.kind = ControlKind::Line,
             .name = "LowerLeftLine",
             .x1 = -1,
             .y1 = 456,
             .x2 = 57,
             .y2 = 456,
             .lineColor = RGB(128, 128, 128)},
        });
    auto* description = window->find<StaticText>("Description");
    auto* label = static_cast<QLabel*>(description->widget());
    // The carriage return in the row's text becomes a newline in the QLabel.
    EXPECT_EQ(label->text(), "Create images and edit pixel art.\nSave pictures in multiple file formats.");
    EXPECT_TRUE(label->wordWrap());
    // The table's 11 pixels, in points: a larger user font or font resolution makes it larger.
    EXPECT_EQ(label->font().pointSizeF(), 8.25);
    EXPECT_EQ(description->textSize(), 11);
    EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);

    auto* width = window->find<StaticText>("WidthText");
    EXPECT_FALSE(width->widget()->isEnabled());
    EXPECT_TRUE(width->bold());
    width->setText("Height:");
    // setText also updates the accessible name, not just the visible text.
    EXPECT_EQ(width->widget()->accessibleName(), "Height:");

    auto* group = window->find<GroupBox>("NewSizeGroupBox");
    group->setCaption("New Size: 1.2 MB");
    EXPECT_EQ(static_cast<QGroupBox*>(group->widget())->title(), "New Size: 1.2 MB");
    group->setLeft(30); // the nested label travels with its box
    // The label was declared at left 90 inside the group box at 20. Moving the box to 30 shifts
    // the label by the same 10, so left() reports window coordinates.
    EXPECT_EQ(width->left(), 100);

    auto* line = window->find<Line>("LowerLeftLine");
    line->setY1(285);
    line->setY2(285);
    // bounds keeps the row's endpoints: width is x2 - x1 = 57 - (-1) = 58, and height is 0 for a
    // horizontal line.
    EXPECT_EQ(line->bounds(), QRect(-1, 285, 58, 0));
    // The widget is one pixel larger than the bounds on each axis, so it covers both endpoints and
    // a flat line still gets a 1-pixel-high widget.
    EXPECT_EQ(line->widget()->geometry(), QRect(-1, 285, 59, 1));
    // The line lets mouse events through to whatever lies under it.
    EXPECT_TRUE(line->widget()->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
} // namespace platform::testing
