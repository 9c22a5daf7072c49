// What a screen reader is told about controls built from a layout table, read through QAccessible
// as the accessibility bridge reads it; the keys every window answers (focus on open, Escape).
#include "platform/accessibility.h"
#include "test_window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QTest>

namespace platform::testing {
namespace {

// A dialog row by row: a field labelled on its left with a unit after it, a field labelled above,
// a pop-up, a decorative line, and canvases in each role.
std::vector<ControlRow> table() {
    // Row order matters to later tests: table()[0] is the OK button, reused on its own, and
    // table()[2] is DegreesField, disabled in the focus test. Labels are matched by placement.
    // StaticText1 and UnitText share DegreesField's top of 14 and sit to its left and right.
    // CaptionText has the same left of 180 as HistoryEditField and sits above it. FormatText
    // shares PopupMenu1's row. NumberText is a child of NumberCanvas.
    return {
        {.kind = ControlKind::PushButton,
         .name = "OKButton",
         .left = 200,
         .top = 120,
         .width = 70,
         .height = 20,
         .text = "OK",
         .tabIndex = 0,
         .acceptFocus = true,
         .defaultButton = true},
        {.kind = ControlKind::StaticText,
         .name = "StaticText1",
         .left = 20,
         .top = 14,
         .width = 55,
         .height = 20,
         .text = "Angle:"},
        {.kind = ControlKind::EditField,
         .name = "DegreesField",
         .left = 68,
         .top = 14,
         .width = 60,
         .height = 22,
         .text = "100",
         .tabIndex = 1},
        {.kind = ControlKind::StaticText,
         .name = "UnitText",
         .left = 132,
         .top = 14,
         .width = 40,
         .height = 20,
         .text = "Pixels"},
        {.kind = ControlKind::StaticText,
         .name = "CaptionText",
         .left = 180,
         .top = 14,
         .width = 100,
         .height = 20,
         .text = "Maximum History States:"},
        {.kind = ControlKind::EditField,
         .name = "HistoryEditField",
         .left = 180,
         .top = 40,
         .width = 60,
         .height = 22,
         .tabIndex = 2},
        {.kind = ControlKind::StaticText,
         .name = "FormatText",
         .left = 20,
         .top = 70,
         .width = 150,
         .height = 20,
         .text = "Default image File Format:"},
        {.kind = ControlKind::PopupMenu,
         .name = "PopupMenu1",
         .left = 170,
         .top = 70,
         .width = 80,
         .height = 20,
         .rows = {"PNG", "JPEG"},
         .listIndex = 0},
        {.kind = ControlKind::Line, .name = "Line1", .x1 = 0, .y1 = 100, .x2 = 300, .y2 = 100},
        {.kind = ControlKind::Separator,
         .name = "Separator1",
         .left = 0,
         .top = 104,
         .width = 300,
         .height = 4},
        {.kind = ControlKind::StaticText,
         .name = "InfoText",
         .left = 0,
         .top = 110,
         .width = 100,
         .height = 20},
        {.kind = ControlKind::Canvas,
         .name = "PencilToolCanvas",
         .left = 0,
         .top = 130,
         .width = 23,
         .height = 25,
         .accessibleName = "Pencil",
         .accessibleDescription = "Key B",
         .accessibleRole = AccessibleRole::RadioButton},
        {.kind = ControlKind::Canvas,
         .name = "ArrowsCanvas",
         .left = 30,
         .top = 130,
         .width = 20,
         .height = 25,
         .accessibleName = "Thickness arrows",
         .accessibleRole = AccessibleRole::Button},
        {.kind = ControlKind::Canvas,
         .name = "NumberCanvas",
         .left = 60,
         .top = 130,
         .width = 27,
         .height = 25,
         .accessibleName = "Thickness",
         .accessibleRole = AccessibleRole::PopUpButton},
        {.kind = ControlKind::StaticText,
         .name = "NumberText",
         .left = 62,
         .top = 132,
         .width = 20,
         .height = 20,
         .parent = "NumberCanvas",
         .text = "3"},
        {.kind = ControlKind::Canvas,
         .name = "IconCanvas",
         .left = 90,
         .top = 130,
         .width = 20,
         .height = 20,
         .accessibleName = "Icon",
         .accessibleRole = AccessibleRole::Picture},
        {.kind = ControlKind::Canvas,
         .name = "Canvas1",
         .left = 120,
         .top = 130,
         .width = 50,
         .height = 20,
         .accessibleName = "Picture"},
    };
}

// Looks a control up by its table name and asks QAccessible for the interface of its widget, as a
// screen reader would.
QAccessibleInterface* accessible(Window& window, const char* name) {
    return QAccessible::queryAccessibleInterface(window.control(name)->widget());
}

// The names of the children a screen reader is shown, in order.
QStringList childNames(QAccessibleInterface* parent) {
    // Uses each child's objectName, so the result names table rows; a control left out of the
    // accessible tree is absent even though its widget exists.
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i)
        names << parent->child(i)->object()->objectName();
    return names;
}

// Adds nothing to PlatformTest; each test builds its own window.
class AccessibilityTest : public PlatformTest {};

TEST_F(AccessibilityTest, ControlsReportTheirRoleNameAndDescription) {
    // Built from dialogLayout and not made visible; roles and texts are read without showing the
    // window.
    auto* window = Window::create<TestWindow>(dialogLayout(300, 160), table());
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
    } cases[] = {
        {"DegreesField", QAccessible::EditableText, "Angle", "Pixels"}, // never its text "100"
        {"HistoryEditField", QAccessible::EditableText, "Maximum History States", ""},
        {"InfoText", QAccessible::StaticText, "", ""}, // what it says: nothing yet, never "InfoText"
        {"PencilToolCanvas", QAccessible::RadioButton, "Pencil", "Key B"},
        {"ArrowsCanvas", QAccessible::Button, "Thickness arrows", ""},
        {"NumberCanvas", QAccessible::ComboBox, "Thickness", ""},
        {"IconCanvas", QAccessible::Graphic, "Icon", ""},
        {"Canvas1", QAccessible::Canvas, "Picture", ""},
        {"OKButton", QAccessible::Button, "OK", ""},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* control = accessible(*window, c.control);
        ASSERT_TRUE(control) << c.control;
        EXPECT_EQ(control->role(), c.role) << c.control;
        EXPECT_EQ(control->text(QAccessible::Name), c.name) << c.control;
        EXPECT_EQ(control->text(QAccessible::Description), c.description) << c.control;
    }
    // The pop-up button's value comes from NumberText, the static text placed inside it.
    EXPECT_EQ(accessible(*window, "NumberCanvas")->text(QAccessible::Value), "3");
    // ... also as its text, where screen readers look for the value of a pop-up button.
    QAccessibleTextInterface* shown = accessible(*window, "NumberCanvas")->textInterface();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(0, shown->characterCount()), "3");
    // Only the pop-up role offers a text interface; a plain button role such as ArrowsCanvas has
    // none.
    EXPECT_FALSE(accessible(*window, "ArrowsCanvas")->textInterface());
    // A pop-up's name here is its value; its label is its relation.
    for (const char* control : {"PopupMenu1", "DegreesField"}) {
        // Exactly one label relation each: the text on the control's left or, for the pop-up,
        // FormatText on its row; UnitText is never the label.
        const auto labels = accessible(*window, control)->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << control;
        EXPECT_EQ(labels.front().first->object(), control == QString("PopupMenu1")
                                                      ? window->control("FormatText")->widget()
                                                      : window->control("StaticText1")->widget());
    }
    // The name follows a later setText, so it is read when asked rather than kept from creation.
    window->find<StaticText>("InfoText")->setText("12, 34");
    EXPECT_EQ(accessible(*window, "InfoText")->text(QAccessible::Name), "12, 34");
}

