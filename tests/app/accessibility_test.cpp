// The running program as a screen reader and a keyboard user meet it: the document window's
// controls through QAccessible, the keys of the About box, the Preferences window and the dialogs.
#include "app/aboutbox.h"
#include "app/newpicturedialog.h"
#include "app_fixture.h"
#include "commands/brightnessdialog.h"
#include "commands/canvassizedialog.h"
#include "commands/fadedialog.h"
#include "commands/imagesizedialog.h"
#include "commands/rotatecanvasdialog.h"
#include "files/exportwindow.h"
#include "files/savechangesprompt.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scriptedseams.h"
#include "preferences/preferenceswindowclass.h"
#include "preferences/resetcolorpalettedialog.h"
#include "session/tessivarimages.h"
#include "support/accessibilityevents.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

namespace apptest {
namespace {

// Qt's accessible interface for the control's widget, which is the object a screen reader queries;
// it can be null when no interface exists.
QAccessibleInterface* accessible(platform::Control* control) {
    return QAccessible::queryAccessibleInterface(control->widget());
}

// The controls under a window that a screen reader would call by their code names.
QStringList codeNamesShown(QAccessibleInterface* parent) {
    // A child counts when its Name equals its non-empty objectName, that is, when a reader would
    // speak the code name. The recursion also checks nested groups, so the result is empty only
    // when no descendant does this.
    QStringList shown;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        const QString code = child->object() ? child->object()->objectName() : QString();
        if (!code.isEmpty() && child->text(QAccessible::Name) == code)
            shown << code;
        shown << codeNamesShown(child);
    }
    return shown;
}

using Accessibility = AppTest;

using Opener = std::function<platform::Window*()>;

// Wraps any accessor that returns a window subclass pointer as one uniform factory; the accessor
// runs each time the opener is called, not when the opener is made.
template <typename W> Opener opener(W* (*accessor)()) {
    return [accessor] { return static_cast<platform::Window*>(accessor()); };
}

// Every fixed window the program shows, by its title.
std::vector<std::pair<const char*, Opener>> fixedWindows() {
    // The titles only label failure messages; the openers are what open the windows, in this
    // order.
    return {
        {"New", opener(newPictureDialog)},
        {"Image Size", opener(imageSizeDialog)},
        {"Canvas Size", opener(canvasSizeDialog)},
        {"Brightness", opener(adjustBrightnessDialog)},
        {"Fade", opener(fadeDialog)},
        {"Rotate", opener(rotateCanvasDialog)},
        {"Export", opener(exportWindow)},
        {"Save changes", opener(saveChangesWindow)},
        {"Reset palette", opener(resetColorPaletteDialog)},
        {"Preferences", opener(preferencesWindow)},
        {"About", [] { return static_cast<platform::Window*>(aboutBox()); }},
    };
}

// The text a control's widget shows, without the mnemonic marks.
QString shownText(const QWidget* widget) {
    // Labels, buttons of every kind and group boxes have text; any other widget gives an empty
    // string, which cutTexts skips.
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    // For anything but a label, "&&" means a literal "&" and a lone "&" marks a mnemonic. So
    // "Don&&t &Save" becomes "Don&t Save"; a placeholder keeps the doubled mark through the
    // removal.
    if (!qobject_cast<const QLabel*>(widget))
        text = text.replace("&&", "\x01").remove('&').replace("\x01", "&");
    return text;
}

// Where the style lays out a control's text, or its whole box for a label.
QRect textRoom(const QWidget* widget) {
    // The option takes the widget's state, font and palette, and its rect is the whole widget; the
    // Contents sub-elements then leave out the indicator or the button frame.
    QStyleOptionButton option;
    option.initFrom(widget);
    option.rect = widget->rect();
    if (qobject_cast<const QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, widget);
    if (qobject_cast<const QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, widget);
    if (qobject_cast<const QPushButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    return widget->rect();
}

// The controls of a window whose text is cut: wider or taller than the room the style gives it.
QStringList cutTexts(const platform::Window& window) {
    QStringList cut;
    for (const platform::Control* control : window.controls()) {
        const QWidget* widget = control->widget();
        // Hidden controls and controls with blank text are skipped, since they show nothing that
        // could be cut.
        if (!widget || !widget->isVisibleTo(window.frame()))
            continue;
        const QString text = shownText(widget);
        if (text.trimmed().isEmpty())
            continue;
        const QFontMetrics metrics(widget->font());
        const QRect room = textRoom(widget);
        // A word-wrapping label may grow downwards, so its needed box is measured within the
        // room's width; every other text is measured as a single line.
        const bool wraps =
            qobject_cast<const QLabel*>(widget) && static_cast<const QLabel*>(widget)->wordWrap();
        const QRect needed = wraps ? metrics.boundingRect(room, Qt::TextWordWrap, text)
                                   : QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
        // For a group box only the width is compared. Any other control is listed when its text is
        // wider or taller than its room, as `name "text"`.
        if (qobject_cast<const QGroupBox*>(widget)
                ? needed.width() > room.width()
                : needed.width() > room.width() || needed.height() > room.height())
            cut << control->name() + " \"" + text + "\"";
    }
    return cut;
}

// The application font for one test, put back after it.
class ScopedFontScale {
public:
    // Multiplies the application font's point size by the scale, for example 1.5. The destructor
    // restores the saved font even when a fatal assertion leaves the test body early.
    explicit ScopedFontScale(double scale) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(saved_.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScopedFontScale() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// What a screen reader says has the focus: the focused control, or the focused part inside it.
QAccessibleInterface* focusedObject() {
    // With no focus widget the answer is null. A composite control can report a focused part, such
    // as a palette cell; when it reports none, or itself, the control is the answer.
    QWidget* widget = QApplication::focusWidget();
    if (!widget)
        return nullptr;
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* part = control ? control->focusChild() : nullptr;
    return part && part != control ? part : control;
}

QString focusedName() {
    QAccessibleInterface* focused = focusedObject();
    // "(nothing)" makes a failed comparison say plainly that nothing had the focus.
    return focused ? focused->text(QAccessible::Name) : QStringLiteral("(nothing)");
}

// A key typed where the keyboard focus is.
void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A fatal assertion inside a helper ends only the helper, so the calling test goes on after a
    // missing focus is reported.
    QWidget* target = QApplication::focusWidget();
    ASSERT_TRUE(target);
    QTest::keyClick(target, Qt::Key(code), modifiers);
}

// A document window in front, with the keyboard focus in it.
void bringToFront(TestDocument* w) {
    w->frame()->activateWindow();
    // Waiting for activation gives the window a focus widget before any key() call looks for one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->frame()));
}

// The screen reader's press (it acts once the reader's call has returned).
void press(QAccessibleInterface* object) {
    ASSERT_TRUE(object);
    ASSERT_TRUE(object->actionInterface());
    object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Processing pending events lets that deferred action take effect before the caller checks its
    // result.
    QCoreApplication::processEvents();
}

TEST_F(Accessibility, DocumentWindowNamesEveryControlAndShowsTheChosenTool) {
    TestDocument* w = openDocument("Untitled 1");
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
        bool checked;
    } cases[] = {
        {"PencilToolCanvas", QAccessible::RadioButton, "Pencil", "Key B", true},
        {"MarqueeToolCanvas", QAccessible::RadioButton, "Marquee", "Key M", false},
        {"MoveFloatToolCanvas", QAccessible::RadioButton, "Move", "", false},
        {"OvalToolCanvas", QAccessible::RadioButton, "Oval", "Key O, filled key P", false},
        {"ColorsPaletteCanvas", QAccessible::Grouping, "Colour palette", "", false},
        {"ThicknessArrows", QAccessible::Button, "Thickness arrows",
         "The upper arrow makes the pen thicker, the lower one thinner", false},
        {"ThicknessNumberCanvas", QAccessible::ComboBox, "Thickness",
         "The pen's thickness; click for a menu of thicknesses", false},
        {"Canvas1", QAccessible::Canvas, "Picture", "", false},
        {"ZoomText", QAccessible::StaticText, "100%", "Zoom", false},
        {"InfoText", QAccessible::StaticText, "", "", false},
        {"FilledCheckbox", QAccessible::CheckBox, "Filled", "", false},
    };
    // Each control is checked for role, name, description and checked state. Only the pencil
    // starts checked, so it is the tool a new document opens with.
    for (const auto& c : cases) {
        QAccessibleInterface* control = accessible(w->control(c.control));
        ASSERT_TRUE(control) << c.control;
        EXPECT_EQ(control->role(), c.role) << c.control;
        EXPECT_EQ(control->text(QAccessible::Name), c.name) << c.control;
        EXPECT_EQ(control->text(QAccessible::Description), c.description) << c.control;
        EXPECT_EQ(control->state().checked, c.checked) << c.control;
    }
    // The thickness pop-up reports its number as its value, 1 in a new document.
    EXPECT_EQ(accessible(w->ThicknessNumberCanvas)->text(QAccessible::Value), "1");

    // Every control a person meets has a name; no line, and no code name, is shown. The tools are
    // one set of radio buttons, in the order they stand.
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(w->content());
    QAccessibleInterface* toolSet = nullptr;
    for (int i = 0; i < content->childCount(); ++i) {
        QAccessibleInterface* child = content->child(i);
        const QString code = child->object()->objectName();
        // Decorative lines, named Line plus one digit or LowerLeftLine, must not appear among the
        // content's children at all.
        EXPECT_FALSE(code.contains(QRegularExpression("^Line\\d$")) || code == "LowerLeftLine")
            << code.toStdString();
        EXPECT_NE(child->text(QAccessible::Name), code) << code.toStdString();
        // InfoText is the one child allowed an empty name; its row above expects "".
        if (code != "InfoText") {
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << code.toStdString();
        }
        // The tool set is found by role and name; the ASSERT below stops the test when there is
        // none.
        if (child->role() == QAccessible::Grouping && child->text(QAccessible::Name) == "Tools")
            toolSet = child;
    }
    ASSERT_TRUE(toolSet);
    QStringList tools;
    for (int i = 0; i < toolSet->childCount(); ++i) {
        EXPECT_EQ(toolSet->child(i)->role(), QAccessible::RadioButton);
        // Each button's parent is the group itself, so a reader treats the ten buttons as one set.
        EXPECT_EQ(toolSet->child(i)->parent()->object(), toolSet->object());
        tools << toolSet->child(i)->text(QAccessible::Name);
    }
    EXPECT_EQ(tools, QStringList({"Marquee", "Move", "Pencil", "Paint Bucket", "Line", "Rectangle", "Oval",
                                  "Eyedropper", "Hand", "Zoom"}));

    // The filled oval has no button of its own; choosing it checks the Oval button and unchecks
    // the pencil.
    w->setSelectedToolTo("OvalFilledTool");
    EXPECT_TRUE(accessible(w->OvalToolCanvas)->state().checked);
    EXPECT_FALSE(accessible(w->PencilToolCanvas)->state().checked);
}

TEST_F(Accessibility, TabWalksTheDocumentWindowsControlsGroupByGroupAndShiftTabWalksBack) {
    TestDocument* w = openDocument("Untitled 1");
    // The oval enables Filled and Anti-alaised, so all 21 stops below are reachable.
    w->setSelectedToolTo("OvalTool"); // every control enabled
    bringToFront(w);
    EXPECT_EQ(focusedName(), "Picture"); // the tool keys work at once
    // The chain has 21 stops and ends on Picture; after the last Tab the focus is back where it
    // started, so the chain is a closed loop.
    const QStringList chain{"Marquee",
                            "Move",
                            "Pencil",
                            "Paint Bucket",
                            "Line",
                            "Rectangle",
                            "Oval",
                            "Eyedropper",
                            "Hand",
                            "Zoom",
                            "Filled",
                            "Anti-alaised",
                            "Thickness",
                            "Thicker",
                            "Thinner",
                            "Foreground colour",
                            "Background colour",
                            "Swap colours",
                            "Black and white",
                            "Black" /* the first cell */,
                            "Picture"};
    QStringList forward;
    for (int i = 0; i < chain.size(); ++i) {
        key(Qt::Key_Tab);
        forward << focusedName();
        EXPECT_TRUE(focusedObject()->state().focused) << forward.last().toStdString();
    }
    EXPECT_EQ(forward, chain);
    QStringList backward;
    for (int i = 0; i < chain.size(); ++i) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        backward << focusedName();
    }
    // Walking back from Picture gives the chain reversed without its last entry, then Picture
    // again: Black first, Marquee twentieth, Picture twenty-first.
    QStringList expected(chain.rbegin() + 1, chain.rend());
    expected << "Picture";
    EXPECT_EQ(backward, expected);

    // Controls the chosen tool does not use are passed over.
    w->setSelectedToolTo("PencilTool");
    // With the pencil chosen, Filled and Anti-alaised are disabled, so one Tab from Zoom skips
    // both and lands on Thickness.
    w->ZoomToolCanvas->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Thickness");
}

TEST_F(Accessibility, ToolAndThicknessControlsOfferPressAndSpaceOrReturnDoesWhatAClickDoes) {
    TestDocument* w = openDocument("Untitled 1");
    bringToFront(w);
    const struct {
        platform::Canvas* button;
        const char* tool;
    } tools[] = {
        {w->MarqueeToolCanvas, "MarqueeTool"},
        {w->MoveFloatToolCanvas, "MoveFloatTool"},
        {w->PaintBucketToolCanvas, "PaintBucketTool"},
        {w->LineToolCanvas, "LineTool"},
        {w->RectangleToolCanvas, "RectangleTool"},
        {w->OvalToolCanvas, "OvalTool"},
        {w->EyedropperToolCanvas, "EyedropperTool"},
        {w->HandToolCanvas, "HandTool"},
        {w->ZoomToolCanvas, "ZoomTool"},
        {w->PencilToolCanvas, "PencilTool"},
    };
    // For each tool, press and toggle must be the first two actions offered, and a press must
    // select that tool and check its button.
    for (const auto& t : tools) {
        QAccessibleInterface* button = accessible(t.button);
        EXPECT_EQ(button->actionInterface()->actionNames().mid(0, 2),
                  (QStringList{QAccessibleActionInterface::pressAction(),
                               QAccessibleActionInterface::toggleAction()}))
            << t.tool;
        press(button);
        EXPECT_EQ(w->selectedTool, t.tool);
        EXPECT_TRUE(button->state().checked) << t.tool;
    }
    // Space and Return on a focused tool button.
    w->HandToolCanvas->widget()->setFocus(Qt::TabFocusReason);
    // Hand and Line each differ from the tool chosen just before, so each check shows a real
    // change made by the key.
    key(Qt::Key_Space);
    EXPECT_EQ(w->selectedTool, "HandTool");
    w->LineToolCanvas->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(w->selectedTool, "LineTool");

    // The thickness: its menu by press or Return, each arrow a button of its own.
    seams.menuChoices = {4, 6};
    press(accessible(w->ThicknessNumberCanvas));
    EXPECT_EQ(w->currentToolThickness, 5);
    w->ThicknessNumberCanvas->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(w->currentToolThickness, 7);
    EXPECT_EQ(seams.menusShown.size(), 2u);
    QAccessibleInterface* arrows = accessible(w->ThicknessArrows);
    ASSERT_EQ(arrows->childCount(), 2);
    EXPECT_EQ(arrows->child(0)->text(QAccessible::Name), "Thicker");
    EXPECT_EQ(arrows->child(1)->text(QAccessible::Name), "Thinner");
    // Thicker raises 7 to 8 and Thinner twice lowers it to 6; Space on the focused arrows then
    // presses Thicker, giving 7.
    press(arrows->child(0));
    EXPECT_EQ(w->currentToolThickness, 8);
    press(arrows->child(1));
    press(arrows->child(1));
    EXPECT_EQ(w->currentToolThickness, 6);
    w->ThicknessArrows->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space); // Thicker has the focus first
    EXPECT_EQ(w->currentToolThickness, 7);

