// The dialogs of the image commands, driven through their handlers, without a document window.
#include "commands/brightnessdialog.h"
#include "commands/canvassizedialog.h"
#include "commands/fadedialog.h"
#include "commands/imagesizedialog.h"
#include "commands/rotatecanvasdialog.h"
#include "platform/cursor.h"
#include "platform/test_window.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"
#include "session/tessivarmodule.h"

#include <QAccessible>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using namespace platform;
namespace input = platform::testing::input;

// Resets the module globals and preferences before each test, so values that one dialog stores do
// not carry over into the next test.
class CommandDialogs : public platform::testing::PlatformTest {
protected:
    void SetUp() override {
        TessivarModule::reset();
        PreferencesModule::reset();
        // Defaults are loaded after the reset; tests that need another preference set it after
        // SetUp.
        PreferencesModule::loadDefaultPreferences();
    }
    void TearDown() override {
        // Pushing OK leaves the application busy until the command runs, and no command runs here,
        // so the busy state is cleared before the base teardown.
        setApplicationBusy(false);
        PlatformTest::TearDown();
    }
    // The dialogs read the current picture size from these globals when they open.
    static void setSize(int width, int height) {
        TessivarModule::currentWidth = width;
        TessivarModule::currentHeight = height;
    }
};

TEST_F(CommandDialogs, ImageSizeOpensWithTheCurrentSizeAndItsDataSize) {
    setSize(640, 480);
    ImageSizeDialog* dialog = imageSizeDialog();
    EXPECT_EQ(dialog->title(), "Image Size");
    // Without the anchor grid, the dialog is shorter than the Canvas Size dialog, which is 307
    // high.
    EXPECT_EQ(dialog->width(), 487);
    EXPECT_EQ(dialog->height(), 258);
    // 640 x 480 x 3 bytes = 921600 bytes, which is 900 KB at 1024 bytes per KB.
    EXPECT_EQ(dialog->CurrentSizeGroupBox->caption(), "Current Size: 900 KB");
    EXPECT_EQ(dialog->StaticText1->text(), "640 pixels");
    EXPECT_EQ(dialog->StaticText2->text(), "480 pixels");
    EXPECT_EQ(dialog->NewWidthEditField->text(), "640");
    // The whole "640" is selected, so the first thing typed replaces it.
    EXPECT_EQ(dialog->NewWidthEditField->selLength(), 3);
    EXPECT_EQ(dialog->NewHeightEditField->text(), "480");
    EXPECT_EQ(dialog->NewSizeGroupBox->caption(), "New Size: 900 KB");
    EXPECT_FALSE(dialog->ConstrainProportionsCheckBox->value());
    EXPECT_FALSE(dialog->Constrainanvas->visible());
    // While a dialog is open, asking again returns that same dialog; after it closes, the next
    // call gives a new one.
    EXPECT_EQ(imageSizeDialog(), dialog); // the open one
}

// With the preference on, the box opens ticked, and typing in one field rewrites the other from
// the current ratio, floored to a whole number and raised to at least 1.
TEST_F(CommandDialogs, ConstrainedProportionsFollowTypingInEitherField) {
    PreferencesModule::pMaintainProportionsWhenChangingImageSize = 1;
    const struct {
        int width, height;
        const char* field; // "w" or "h"
        const char* typed;
        const char* widthAfter;
        const char* heightAfter;
    } cases[] = {
        {640, 480, "w", "3", "3", "2"},       {640, 480, "w", "32", "32", "24"},
        {640, 480, "w", "320", "320", "240"}, {640, 480, "w", "", "", "1"}, // the floor is raised to 1
        {640, 480, "h", "", "1", ""},    // the width follows, the empty height stays
        {10, 100, "h", "55", "5", "50"}, // the floored width sets the height once more
        {640, 480, "w", "101", "101", "75"},
    };
    // Worked cases at 640:480: typing "3" gives 2.25, floored to 2, and "101" gives 75.75, floored
    // to 75. At 10:100, a height of "55" gives a width of 5.5, floored to 5, and that width sets
    // the height again to 50.
    for (const auto& c : cases) {
        setSize(c.width, c.height);
        ImageSizeDialog* dialog = imageSizeDialog();
        ASSERT_TRUE(dialog->ConstrainProportionsCheckBox->value());
        ASSERT_TRUE(dialog->Constrainanvas->visible());
        (QString(c.field) == "w" ? dialog->NewWidthEditField : dialog->NewHeightEditField)->setText(c.typed);
        EXPECT_EQ(dialog->NewWidthEditField->text(), c.widthAfter) << c.typed;
        EXPECT_EQ(dialog->NewHeightEditField->text(), c.heightAfter) << c.typed;
        dialog->close();
    }
}

