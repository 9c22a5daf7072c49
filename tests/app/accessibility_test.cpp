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
#include "preferences/preferenceswindowclass.h"
#include "preferences/resetcolorpalettedialog.h"

#include <QAbstractButton>
#include <QAccessible>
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

QAccessibleInterface* accessible(platform::Control* control) {
    return QAccessible::queryAccessibleInterface(control->widget());
}

// The controls under a window that a screen reader would call by their code names.
QStringList codeNamesShown(QAccessibleInterface* parent) {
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

template <typename W> Opener opener(W* (*accessor)()) {
    return [accessor] { return static_cast<platform::Window*>(accessor()); };
}

// Every fixed window the program shows, by its title.
std::vector<std::pair<const char*, Opener>> fixedWindows() {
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
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    if (!qobject_cast<const QLabel*>(widget))
        text = text.replace("&&", "\x01").remove('&').replace("\x01", "&");
    return text;
}

// Where the style lays out a control's text, or its whole box for a label.
QRect textRoom(const QWidget* widget) {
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
        if (!widget || !widget->isVisibleTo(window.frame()))
            continue;
        const QString text = shownText(widget);
        if (text.trimmed().isEmpty())
            continue;
        const QFontMetrics metrics(widget->font());
        const QRect room = textRoom(widget);
        const bool wraps =
            qobject_cast<const QLabel*>(widget) && static_cast<const QLabel*>(widget)->wordWrap();
        const QRect needed = wraps ? metrics.boundingRect(room, Qt::TextWordWrap, text)
                                   : QRect(0, 0, metrics.horizontalAdvance(text), metrics.height());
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
    explicit ScopedFontScale(double scale) : saved_(QApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(saved_.pointSizeF() * scale);
        QApplication::setFont(font);
    }
    ~ScopedFontScale() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

TEST_F(Accessibility, DocumentWindowNamesEveryControlAndShowsTheChosenTool) {
    TestDocument* w = openDocument("Untitled 1");
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* description;
        bool checked;
    } cases[] = {
        {"PencilToolCanvas", QAccessible::Button, "Pencil", "Key B", true},
        {"MarqueeToolCanvas", QAccessible::Button, "Marquee", "Key M", false},
        {"MoveFloatToolCanvas", QAccessible::Button, "Move", "", false},
        {"OvalToolCanvas", QAccessible::Button, "Oval", "Key O, filled key P", false},
        {"ColorsPaletteCanvas", QAccessible::Button, "Colour palette", "Click a colour to draw with it",
         false},
        {"ThicknessArrows", QAccessible::Button, "Thickness arrows",
         "The upper arrow makes the pen thicker, the lower one thinner", false},
        {"ThicknessNumberCanvas", QAccessible::ComboBox, "Thickness",
         "The pen's thickness; click for a menu of thicknesses", false},
        {"Canvas1", QAccessible::Canvas, "Picture", "", false},
        {"ZoomText", QAccessible::StaticText, "100%", "Zoom", false},
        {"InfoText", QAccessible::StaticText, "", "", false},
        {"FilledCheckbox", QAccessible::CheckBox, "Filled", "", false},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* control = accessible(w->control(c.control));
        ASSERT_TRUE(control) << c.control;
        EXPECT_EQ(control->role(), c.role) << c.control;
        EXPECT_EQ(control->text(QAccessible::Name), c.name) << c.control;
        EXPECT_EQ(control->text(QAccessible::Description), c.description) << c.control;
        EXPECT_EQ(control->state().checked, c.checked) << c.control;
    }
    EXPECT_EQ(accessible(w->ThicknessNumberCanvas)->text(QAccessible::Value), "1");

    // Every control a person meets has a name; no line, and no code name, is shown.
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(w->content());
    int tools = 0;
    for (int i = 0; i < content->childCount(); ++i) {
        QAccessibleInterface* child = content->child(i);
        const QString code = child->object()->objectName();
        EXPECT_FALSE(code.contains(QRegularExpression("^Line\\d$")) || code == "LowerLeftLine")
            << code.toStdString();
        EXPECT_NE(child->text(QAccessible::Name), code) << code.toStdString();
        if (code != "InfoText") {
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty()) << code.toStdString();
        }
        tools += code.endsWith("ToolCanvas");
    }
    EXPECT_EQ(tools, 10);

    w->setSelectedToolTo("OvalFilledTool");
    EXPECT_TRUE(accessible(w->OvalToolCanvas)->state().checked);
    EXPECT_FALSE(accessible(w->PencilToolCanvas)->state().checked);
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
    for (const auto& c : cases) {
        QTest::keyClick(w->frame(), Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(w->currentZoom, c.zoom) << c.key;
    }
}

TEST_F(Accessibility, EscapeClosesTheAboutBoxAndThePreferencesWindow) {
    const std::function<platform::Window*()> opens[] = {
        [] {
            aboutBox()->show();
            return static_cast<platform::Window*>(aboutBox());
        },
        [] { return static_cast<platform::Window*>(preferencesWindow()); },
    };
    for (const auto& open : opens) {
        QPointer<platform::Window> window = open();
        ASSERT_TRUE(window && window->visible());
        QWidget* focus = window->frame()->focusWidget();
        QTest::keyClick(focus ? focus : window->frame(), Qt::Key_Escape);
        EXPECT_TRUE(!window || window->isClosed()) << (window ? window->title().toStdString() : "");
    }
}

TEST_F(Accessibility, ImageSizeOpensWithTheFocusInItsSelectedWidthField) {
    TessivarModule::currentWidth = 640;
    TessivarModule::currentHeight = 480;
    int showings = 0;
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
        for (platform::Control* control : window->controls())
            if (control->kind() == platform::ControlKind::EditField)
                fields << accessible(control)->text(QAccessible::Name);
        auto* focus = qobject_cast<QLineEdit*>(window->frame()->focusWidget());
        ASSERT_TRUE(focus) << window->title().toStdString();
        fields.move(fields.indexOf(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name)), 0);
        EXPECT_EQ(fields, c.fields) << window->title().toStdString();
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
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        ScopedFontScale font(scale);
        for (const auto& [name, open] : fixedWindows()) {
            platform::Window* window = open();
            window->show();
            EXPECT_EQ(cutTexts(*window), QStringList()) << name;
            if (scale == 1.0 && QString(name) == "Canvas Size") {
                EXPECT_EQ(QSize(window->width(), window->height()), QSize(487, 307));
            }
            window->close();
        }
        TestDocument* document = openDocument("Untitled 1");
        EXPECT_EQ(cutTexts(*document), QStringList());
        EXPECT_EQ(document->control("FilledCheckbox")->widget()->font().pointSizeF(), 8.25 * scale);
        // The document window keeps its size; its tool options make room within it.
        if (scale == 1.0) {
            documentSize = QSize(document->width(), document->height());
            EXPECT_EQ(document->control("FilledCheckbox")->bounds(), QRect(437, 4, 52, 20));
        }
        EXPECT_EQ(QSize(document->width(), document->height()), documentSize);
        document->close();
    }
}