TEST_F(AccessibilityTest, DecorationIsLeftOutAndTheChosenToolButtonIsChecked) {
    auto* window = Window::create<TestWindow>(dialogLayout(300, 160), table());
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(window->content());
    const QStringList shown = childNames(content);
    // The line and the separator only draw, so they are left out of the children while named
    // canvases stay.
    EXPECT_FALSE(shown.contains("Line1"));
    EXPECT_FALSE(shown.contains("Separator1"));
    EXPECT_TRUE(shown.contains("PencilToolCanvas"));
    // Every child must report its own position back; indices must stay consistent once decoration
    // is skipped.
    for (int i = 0; i < content->childCount(); ++i)
        EXPECT_EQ(content->indexOfChild(content->child(i)), i);
    EXPECT_EQ(childNames(accessible(*window, "NumberCanvas")), QStringList{"NumberText"});

    auto* pencil = window->find<Canvas>("PencilToolCanvas");
    QAccessibleInterface* button = accessible(*window, "PencilToolCanvas");
    // Checkable comes from the RadioButton role, and checked tracks setChecked both ways; the
    // Button-role ArrowsCanvas is not checkable.
    EXPECT_TRUE(button->state().checkable);
    EXPECT_FALSE(button->state().checked);
    pencil->setChecked(true);
    EXPECT_TRUE(button->state().checked);
    pencil->setChecked(false);
    EXPECT_FALSE(button->state().checked);
    EXPECT_FALSE(accessible(*window, "ArrowsCanvas")->state().checkable);
}