// Without constraint, typing changes only its own field. Ticking the box writes the unfloored
// quotient, 101 x 480 / 640 = 75.75, and stores the preference at once.
TEST_F(CommandDialogs, TickingTheBoxWritesTheExactQuotientAndStoresTheChoiceAtOnce) {
    setSize(640, 480);
    ImageSizeDialog* dialog = imageSizeDialog();
    dialog->NewWidthEditField->setText("101");
    EXPECT_EQ(dialog->NewHeightEditField->text(), "480"); // not constrained yet
    dialog->ConstrainProportionsCheckBox->setValue(true);
    EXPECT_EQ(dialog->NewHeightEditField->text(), "75.75");
    EXPECT_TRUE(dialog->Constrainanvas->visible());
    EXPECT_EQ(PreferencesModule::pMaintainProportionsWhenChangingImageSize, 1);
    dialog->PushButton1->push();
    EXPECT_TRUE(TessivarModule::continueWithImageSizeChange);
    EXPECT_EQ(TessivarModule::desiredNewImageSizeW, 101);
    // OK truncates the stored 75.75 to 75.
    EXPECT_EQ(TessivarModule::desiredNewImageSizeH, 75);
    EXPECT_TRUE(applicationBusy());
    EXPECT_TRUE(dialog->isClosed());

    // Unticking and cancelling still stores the choice.
    ImageSizeDialog* again = imageSizeDialog();
    EXPECT_NE(again, dialog);
    // The second dialog opens ticked because ticking the box stored the preference.
    EXPECT_TRUE(again->ConstrainProportionsCheckBox->value());
    again->ConstrainProportionsCheckBox->setValue(false);
    EXPECT_FALSE(again->Constrainanvas->visible());
    again->PushButton2->push();
    // Cancel does not undo storing the unticked choice, so the preference reads 0.
    EXPECT_EQ(PreferencesModule::pMaintainProportionsWhenChangingImageSize, 0);
}

// Both dialogs share one SizeDialog check: each width and height must lie between 1 and 2047. A
// value outside that range, text that is no number, or an infinity brings up one message, keeps
// the dialog open and rewrites the field to the nearest bound.
TEST_F(CommandDialogs, SizeFieldsOutOfRangeAreRefusedAndClampedInBothDialogs) {
    const struct {
        const char* width;
        const char* height;
        const char* widthAfter;
        const char* heightAfter;
    } cases[] = {
        {"0.99", "100", "1", "100"}, {"2047.01", "5", "2047", "5"}, {"2047.4", "5", "2047", "5"},
        {"abc", "100", "1", "100"},  {"100", "-7", "100", "1"},     {"1e999", "9", "2047", "9"},
    };
    setSize(640, 480);
    for (const bool canvasSize : {false, true}) {
        for (const auto& c : cases) {
            SizeDialog* dialog = canvasSize ? static_cast<SizeDialog*>(canvasSizeDialog())
                                            : static_cast<SizeDialog*>(imageSizeDialog());
            dialog->NewWidthEditField->setText(c.width);
            dialog->NewHeightEditField->setText(c.height);
            // The messages are cleared before each push, so the count covers only this push.
            seams.messages.clear();
            dialog->PushButton1->push();
            ASSERT_EQ(seams.messages.size(), 1) << c.width << " x " << c.height;
            EXPECT_EQ(seams.messages[0], "Sorry, but an integer between 1 and 2047 is required. The nearest "
                                         "acceptable figure will be inserted.");
            // A refused push neither closes the dialog nor sets the continue flag nor makes the
            // application busy.
            EXPECT_FALSE(dialog->isClosed());
            EXPECT_EQ(dialog->NewWidthEditField->text(), c.widthAfter);
            EXPECT_EQ(dialog->NewHeightEditField->text(), c.heightAfter);
            EXPECT_FALSE(canvasSize ? TessivarModule::continueWithCanvasSizeChange
                                    : TessivarModule::continueWithImageSizeChange);
            EXPECT_FALSE(applicationBusy());
            dialog->close();
        }
        // The bounds themselves and fractions between them are accepted.
        SizeDialog* dialog = canvasSize ? static_cast<SizeDialog*>(canvasSizeDialog())
                                        : static_cast<SizeDialog*>(imageSizeDialog());
        dialog->NewWidthEditField->setText("2047");
        // 1.9 lies inside the range and is accepted, although 2047.01 above the range was refused.
        dialog->NewHeightEditField->setText("1.9");
        seams.messages.clear();
        dialog->PushButton1->push();
        EXPECT_TRUE(seams.messages.isEmpty());
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_TRUE(applicationBusy()); // until the command has done its work
        setApplicationBusy(false);
    }
    EXPECT_EQ(TessivarModule::desiredNewImageSizeW, 2047);
    // The accepted 1.9 is stored truncated, as 1.
    EXPECT_EQ(TessivarModule::desiredNewImageSizeH, 1);
    EXPECT_EQ(TessivarModule::desiredNewCanvasSizeW, 2047);
    EXPECT_EQ(TessivarModule::desiredNewCanvasSizeH, 1);
}