    // Return and Space tick a focused check box as a click does.
    w->setSelectedToolTo("OvalTool");
    w->FilledCheckbox->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_TRUE(w->FilledCheckbox->value());
    EXPECT_EQ(w->selectedTool, "OvalFilledTool");
    key(Qt::Key_Space);
    EXPECT_FALSE(w->FilledCheckbox->value());
    EXPECT_EQ(w->selectedTool, "OvalTool");
}

// A screen reader hears which tool is chosen, wherever the focus is: the tools are radio buttons
// whose state changes, and each new choice is said; the thickness is the value of its pop-up and
// each change of it is said.
TEST_F(Accessibility, ScreenReadersHearTheChosenToolAndTheThickness) {
    TestDocument* w = openDocument("Untitled 1");
    bringToFront(w);
    // Records accessibility events from here on; clear() starts a fresh record between steps.
    testsupport::AccessibilityEvents heard;

    // A tool key with the focus on the picture.
    EXPECT_EQ(focusedName(), "Picture");
    // M picks Marquee while the focus stays on the picture; the pencil loses its check, the
    // marquee gains one, and the new choice is announced once.
    key(Qt::Key_M);
    EXPECT_EQ(w->selectedTool, "MarqueeTool");
    EXPECT_EQ(heard.checkedChanges(false), QStringList{"Pencil"});
    EXPECT_EQ(heard.checkedChanges(true), QStringList{"Marquee"});
    EXPECT_EQ(heard.announcements(), QStringList{"Marquee"});

    // Space on the focused tool: its own state changes, and the choice is said too. Choosing the
    // chosen tool again, or its filled form, changes nothing a reader hears.
    heard.clear();
    w->LineToolCanvas->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_EQ(heard.checkedChanges(true), QStringList{"Line"});
    EXPECT_EQ(heard.announcements(), QStringList{"Line"});
    // O, then P, then O moves between the oval and the filled oval, which share one button, so
    // after the clear nothing is checked anew and nothing is said.
    key(Qt::Key_O);
    heard.clear();
    key(Qt::Key_P);
    key(Qt::Key_O);
    EXPECT_EQ(w->selectedTool, "OvalTool");
    EXPECT_TRUE(heard.checkedChanges(true).isEmpty());
    EXPECT_TRUE(heard.announcements().isEmpty());

    // The thickness: its pop-up's value is the number, also as the text a reader reads.
    QAccessibleInterface* thickness = accessible(w->ThicknessNumberCanvas);
    ASSERT_TRUE(thickness->textInterface());
    EXPECT_EQ(thickness->textInterface()->text(0, thickness->textInterface()->characterCount()), "1");
    heard.clear();
    // Three changes from three places: ] on the picture raises 1 to 2, the Thicker arrow raises 2
    // to 3, and [ on the focused pop-up lowers 3 to 2. Each change is announced and also sent as a
    // value change.
    key(Qt::Key_BracketRight);
    press(accessible(w->ThicknessArrows)->child(0)); // Thicker
    w->ThicknessNumberCanvas->widget()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_BracketLeft);
    EXPECT_EQ(heard.announcements(), (QStringList{"Thickness 2", "Thickness 3", "Thickness 2"}));
    QStringList values;
    for (const auto& e : heard.events)
        if (e.type == QAccessible::ValueChanged && e.name == "Thickness")
            values << e.value;
    EXPECT_EQ(values, (QStringList{"2", "3", "2"}));
    // A length of -1 reads to the end of the text, which here matches the value "2".
    EXPECT_EQ(thickness->textInterface()->text(0, -1), "2");
    // At the end of the scale nothing changes, and nothing is said.
    w->setCurrentToolThicknessTo(1);
    heard.clear();
    key(Qt::Key_BracketLeft);
    EXPECT_TRUE(heard.events.empty());

    // A window in the back says nothing of its own changes.
    TestDocument* other = openDocument("Untitled 2");
    // With the other document in front, w's own changes are not announced, though the Hand
    // button's checked state is still reported.
    bringToFront(other);
    heard.clear();
    w->setSelectedToolTo("HandTool");
    w->setCurrentToolThicknessTo(5);
    EXPECT_TRUE(heard.announcements().isEmpty());
    EXPECT_EQ(heard.checkedChanges(true), QStringList{"Hand"});
}