// A tool button, a canvas drawn as parts (two buttons and a grid of five cells, two to a row), a
// drawing area and a picture, with what their events see.
struct FocusWindow {
    TestWindow* window = nullptr;
    // What the bound handlers record, in order; the tests compare it whole.
    QStringList seen;

    // Only the first three rows take focus, at tab indices 0 to 2; IconCanvas is never a Tab stop.
    FocusWindow() {
        const std::vector<ControlRow> rows{
            {.kind = ControlKind::Canvas,
             .name = "ToolCanvas",
             .left = 0,
             .top = 0,
             .width = 22,
             .height = 24,
             .tabIndex = 0,
             .acceptFocus = true,
             .accessibleName = "Pencil",
             .accessibleRole = AccessibleRole::RadioButton},
            {.kind = ControlKind::Canvas,
             .name = "PartsCanvas",
             .left = 0,
             .top = 30,
             .width = 60,
             .height = 100,
             .tabIndex = 1,
             .acceptFocus = true,
             .accessibleName = "Palette",
             .accessibleRole = AccessibleRole::Group},
            {.kind = ControlKind::Canvas,
             .name = "AreaCanvas",
             .left = 70,
             .top = 0,
             .width = 100,
             .height = 100,
             .tabIndex = 2,
             .acceptFocus = true,
             .accessibleName = "Picture"},
            {.kind = ControlKind::Canvas,
             .name = "IconCanvas",
             .left = 180,
             .top = 0,
             .width = 20,
             .height = 20,
             .accessibleName = "Icon",
             .accessibleRole = AccessibleRole::Picture},
        };
        auto spec = dialogLayout(220, 140);
        // Shown so that the frame can become active and receive real focus and key events.
        spec.visible = true;
        TestWindow::Hooks hooks;
        // The hook gets the built window, so find can reach the canvases before the handlers are
        // attached.
        hooks.bind = [this](TestWindow& w) {
            auto* tool = w.find<Canvas>("ToolCanvas");
            tool->mouseDown = [this](int x, int y) {
                seen << QStringLiteral("down %1,%2").arg(x).arg(y);
                return true;
            };
            tool->mouseUp = [this](int x, int y) { seen << QStringLiteral("up %1,%2").arg(x).arg(y); };
            auto* parts = w.find<Canvas>("PartsCanvas");
            // Cell i sits at column i % 2 and row i / 2. Cell 3 is at (20, 60), and cell 4 is at
            // (0, 80), alone on a third row, which gives the short last row the arrow walk tests.
            CanvasPart grid{.name = "Cells", .rect = QRect(0, 40, 40, 60), .columns = 2};
            for (int i = 0; i < 5; ++i)
                grid.cells.push_back({.name = QStringLiteral("Cell %1").arg(i),
                                      .rect = QRect(20 * (i % 2), 40 + 20 * (i / 2), 20, 20)});
            // Parts are numbered in this order: First 0, Second 1 and the grid 2, which is how
            // activate reports them.
            parts->setParts({{.name = "First", .rect = QRect(0, 0, 30, 20)},
                             {.name = "Second", .rect = QRect(30, 0, 30, 20)},
                             grid});
            parts->activate = [this](PartIndex part, bool alternate) {
                seen << QStringLiteral("activate %1 %2%3")
                            .arg(part.part)
                            .arg(part.cell)
                            .arg(alternate ? " alt" : "");
            };
        };
        window = Window::create<TestWindow>(spec, rows, hooks);
        // Waiting for activation lets the first Tab stop take focus before any key is sent.
        window->frame()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->frame()));
    }

    QWidget* widget(const char* name) const { return window->control(name)->widget(); }
    // When the focus widget is a canvas with parts, its focusChild is the focused part or cell, so
    // names read from here can be "Second" or "Cell 4" rather than the canvas.
    QAccessibleInterface* focused() const {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        return control->focusChild() ? control->focusChild() : control;
    }
    QString focusedName() const { return focused()->text(QAccessible::Name); }
    // Always sent to the current focus widget, so each key follows wherever the previous one moved
    // the focus.
    void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(code), modifiers);
    }
};