// The clamped rewrite keeps the 1:10 ratio. The height of 5000 is too large, so the width becomes
// 204, which is 2047 / 10 floored, and the height becomes 2040.
TEST_F(CommandDialogs, ClampedRewritesKeepTheProportionsWhenConstrained) {
    PreferencesModule::pMaintainProportionsWhenChangingImageSize = 1;
    setSize(100, 1000);
    ImageSizeDialog* dialog = imageSizeDialog();
    dialog->NewWidthEditField->setText("500"); // the height follows: 5000
    ASSERT_EQ(dialog->NewHeightEditField->text(), "5000");
    dialog->PushButton1->push();
    EXPECT_EQ(seams.messages.size(), 1);
    // Exactly one message was counted here, because the fixture's SetUp leaves the message list
    // empty.
    EXPECT_EQ(dialog->NewWidthEditField->text(), "204");
    EXPECT_EQ(dialog->NewHeightEditField->text(), "2040");
}

// The anchor numbers the nine cells 1 to 9, row by row from the top left. A click at (10, 10)
// falls in the first cell, and (35, 60) falls in the middle column of the bottom row, which is 8.
TEST_F(CommandDialogs, CanvasSizeShowsTheAnchorPickedLastAndPicksCellsByDrag) {
    setSize(640, 480);
    CanvasSizeDialog* dialog = canvasSizeDialog();
    EXPECT_EQ(dialog->title(), "Canvas Size");
    EXPECT_EQ(dialog->height(), 307);
    EXPECT_EQ(TessivarModule::cropAnchor, 5); // the first showing: the centre
    dialog->NewWidthEditField->setText("1024");
    dialog->NewHeightEditField->setText("768");
    // 1024 x 768 x 3 = 2359296 bytes, about 2.25 MB, which is shown as 2.3.
    EXPECT_EQ(dialog->NewSizeGroupBox->caption(), "New Size: 2.3 MB");
    EXPECT_TRUE(dialog->CropAnchorCanvas_MouseDown(10, 10));
    EXPECT_EQ(TessivarModule::cropAnchor, 1);     // a plain click picks the cell
    dialog->CropAnchorCanvas->pressMouse(35, 60); // through the canvas, as Qt delivers it
    EXPECT_EQ(TessivarModule::cropAnchor, 8);
    dialog->CropAnchorCanvas->releaseMouse(35, 60);
    const struct {
        int x, y, anchor;
    } drags[] = {{23, 0, 1}, {24, 0, 2}, {46, 30, 5}, {47, 30, 6}, {70, 70, 9}, {71, 10, 9}, {-1, 10, 9}};
    for (const auto& d : drags) {
        dialog->CropAnchorCanvas_MouseDrag(d.x, d.y);
        EXPECT_EQ(TessivarModule::cropAnchor, d.anchor) << d.x << ", " << d.y;
    }
    dialog->PushButton2->push(); // cancelled: the anchor stays
    EXPECT_FALSE(TessivarModule::continueWithCanvasSizeChange);
    // Reopening after Cancel still shows anchor 9: Cancel does not reset the anchor.
    canvasSizeDialog();
    EXPECT_EQ(TessivarModule::cropAnchor, 9);
}