TEST_F(Accessibility, PaletteShowsBothColoursAndNamedCellsPickedWithArrowsAndReturn) {
    TestDocument* w = openDocument("Untitled 1");
    bringToFront(w);
    // A black foreground and a white background give the fixed descriptions checked below.
    w->resetColorsToBlackAndWhite();
    QAccessibleInterface* palette = accessible(w->ColorsPaletteCanvas);
    // The four swatch and command buttons come first, at indices 0 to 3, and the grid of cells is
    // child 4.
    ASSERT_EQ(palette->childCount(), 5);
    const struct {
        const char* name;
        const char* description;
    } parts[] = {{"Foreground colour", "Black, #000000"},
                 {"Background colour", "White, #FFFFFF"},
                 {"Swap colours", "key X"},
                 {"Black and white", "key D"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(palette->child(i)->text(QAccessible::Name), parts[i].name);
        EXPECT_EQ(palette->child(i)->text(QAccessible::Description), parts[i].description);
        EXPECT_EQ(palette->child(i)->role(), QAccessible::Button);
        EXPECT_EQ(palette->indexOfChild(palette->child(i)), i);
    }
    QAccessibleInterface* grid = palette->child(4);
    EXPECT_EQ(grid->role(), QAccessible::Table);
    ASSERT_TRUE(grid->tableInterface());
    const int rows = grid->tableInterface()->rowCount();
    EXPECT_EQ(grid->tableInterface()->columnCount(), 3);
    EXPECT_EQ(grid->childCount(), 3 * rows);
    EXPECT_GT(rows, 10);
    // Each cell is named by the colour it shows in the palette picture.
    const platform::Graphics& picture = TessivarImages::colorPalette->graphics();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 3; ++c) {
            QAccessibleInterface* cell = grid->tableInterface()->cellAt(r, c);
            ASSERT_TRUE(cell);
            // Cells are 14 pixels apart, and each colour is read at x = 14 + 14c and y = 64 + 14r;
            // for example, row 2, column 1 is read at (28, 92). The hex value is the low 24 bits,
            // padded to six upper-case digits.
            const platform::Color colour = picture.pixel(14 + 14 * c, 64 + 14 * r);
            const QString hex =
                QStringLiteral("#%1").arg(colour.toRgb() & 0xffffff, 6, 16, QLatin1Char('0')).toUpper();
            // Its name, or for a colour with a name its description, is its hex value.
            const QString name = cell->text(QAccessible::Name);
            // A named colour such as Black is named by its word and carries the hex value as its
            // description; an unnamed colour is named by the hex value itself.
            EXPECT_EQ(name.startsWith('#') ? name : cell->text(QAccessible::Description), hex)
                << r << "," << c;
            EXPECT_EQ(cell->role(), QAccessible::Cell);
            EXPECT_EQ(cell->text(QAccessible::Value), hex);
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), r);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), c);
        }
    }
    // Children run row by row, three to a row, so child 4 is row 1, column 1.
    EXPECT_EQ(grid->child(0)->text(QAccessible::Name), "Black");
    EXPECT_EQ(grid->child(4)->text(QAccessible::Name), "Grey");

    // Tab into the grid, move with the arrows; at the edge an arrow neither wraps nor reaches
    // the picture behind (it would move the selection).
    w->selectionExists = true;
    w->selectionLeft = w->selectionTop = 2;
    w->selectionRight = w->selectionBottom = 10;
    w->ColorsPaletteCanvas->widget()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedName(), "Foreground colour");
    // Four Tabs from the foreground swatch pass the other three buttons and land on the first
    // cell.
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Tab);
    EXPECT_EQ(focusedObject(), grid->child(0));
    // Up and Left at the top-left cell go nowhere: the focus stays on cell 0 and the selection
    // stays at 2, 2.
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    EXPECT_EQ(focusedObject(), grid->child(0));
    EXPECT_EQ(w->selectionTop, 2);
    EXPECT_EQ(w->selectionLeft, 2);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(focusedObject(), grid->child(4));
    EXPECT_TRUE(grid->child(4)->state().focused);
    EXPECT_EQ(grid->focusChild(), grid->child(4));
    // Return picks the focused cell as the foreground colour; (28, 72) lies inside row 1, column
    // 1.
    key(Qt::Key_Return);
    EXPECT_EQ(w->currentForegroundColor, picture.pixel(28, 72));
    EXPECT_EQ(palette->child(0)->text(QAccessible::Description), "Grey, #808080");
    // The red frame marks the picked cell, as a click there would.
    EXPECT_EQ((w->locationOfSelectedColorOnPaletteX - 7) / 14, 1);
    EXPECT_EQ((w->locationOfSelectedColorOnPaletteY - 57) / 14, 1);
    // From column 1, the first Right reaches column 2 and the other two stop at the edge without
    // wrapping. Alt+Return therefore picks child 5, row 1, column 2, as the background colour.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(w->currentBackgroundColor, picture.pixel(42, 72));
    EXPECT_EQ(w->currentForegroundColor, picture.pixel(28, 72));
    EXPECT_EQ(palette->child(1)->text(QAccessible::Description), grid->child(5)->text(QAccessible::Name));

    // A press on a cell picks it as a foreground colour; Return on a swatch opens the colour picker.
    press(grid->child(8));
    EXPECT_EQ(w->currentForegroundColor, platform::RGB(255, 255, 255));
    // The picker answers in order: the first colour goes to the background prompt, the second to
    // the foreground prompt.
    seams.colorAnswers = {platform::RGB(1, 2, 3), platform::RGB(4, 5, 6)};
    // Three Shift+Tabs back from the grid pass Black and white and Swap colours, then reach the
    // background swatch.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusedName(), "Background colour");
    key(Qt::Key_Return);
    press(palette->child(0));
    EXPECT_EQ(seams.colorPrompts, (QStringList{"Select a Background Color", "Select a Foreground Color"}));
    EXPECT_EQ(w->currentBackgroundColor, platform::RGB(1, 2, 3));
    EXPECT_EQ(w->currentForegroundColor, platform::RGB(4, 5, 6));
    // The colour 4, 5, 6 matches no named colour, so the description is the hex value alone.
    EXPECT_EQ(palette->child(0)->text(QAccessible::Description), "#040506");
    EXPECT_EQ(palette->child(0)->text(QAccessible::Value), "#040506");
    EXPECT_EQ(palette->child(1)->text(QAccessible::Value), "#010203");
    press(palette->child(2)); // swap
    EXPECT_EQ(w->currentForegroundColor, platform::RGB(1, 2, 3));
    // Black and white puts white back as the background, with its name in the description.
    press(palette->child(3)); // black and white
    EXPECT_EQ(palette->child(1)->text(QAccessible::Description), "White, #FFFFFF");
}