TEST_F(AccessibilityTest, CanvasButtonsOfferPressAndAnswerSpaceAndReturnAsAClickInTheirMiddle) {
    // The tool button's action list includes toggle; the parts canvas has press and focus only;
    // the drawing area has focus only; the unfocusable icon has none.
    FocusWindow f;
    using A = QAccessibleActionInterface;
    const struct {
        const char* control;
        QStringList actions;
    } cases[] = {
        {"ToolCanvas", {A::pressAction(), A::toggleAction(), A::setFocusAction()}},
        {"PartsCanvas", {A::pressAction(), A::setFocusAction()}},
        {"AreaCanvas", {A::setFocusAction()}}, // a drawing area only takes the keys
        {"IconCanvas", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accessible(*f.window, c.control)->actionInterface()->actionNames(), c.actions) << c.control;

    // Space and Return each become a down and up at 10,11. For the 22 by 24 canvas that matches
    // (22 - 1) / 2 and (24 - 1) / 2 in integer division.
    f.widget("ToolCanvas")->setFocus(Qt::TabFocusReason);
    f.key(Qt::Key_Space);
    f.key(Qt::Key_Return);
    EXPECT_EQ(f.seen, QStringList({"down 10,11", "up 10,11", "down 10,11", "up 10,11"}));
    // The accessible toggle is queued: nothing is recorded until events are processed, then one
    // more down and up arrive.
    accessible(*f.window, "ToolCanvas")->actionInterface()->doAction(A::toggleAction());
    EXPECT_EQ(f.seen.size(), 4) << "a screen reader's press waits for its call to return";
    QCoreApplication::processEvents();
    EXPECT_EQ(f.seen.size(), 6);
    // Keys it does not use are the window's.
    f.key(Qt::Key_Q);
    EXPECT_TRUE(f.window->log.contains("KeyDown q"));
}

TEST_F(AccessibilityTest, TabStepsThroughACanvasPartsAndArrowsWalkItsGridWithoutLeavingIt) {
    FocusWindow f;
    // ToolCanvas has tab index 0, so it holds the focus as soon as the window opens.
    EXPECT_EQ(f.window->frame()->focusWidget(), f.widget("ToolCanvas"));
    QStringList names;
    // The grid is a single Tab stop entered at Cell 0. The drawing area reads as "Picture", and
    // the fifth Tab wraps round to the tool button.
    for (int i = 0; i < 5; ++i) {
        f.key(Qt::Key_Tab);
        names << f.focusedName();
    }
    EXPECT_EQ(names, QStringList({"First", "Second", "Cell 0", "Picture", "Pencil"}));
    // From Pencil, the first Shift+Tab goes to the drawing area and the second goes into the grid,
    // the parts canvas's last stop.
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(f.focusedName(), "Cell 0"); // Shift+Tab enters at the last stop

    // Walking five cells two to a row: edges hold, the short last row too.
    const struct {
        int key;
        const char* cell;
    } steps[] = {{Qt::Key_Left, "Cell 0"},  {Qt::Key_Up, "Cell 0"},   {Qt::Key_Right, "Cell 1"},
                 {Qt::Key_Right, "Cell 1"}, {Qt::Key_Down, "Cell 3"}, {Qt::Key_Down, "Cell 3"},
                 {Qt::Key_Left, "Cell 2"},  {Qt::Key_Down, "Cell 4"}, {Qt::Key_Right, "Cell 4"}};
    for (const auto& s : steps) {
        f.key(s.key);
        EXPECT_EQ(f.focusedName(), s.cell) << s.key;
    }
    EXPECT_FALSE(f.window->log.join(' ').contains("KeyDown")) << "the grid keeps its arrows";
    QAccessibleInterface* cell = f.focused();
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_TRUE(cell->state().focused);
    // Cell 4 is on row 2 of three; between it and PartsCanvas sits the grid's table interface.
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 2);
    EXPECT_EQ(cell->parent()->tableInterface()->rowCount(), 3);
    EXPECT_EQ(cell->parent()->parent(), accessible(*f.window, "PartsCanvas"));
    // Return and Alt+Return activate grid cell 4. Shift+Tab then moves to Second, whose activation
    // reports cell -1 because it has no cells.
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return, Qt::AltModifier);
    f.key(Qt::Key_Tab, Qt::ShiftModifier);
    f.key(Qt::Key_Space);
    EXPECT_EQ(f.seen, QStringList({"activate 2 4", "activate 2 4 alt", "activate 1 -1"}));
    // The grid remembers its last cell, so Tab returns to Cell 4 and not Cell 0.
    f.key(Qt::Key_Tab);
    EXPECT_EQ(f.focusedName(), "Cell 4") << "the grid is entered where it was left";

    // The focus mark is shown over the part, never drawn into the backing picture.
    auto* parts = f.window->find<Canvas>("PartsCanvas");
    // Cell 4 covers x 0 to 20 and y 80 to 100, so (1, 81) lies just inside its corner, while (1,
    // 41) lies inside Cell 0. The grabbed widget shows the mark, but the canvas's backing image
    // does not.
    const QImage marked = parts->widget()->grab().toImage();
    EXPECT_EQ(QColor(marked.pixel(1, 81)), QColor(0, 95, 204));
    EXPECT_NE(QColor(parts->backing()->image().pixel(1, 81)), QColor(0, 95, 204));
    EXPECT_NE(QColor(marked.pixel(1, 41)), QColor(0, 95, 204)) << "only around the focused cell";
    // Moving focus away by mouse removes the mark from the parts canvas and draws it on the
    // drawing area's edge at (0, 50).
    f.widget("AreaCanvas")->setFocus(Qt::MouseFocusReason);
    EXPECT_NE(QColor(parts->widget()->grab().toImage().pixel(1, 81)), QColor(0, 95, 204));
    EXPECT_EQ(QColor(f.widget("AreaCanvas")->grab().toImage().pixel(0, 50)), QColor(0, 95, 204));
}