// The grid as a keyboard and a screen reader meet it: nine named cells in a group called "Anchor",
// the chosen one checked; Tab from the height field reaches it and the arrow keys move it.
TEST_F(CommandDialogs, CanvasSizeAnchorIsChosenWithTheArrowKeysAndShownAsNineCells) {
    setSize(640, 480);
    // Setting the anchor before the dialog opens makes the grid show Middle left as checked.
    TessivarModule::cropAnchor = 4;
    CanvasSizeDialog* dialog = canvasSizeDialog();
    dialog->show();
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(dialog->CropAnchorCanvas->widget());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->role(), QAccessible::Grouping);
    EXPECT_EQ(grid->text(QAccessible::Name), "Anchor");
    // Lists each cell's accessible name, with a marker on any checked cell, and checks that every
    // cell is a radio button.
    const auto shown = [&] {
        QStringList cells;
        for (int i = 0; i < grid->childCount(); ++i) {
            QAccessibleInterface* cell = grid->child(i);
            EXPECT_EQ(cell->role(), QAccessible::RadioButton);
            cells << cell->text(QAccessible::Name) + (cell->state().checked ? " (checked)" : "");
        }
        return cells;
    };
    EXPECT_EQ(shown(), QStringList({"Top left", "Top centre", "Top right", "Middle left (checked)", "Centre",
                                    "Middle right", "Bottom left", "Bottom centre", "Bottom right"}));

    QWidget* height = dialog->NewHeightEditField->widget();
    height->setFocus();
    // Tab from the height field puts the focus inside the grid, on the checked cell.
    input::key(height, Qt::Key_Tab);
    QWidget* focus = dialog->frame()->focusWidget();
    ASSERT_TRUE(focus && dialog->CropAnchorCanvas->widget()->isAncestorOf(focus));
    EXPECT_EQ(focus->accessibleName(), "Middle left");

    // The arrows move one cell within the 3x3 grid and stop at its edges: Right from 6 and Down
    // from 9 stay where they are.
    const struct {
        Qt::Key key;
        int anchor;
    } moves[] = {{Qt::Key_Right, 5}, {Qt::Key_Right, 6}, {Qt::Key_Right, 6}, {Qt::Key_Down, 9},
                 {Qt::Key_Down, 9},  {Qt::Key_Left, 8},  {Qt::Key_Up, 5},    {Qt::Key_Up, 2}};
    for (const auto& m : moves) {
        input::key(dialog->frame()->focusWidget(), m.key);
        EXPECT_EQ(TessivarModule::cropAnchor, m.anchor) << m.key;
        EXPECT_EQ(dialog->frame()->focusWidget()->accessibleName(),
                  grid->child(m.anchor - 1)->text(QAccessible::Name));
        EXPECT_TRUE(grid->child(m.anchor - 1)->state().checked);
    }
    // The grid shows the picture of the anchor the keys chose.
    EXPECT_EQ(dialog->CropAnchorCanvas->backdrop(), TessivarImages::cropAnchorPictures[2]);

    // A drag moves the checked cell too, and Tab leaves the grid for OK.
    dialog->CropAnchorCanvas_MouseDrag(5, 65);
    // (5, 65) lies in the first column of the bottom row, which is 7.
    EXPECT_EQ(TessivarModule::cropAnchor, 7);
    EXPECT_EQ(shown()[6], "Bottom left (checked)");
    // Exactly one cell is checked after the drag.
    EXPECT_EQ(shown().filter("checked").size(), 1);
    input::key(dialog->frame()->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialog->frame()->focusWidget(), dialog->PushButton1->widget());
    dialog->PushButton2->push();
}

// The field and the slider share the range 0 to 100. Typing moves the slider and rewrites the
// field to the clamped whole number: "42.7" becomes 42, and text that is no number becomes 0. An
// empty field stays empty with the slider at 0.
TEST_F(CommandDialogs, BrightnessFieldAndSliderFollowEachOther) {
    AdjustBrightnessDialog* dialog = adjustBrightnessDialog();
    EXPECT_EQ(dialog->BrightnessEditField->text(), "50");
    // The default "50" opens fully selected.
    EXPECT_EQ(dialog->BrightnessEditField->selLength(), 2);
    const struct {
        const char* typed;
        int slider;
        const char* text;
    } cases[] = {
        {"150", 100, "100"},   {"-20", 0, "0"}, {"42.7", 42, "42"},
        {"abc", 0, "0"},       {"", 0, ""}, // slider already 0
        {"1e999", 100, "100"},
    };
    for (const auto& c : cases) {
        dialog->BrightnessEditField->setText(c.typed);
        EXPECT_EQ(dialog->BrightnessSlider->value(), c.slider) << c.typed;
        EXPECT_EQ(dialog->BrightnessEditField->text(), c.text) << c.typed;
    }
    dialog->BrightnessSlider->setValue(73);
    EXPECT_EQ(dialog->BrightnessEditField->text(), "73");
    dialog->OKButton->push();
    EXPECT_TRUE(TessivarModule::continueWithBrightnessChange);
}

