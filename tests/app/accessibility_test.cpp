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
#include "platform/controls.h"
#include "preferences/preferenceswindowclass.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRegularExpression>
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

} // namespace
} // namespace apptest