TEST_F(AccessibilityTest, LabelsNameTheirControlsWithoutTheColon) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{"Width:", "Width"}, {" Height: ", "Height"}, {"Angle", "Angle"}, {"Zoom::", "Zoom"}};
    // Surrounding spaces and every trailing colon go: "Zoom::" becomes "Zoom"; a label without a
    // colon is unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(accessibility::nameFromLabel(c.label), c.name) << c.label;
}

TEST_F(AccessibilityTest, DialogOpensWithItsFirstFieldFocusedAndItsTextSelected) {
    auto spec = dialogLayout(300, 160);
    spec.visible = true;
    // The local copy shadows table(), hence the qualified call for the second window below.
    auto table = platform::testing::table();
    // With DegreesField disabled, focus goes to HistoryEditField, the next field in tab order.
    table[2].enabled = false; // a disabled field is passed over
    auto* window = Window::create<TestWindow>(spec, table);
    auto* history = window->find<EditField>("HistoryEditField");
    EXPECT_EQ(window->frame()->focusWidget(), history->widget());
    auto* second = Window::create<TestWindow>(spec, platform::testing::table());
    auto* degrees = second->find<EditField>("DegreesField");
    EXPECT_EQ(second->frame()->focusWidget(), degrees->widget());
    // The opening field's whole text is selected, so typing replaces it.
    EXPECT_EQ(static_cast<QLineEdit*>(degrees->widget())->selectedText(), "100");

    // With no field, the first control that takes the focus has it.
    auto* buttons = Window::create<TestWindow>(spec, std::vector<ControlRow>{table[0]});
    EXPECT_EQ(buttons->frame()->focusWidget(), buttons->control("OKButton")->widget());
}