TEST_F(Accessibility, ToolKeysAndArrowsReachTheWindowWhereverTheFocusIs) {
    TestDocument* w = openDocument("Untitled 1");
    bringToFront(w);
    w->setSelectedToolTo("OvalTool");
    const struct {
        platform::Control* focus;
        int key;
        const char* tool;
    } cases[] = {
        {w->Canvas1, Qt::Key_G, "PaintBucketTool"},        {w->ZoomToolCanvas, Qt::Key_B, "PencilTool"},
        {w->ThicknessNumberCanvas, Qt::Key_O, "OvalTool"}, {w->FilledCheckbox, Qt::Key_U, "LineTool"},
        {w->AntialaisedCheckBox, Qt::Key_H, "HandTool"},   {w->ColorsPaletteCanvas, Qt::Key_M, "MarqueeTool"},
    };
    // Each case starts from the oval, so every key makes a change. The keys must reach the
    // window's tool handling from the picture, a tool button, the thickness pop-up, both check
    // boxes and the palette.
    for (const auto& c : cases) {
        w->setSelectedToolTo("OvalTool");
        c.focus->widget()->setFocus(Qt::TabFocusReason);
        key(c.key);
        EXPECT_EQ(w->selectedTool, c.tool) << c.focus->name().toStdString();
        // The focus stays, unless the tool chosen leaves its control disabled.
        if (c.focus->enabled()) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus->widget()) << c.focus->name().toStdString();
        }
    }
    // Arrows move a selection from a tool button or a check box as from the picture.
    w->setSelectedToolTo("OvalTool");
    w->selectionExists = true;
    w->selectionLeft = w->selectionTop = 2;
    w->selectionRight = w->selectionBottom = 10;
    // Each of the three Right presses moves the selection one pixel, taking left from 2 to 5,
    // whichever of these controls has the focus.
    for (platform::Control* focus :
         std::initializer_list<platform::Control*>{w->Canvas1, w->PencilToolCanvas, w->FilledCheckbox}) {
        focus->widget()->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Right);
    }
    EXPECT_EQ(w->selectionLeft, 5);
    // A click on the picture brings the keys back to it; a click on a tool leaves them where they are.
    w->FilledCheckbox->widget()->setFocus(Qt::TabFocusReason);
    // A click on a tool button changes the tool but leaves the focus on the check box; a click on
    // the picture moves the focus to the picture.
    QTest::mouseClick(w->RectangleToolCanvas->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w->selectedTool, "RectangleTool");
    EXPECT_EQ(QApplication::focusWidget(), w->FilledCheckbox->widget());
    QTest::mouseClick(w->Canvas1->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(QApplication::focusWidget(), w->Canvas1->widget());
}