TEST_F(Accessibility, WindowsAreNamedByTheirTitleAlsoWhenMinimised) {
    TestDocument* document = openDocument("R&D [*] notes.png");
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(document->frame());
    EXPECT_EQ(frame->text(QAccessible::Name), "R&D [*] notes.png");
    document->setCollapsed(true);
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
    for (QAction* menu : document->menuBar()->actions())
        menus << QKeySequence::mnemonic(menu->text()).toString() + " " + menu->menu()->accessibleName();
    EXPECT_TRUE(menus.contains("Alt+F File")) << menus.join(", ").toStdString();
    EXPECT_TRUE(menus.contains("Alt+I Image")) << menus.join(", ").toStdString();
    menus.removeDuplicates();
    for (const auto& [name, open] : fixedWindows()) {
        platform::Window* window = open();
        QStringList keys;
        for (QAction* menu : window->menuBar() ? window->menuBar()->actions() : QList<QAction*>())
            keys << QKeySequence::mnemonic(menu->text()).toString();
        for (platform::Control* control : window->controls()) {
            auto* button = qobject_cast<QAbstractButton*>(control->widget());
            if (!button || button->text().isEmpty())
                continue;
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
    EXPECT_EQ(accessible(exporter->TIFFRadioButton)->text(QAccessible::Description),
              exporter->StaticText3->text());
    exporter->close();
}

// A screen reader meets a window's controls in screen order, whatever order the table built them in.
TEST_F(Accessibility, ChildrenAreListedInScreenOrder) {
    RotateCanvasDialog* dialog = rotateCanvasDialog();
    QAccessibleInterface* content = QAccessible::queryAccessibleInterface(dialog->content());
    QStringList names;
    for (int i = 0; i < content->childCount(); ++i)
        names << content->child(i)->object()->objectName();
    EXPECT_EQ(names,
              QStringList({"StaticText1", "DegreesField", "DirectionGroup", "PushButton2", "PushButton1"}));
    dialog->close();
}

} // namespace
} // namespace apptest