TEST_F(AccessibilityTest, EscapeClosesAFixedBoxWithoutCancelButtonAsItsCloseBoxDoes) {
    const struct {
        bool resizable;
        bool closeButton;
        bool closes;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        WindowLayout spec;
        spec.resizable = c.resizable;
        spec.closeButton = c.closeButton;
        auto* window = Window::create<TestWindow>(spec, std::vector<ControlRow>{});
        input::key(window->frame(), Qt::Key_Escape);
        EXPECT_EQ(window->isClosed(), c.closes) << c.resizable << c.closeButton;
        // KeyDown logs the Escape character in every case, whether or not the window closes.
        EXPECT_TRUE(window->log.contains("KeyDown \x1b")) << "the window's KeyDown sees it first";
        EXPECT_EQ(window->log.contains("CancelClose"), c.closes);
        // Deleted here so each case starts with a fresh window.
        delete window;
    }
    // A window that takes Escape itself keeps it.
    WindowLayout spec;
    spec.resizable = false;
    TestWindow::Hooks hooks;
    // A KeyDown that returns true keeps Escape from closing the window.
    hooks.keyDown = [](const QString&) { return true; };
    auto* keeps = Window::create<TestWindow>(spec, std::vector<ControlRow>{}, hooks);
    input::key(keeps->frame(), Qt::Key_Escape);
    EXPECT_FALSE(keeps->isClosed());
}

TEST_F(AccessibilityTest, WindowsAreNamedDialogsOrWindowsAndGroupsLeaveOutWhatOnlyDraws) {
    // A group holding a field, a line and a canvas that nobody named (a bracket beside the field).
    const std::vector<ControlRow> rows{
        {.kind = ControlKind::StaticText,
         .name = "QuestionText",
         .left = 10,
         .top = 4,
         .width = 200,
         .height = 20,
         .text = "Do you want to save changes?"},
        {.kind = ControlKind::GroupBox,
         .name = "SizeGroupBox",
         .left = 10,
         .top = 30,
         .width = 200,
         .height = 80,
         .text = "New Size: 88 KB"},
        {.kind = ControlKind::EditField,
         .name = "WidthField",
         .left = 20,
         .top = 20,
         .width = 60,
         .height = 22,
         .parent = "SizeGroupBox"},
        {.kind = ControlKind::Line,
         .name = "GroupLine",
         .parent = "SizeGroupBox",
         .x1 = 20,
         .y1 = 90,
         .x2 = 180,
         .y2 = 90},
        {.kind = ControlKind::Canvas,
         .name = "BracketCanvas",
         .left = 90,
         .top = 20,
         .width = 22,
         .height = 32,
         .parent = "SizeGroupBox"},
    };
    const struct {
        FrameKind frame;
        const char* title;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {FrameKind::MovableModal, "Image Size", QAccessible::Dialog, "Image Size"},
        {FrameKind::Modal, "", QAccessible::Dialog, "Do you want to save changes?"}, // an alert
        {FrameKind::Document, "picture.png", QAccessible::Window, "picture.png"},
        {FrameKind::Document, "", QAccessible::Window, "Do you want to save changes?"},
    };
    for (const auto& c : cases) {
        WindowLayout spec = dialogLayout(220, 120);
        spec.frame = c.frame;
        spec.title = c.title;
        auto* window = Window::create<TestWindow>(spec, rows);
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window->frame());
        EXPECT_EQ(frame->role(), c.role) << c.name;
        EXPECT_EQ(frame->text(QAccessible::Name), c.name);
        // The group's name is its caption, and its only child is the field: the line and the
        // unnamed bracket canvas are left out.
        QAccessibleInterface* group = accessible(*window, "SizeGroupBox");
        EXPECT_EQ(group->role(), QAccessible::Grouping);
        EXPECT_EQ(group->text(QAccessible::Name), "New Size: 88 KB");
        EXPECT_EQ(childNames(group), QStringList{"WidthField"});
        delete window;
    }
}