TEST_F(Accessibility, ZoomInAnswersCtrlPlusAndTheKeypadsPlusAsZoomOutAnswersItsMinus) {
    TestDocument* w = openDocument("Untitled 1");
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double zoom;
    } cases[] = {
        {Qt::Key_Equal, Qt::ControlModifier, 2},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 4},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 8},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 4},
        {Qt::Key_Minus, Qt::ControlModifier, 2},
    };
    // Each key goes to the frame, and the zoom doubles or halves from the step before: 2, 4 and 8
    // through the three plus forms, then 4 and 2 through the two minus forms.
    for (const auto& c : cases) {
        QTest::keyClick(w->frame(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(w->currentZoom, c.zoom) << c.key;
    }
}

TEST_F(Accessibility, EscapeClosesTheAboutBoxAndThePreferencesWindow) {
    // The About box is shown by its opener, while the preferences accessor must return the window
    // already visible, as the ASSERT below requires.
    const std::function<platform::Window*()> opens[] = {
        [] {
            aboutBox()->show();
            return static_cast<platform::Window*>(aboutBox());
        },
        [] { return static_cast<platform::Window*>(preferencesWindow()); },
    };
    for (const auto& open : opens) {
        // A QPointer, so that a window deleted on closing also counts as closed.
        QPointer<platform::Window> window = open();
        ASSERT_TRUE(window && window->visible());
        QWidget* focus = window->frame()->focusWidget();
        // Escape goes to the focus widget, as a typed key would, or to the frame when nothing
        // inside has the focus.
        QTest::keyClick(focus ? focus : window->frame(), Qt::Key_Escape);
        EXPECT_TRUE(!window || window->isClosed()) << (window ? window->title().toStdString() : "");
    }
}

TEST_F(Accessibility, ImageSizeOpensWithTheFocusInItsSelectedWidthField) {
    // The current size seeds the dialog's fields; 640 is what the width field must show, selected.
    TessivarModule::currentWidth = 640;
    TessivarModule::currentHeight = 480;
    int showings = 0;
    // The script runs while the dialog is shown modally; showings confirms it ran exactly once.
    seams.modalScripts.push_back([&](platform::Window& window) {
        ++showings;
        auto* dialog = dynamic_cast<ImageSizeDialog*>(&window);
        ASSERT_TRUE(dialog);
        auto* width = static_cast<QLineEdit*>(dialog->NewWidthEditField->widget());
        EXPECT_EQ(window.frame()->focusWidget(), width);
        EXPECT_EQ(width->selectedText(), "640");
        auto* field = QAccessible::queryAccessibleInterface(width);
        EXPECT_EQ(field->text(QAccessible::Name), "Width");
        EXPECT_EQ(field->text(QAccessible::Description), "Pixels");
        auto* frame = QAccessible::queryAccessibleInterface(window.frame());
        EXPECT_EQ(frame->role(), QAccessible::Dialog);
        EXPECT_EQ(frame->text(QAccessible::Name), "Image Size");
        EXPECT_EQ(codeNamesShown(frame), QStringList()); // the proportions bracket only draws
        // Escape in the width field must act as Cancel and close the dialog.
        QTest::keyClick(width, Qt::Key_Escape);          // the Cancel button
        EXPECT_TRUE(window.isClosed());
    });
    imageSizeDialog()->showModal();
    EXPECT_EQ(showings, 1);
}

TEST_F(Accessibility, EveryDialogOpensOnItsFirstFieldNamedByItsLabel) {
    TessivarModule::currentWidth = 640;
    TessivarModule::currentHeight = 480;
    const struct {
        std::function<platform::Window*()> open;
        QStringList fields; // names of its fields, the focused one first
    } cases[] = {
        {[] { return static_cast<platform::Window*>(newPictureDialog()); }, {"Name", "Width", "Height"}},
        {[] { return static_cast<platform::Window*>(canvasSizeDialog()); }, {"Width", "Height"}},
        {[] { return static_cast<platform::Window*>(adjustBrightnessDialog()); }, {"Brightness"}},
        {[] { return static_cast<platform::Window*>(fadeDialog()); }, {"Opacity"}},
        {[] { return static_cast<platform::Window*>(rotateCanvasDialog()); }, {"Angle"}},
        {[] { return static_cast<platform::Window*>(preferencesWindow()); },
         {"Maximum History States", "Width", "Height"}},
    };
    for (const auto& c : cases) {
        platform::Window* window = c.open();
        window->show();
        QStringList fields;
        // Edit-field names are collected in control order, then the focused field's name is moved
        // to the front so the list matches the expected names.
        for (platform::Control* control : window->controls())
            if (control->kind() == platform::ControlKind::EditField)
                fields << accessible(control)->text(QAccessible::Name);
        auto* focus = qobject_cast<QLineEdit*>(window->frame()->focusWidget());
        ASSERT_TRUE(focus) << window->title().toStdString();
        fields.move(fields.indexOf(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name)), 0);
        EXPECT_EQ(fields, c.fields) << window->title().toStdString();
        // The focused field opens with all of its text selected, so typing replaces it.
        EXPECT_EQ(focus->selectedText(), focus->text()) << window->title().toStdString();
        EXPECT_EQ(codeNamesShown(QAccessible::queryAccessibleInterface(window->frame())), QStringList())
            << window->title().toStdString();
        window->close();
    }
}