// An out-of-range stored opacity appears unchanged in the field, while the slider shows it clamped
// to 100 without writing back to the preference. Moving the slider stores its value at once.
TEST_F(CommandDialogs, FadeOpensWithTheStoredOpacityAndItsCloseBoxCountsAsCancel) {
    PreferencesModule::pFadeOpacity = 150; // from an edited preferences file
    FadeDialog* dialog = fadeDialog();
    EXPECT_EQ(dialog->OpacityEditField->text(), "150");
    EXPECT_EQ(dialog->OpacitySlider->value(), 100);
    EXPECT_EQ(PreferencesModule::pFadeOpacity, 150); // the slider did not move
    dialog->OpacitySlider->setValue(60);
    EXPECT_EQ(PreferencesModule::pFadeOpacity, 60);
    dialog->OpacityEditField->setText("150");
    EXPECT_EQ(dialog->OpacitySlider->value(), 100);
    // Typing "150" clamps both the slider and the field to 100.
    EXPECT_EQ(dialog->OpacityEditField->text(), "100");
    dialog->OKButton->push();
    EXPECT_TRUE(TessivarModule::continueWithFade);

    fadeDialog()->close(); // the close box
    // The close box clears the continue flag, as Cancel does.
    EXPECT_FALSE(TessivarModule::continueWithFade);
    // The reopened dialog shows 100, the value the typed field clamped to.
    EXPECT_EQ(fadeDialog()->OpacityEditField->text(), "100");
}

// OK always closes the dialog and sets the continue flag. Negative angles and text that is no
// number become 0, both in the field and in the stored preference, while angles above 360 are kept
// as typed. The direction is stored as 1 for clockwise and 0 otherwise.
TEST_F(CommandDialogs, RotateStoresTheAngleAndDirectionOnlyOnOk) {
    const struct {
        const char* typed;
        bool clockwise;
        double stored;
        const char* fieldAfter;
    } cases[] = {
        {"-45", true, 0, "0"},
        {"abc", false, 0, "0"},
        {"400", true, 400, "400"},
        {"12.5", false, 12.5, "12.5"},
    };
    for (const auto& c : cases) {
        RotateCanvasDialog* dialog = rotateCanvasDialog();
        dialog->DegreesField->setText(c.typed);
        (c.clockwise ? dialog->CWRadioButton : dialog->CCWRadioButton)->setValue(true);
        dialog->PushButton1->push();
        EXPECT_TRUE(dialog->isClosed());
        EXPECT_EQ(dialog->DegreesField->text(), c.fieldAfter);
        EXPECT_EQ(PreferencesModule::pDegreesToRotate, c.stored) << c.typed;
        EXPECT_EQ(PreferencesModule::pRotateCW, c.clockwise ? 1 : 0);
        EXPECT_TRUE(TessivarModule::continueWithRotate);
    }
    // The next showing proposes the last confirmed values; Cancel and the close box keep them.
    RotateCanvasDialog* dialog = rotateCanvasDialog();
    EXPECT_EQ(dialog->DegreesField->text(), "12.5");
    EXPECT_TRUE(dialog->CCWRadioButton->value());
    EXPECT_FALSE(dialog->CWRadioButton->value());
    // Opening the dialog clears the continue flag that the last OK left set.
    EXPECT_FALSE(TessivarModule::continueWithRotate);
    dialog->DegreesField->setText("90");
    dialog->PushButton2->push();
    // Cancel keeps the last confirmed angle even though "90" was typed.
    EXPECT_EQ(PreferencesModule::pDegreesToRotate, 12.5);
    rotateCanvasDialog()->close();
    EXPECT_FALSE(TessivarModule::continueWithRotate);
}

// An infinite angle brings up a message, keeps the dialog open and leaves the preference at the
// default of 30 that SetUp loaded.
TEST_F(CommandDialogs, RotateRefusesAnAngleThatIsNoFiniteNumber) {
    RotateCanvasDialog* dialog = rotateCanvasDialog();
    dialog->DegreesField->setText("1e999");
    dialog->PushButton1->push();
    ASSERT_EQ(seams.messages.size(), 1);
    EXPECT_TRUE(seams.messages[0].startsWith("Sorry, but "));
    EXPECT_FALSE(dialog->isClosed());
    EXPECT_EQ(PreferencesModule::pDegreesToRotate, 30);
    EXPECT_FALSE(TessivarModule::continueWithRotate);
}

} // namespace