// Each button gets the first free letter of its caption, word initials first, in focus order; the
// caption the program reads, and an "&" in it, stay as written.
TEST_F(AccessibilityTest, ButtonsGetDistinctMnemonicsAndShowAnAmpersandAsWritten) {
    // Every row accepts focus at the same left, so only the tab index and caption differ between
    // buttons.
    const auto row = [](ControlKind kind, const char* name, int top, const char* text, int tab) {
        return ControlRow{.kind = kind,
                          .name = name,
                          .left = 10,
                          .top = top,
                          .width = 150,
                          .height = 20,
                          .text = text,
                          .tabIndex = tab,
                          .acceptFocus = true};
    };
    // SaveButton has tab index 0 and claims S first, so SepiaButton, at index 1, gets its next
    // free letter, e. DontButton is last and takes D.
    const std::vector<ControlRow> rows{
        row(ControlKind::PushButton, "SepiaButton", 10, "Sepia", 1),
        row(ControlKind::PushButton, "SaveButton", 40, "Save", 0),
        row(ControlKind::CheckBox, "BlackCheckBox", 70, "Black & White", 2),
        row(ControlKind::RadioButton, "AmpRadioButton", 100, "& & &", 3),
        row(ControlKind::PushButton, "DontButton", 130, "Don't Save", 4),
    };
    auto* window = Window::create<TestWindow>(dialogLayout(200, 170), rows);
    const struct {
        const char* control;
        const char* shown;
        const char* caption;
    } cases[] = {
        {"SaveButton", "&Save", "Save"},
        {"SepiaButton", "S&epia", "Sepia"},
        {"BlackCheckBox", "&Black && White", "Black & White"},
        {"AmpRadioButton", "&& && &&", "& & &"},
        {"DontButton", "&Don't Save", "Don't Save"},
    };
    for (const auto& c : cases) {
        auto* button = qobject_cast<QAbstractButton*>(window->control(c.control)->widget());
        ASSERT_TRUE(button) << c.control;
        EXPECT_EQ(button->text(), c.shown) << c.control;
        // The accessible name is the caption as written, without the mnemonic mark or the doubled
        // ampersands.
        EXPECT_EQ(accessible(*window, c.control)->text(QAccessible::Name), c.caption) << c.control;
    }
    EXPECT_EQ(window->find<PushButton>("SepiaButton")->caption(), "Sepia");
    EXPECT_EQ(window->find<CheckBox>("BlackCheckBox")->caption(), "Black & White");
    EXPECT_EQ(window->find<RadioButton>("AmpRadioButton")->caption(), "& & &");
    // A new caption keeps its letter where it can.
    window->find<PushButton>("SepiaButton")->setCaption("Grey & Sepia");
    EXPECT_EQ(static_cast<QAbstractButton*>(window->control("SepiaButton")->widget())->text(),
              "Gr&ey && Sepia");
    EXPECT_EQ(window->find<PushButton>("SepiaButton")->caption(), "Grey & Sepia");
}

} // namespace
} // namespace platform::testing