TEST_F(Accessibility, NoCaptionIsCutAtTheStandardOrALargerFont) {
    TessivarModule::currentWidth = 640;
    TessivarModule::currentHeight = 480;
    QSize documentSize;
    // 1.0 must come first, because it records the document's size, which the 1.5 pass must match.
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        ScopedFontScale font(scale);
        for (const auto& [name, open] : fixedWindows()) {
            platform::Window* window = open();
            window->show();
            EXPECT_EQ(cutTexts(*window), QStringList()) << name;
            // At the standard font the Canvas Size window is fixed at 487 by 307.
            if (scale == 1.0 && QString(name) == "Canvas Size") {
                EXPECT_EQ(QSize(window->width(), window->height()), QSize(487, 307));
            }
            window->close();
        }
        TestDocument* document = openDocument("Untitled 1");
        EXPECT_EQ(cutTexts(*document), QStringList());
        // The check box's font follows the application font: 8.25 points at scale 1 and 12.375 at
        // 1.5.
        EXPECT_EQ(document->control("FilledCheckbox")->widget()->font().pointSizeF(), 8.25 * scale);
        // The document window keeps its size; its tool options make room within it.
        if (scale == 1.0) {
            documentSize = QSize(document->width(), document->height());
            // At scale 1 the Filled check box sits at (437, 4) and measures 52 by 20.
            EXPECT_EQ(document->control("FilledCheckbox")->bounds(), QRect(437, 4, 52, 20));
        }
        EXPECT_EQ(QSize(document->width(), document->height()), documentSize);
        document->close();
    }
}

TEST_F(Accessibility, WindowsAreNamedByTheirTitleAlsoWhenMinimised) {
    // A title holding "&" and Qt's "[*]" placeholder checks that both are read literally, neither
    // as a mnemonic nor as a modified mark.
    TestDocument* document = openDocument("R&D [*] notes.png");
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(document->frame());
    EXPECT_EQ(frame->text(QAccessible::Name), "R&D [*] notes.png");
    document->setCollapsed(true);
    // Collapsing the window must not change the name a reader hears.
    EXPECT_EQ(frame->text(QAccessible::Name), "R&D [*] notes.png"); // never the zoom label
    document->setCollapsed(false);
    document->setTitle("Untitled 2");
    EXPECT_EQ(frame->text(QAccessible::Name), "Untitled 2");
}

// Alt and a letter of its caption presses each button of a dialog, and Alt and a letter of its
// title opens each menu; the captions themselves, and an "&" in them, stay as they are.
TEST_F(Accessibility, MenusAndDialogButtonsCarryDistinctMnemonics) {
    TestDocument* document = openDocument("Untitled 1");
    QStringList menus;
    // Each menu is listed as its mnemonic followed by its accessible name, for example "Alt+F
    // File".
    for (QAction* menu : document->menuBar()->actions())
        menus << QKeySequence::mnemonic(menu->text()).toString() + " " + menu->menu()->accessibleName();
    EXPECT_TRUE(menus.contains("Alt+F File")) << menus.join(", ").toStdString();
    EXPECT_TRUE(menus.contains("Alt+I Image")) << menus.join(", ").toStdString();
    menus.removeDuplicates();
    for (const auto& [name, open] : fixedWindows()) {
        platform::Window* window = open();
        QStringList keys;
        // The window's own menu mnemonics are taken first, so no button may reuse one of them
        // either.
        for (QAction* menu : window->menuBar() ? window->menuBar()->actions() : QList<QAction*>())
            keys << QKeySequence::mnemonic(menu->text()).toString();
        for (platform::Control* control : window->controls()) {
            auto* button = qobject_cast<QAbstractButton*>(control->widget());
            if (!button || button->text().isEmpty())
                continue;
            // Every captioned button needs a mnemonic not yet used in its window. Its accessible
            // name, and for a push button its caption, must equal its text without the marks.
            const QString key = QKeySequence::mnemonic(button->text()).toString();
            EXPECT_FALSE(key.isEmpty()) << name << " " << control->name().toStdString();
            EXPECT_FALSE(keys.contains(key)) << name << " " << key.toStdString();
            keys << key;
            EXPECT_EQ(accessible(control)->text(QAccessible::Name), shownText(button));
            if (auto* push = qobject_cast<platform::PushButton*>(control)) {
                EXPECT_EQ(push->caption(), shownText(button));
            }
        }
        window->close();
    }
    auto* prompt = saveChangesWindow();
    // The widget's raw text must mark D, while caption() keeps the words exactly as shown.
    EXPECT_EQ(QKeySequence::mnemonic(prompt->PushButton3->widget()->property("text").toString()).toString(),
              "Alt+D"); // as Command-D
    EXPECT_EQ(prompt->PushButton3->caption(), "Don't Save");
    prompt->close();
}

// Tab goes through a dialog's controls in the order they stand on the screen: row by row, each
// row from the left; a set of radio buttons is one stop, its chosen button.
TEST_F(Accessibility, TabFollowsTheScreenFromTheControlADialogOpensOn) {
    TessivarModule::currentWidth = 640;
    TessivarModule::currentHeight = 480;
    // In the rotate and export cases, one radio button is the single stop for its whole set.
    const struct {
        Opener open;
        QStringList stops; // from the control with the focus on opening, round to it again
    } cases[] = {
        {opener(adjustBrightnessDialog),
         {"BrightnessEditField", "BrightnessSlider", "CancelButton", "OKButton"}},
        {opener(fadeDialog), {"OpacityEditField", "OpacitySlider", "CancelButton", "OKButton"}},
        {opener(rotateCanvasDialog), {"DegreesField", "CWRadioButton", "PushButton2", "PushButton1"}},
        {opener(resetColorPaletteDialog), {"PushButton2", "PushButton1"}},
        {opener(exportWindow), {"PNGRadioButton", "CancelButton", "NextButton"}},
        {opener(saveChangesWindow), {"PushButton1", "PushButton3", "PushButton2"}},
    };
    for (const auto& c : cases) {
        platform::Window* window = c.open();
        window->show();
        QStringList stops;
        // The focus is read before each Tab, so after stops.size() Tabs it must be back on the
        // first stop.
        for (int i = 0; i < c.stops.size(); ++i) {
            QWidget* focus = window->frame()->focusWidget();
            ASSERT_TRUE(focus) << window->title().toStdString();
            stops << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        EXPECT_EQ(stops, c.stops) << window->title().toStdString();
        EXPECT_EQ(window->frame()->focusWidget()->objectName(), c.stops.front()) << "round again";
        window->close();
    }
}

// Radio buttons are a named set; each format is described by the explanation under it.
TEST_F(Accessibility, RadioButtonsFormNamedGroupsDescribedByTheirExplanations) {
    const struct {
        Opener open;
        const char* group;
        QStringList buttons;
    } cases[] = {
        {opener(rotateCanvasDialog), "Direction", {"Degrees CW", "Degrees CCW"}},
        {opener(exportWindow), "Select the image format", {"PNG", "TIFF", "JPEG", "PICT"}},
    };
    for (const auto& c : cases) {
        platform::Window* window = c.open();
        QAccessibleInterface* group = nullptr;
        QAccessibleInterface* content = QAccessible::queryAccessibleInterface(window->content());
        // The last grouping among the content's children is taken as the set.
        for (int i = 0; i < content->childCount(); ++i)
            if (content->child(i)->role() == QAccessible::Grouping)
                group = content->child(i);
        ASSERT_TRUE(group) << c.group;
        EXPECT_EQ(group->text(QAccessible::Name), c.group);
        QStringList buttons;
        for (int i = 0; i < group->childCount(); ++i) {
            EXPECT_EQ(group->child(i)->role(), QAccessible::RadioButton);
            buttons << group->child(i)->text(QAccessible::Name);
        }
        EXPECT_EQ(buttons, c.buttons);
        window->close();
    }
    ExportWindow* exporter = exportWindow();
    // The TIFF button's description must be the explanation text shown under it, StaticText3.
    EXPECT_EQ(accessible(exporter->TIFFRadioButton)->text(QAccessible::Description),
              exporter->StaticText3->text());
    exporter->close();
}

// A screen reader meets a window's controls in screen order, whatever order the table built them in.
TEST_F(Accessibility, ChildrenAreListedInScreenOrder) {
    RotateCanvasDialog* dialog = rotateCanvasDialog();
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(dialog->content());
    // objectNames are collected in the order a reader meets the children; the direction group
    // counts as one child.
    QStringList names;
    for (int i = 0; i < content->childCount(); ++i)
        names << content->child(i)->object()->objectName();
    EXPECT_EQ(names,
              QStringList({"StaticText1", "DegreesField", "DirectionGroup", "PushButton2", "PushButton1"}));
    dialog->close();
}

} // namespace
} // namespace apptest
