/*
 * Tests the preferences window: opening it on the current preferences, correcting zeros, storing
 * each edit right away within its limits, the checkbox that enables the size controls, the format
 * menu, and keeping a single instance. Defaults are loaded before each test. open returns
 * preferencesWindow(), which gives back the window already open and a new one only after it has
 * been closed.
 */
#include "preferences_fixture.h"

#include "platform/controls.h"
#include "preferences/preferenceswindow.h"
#include "preferences/preferenceswindowclass.h"

#include <QLineEdit>

namespace {

using namespace PreferencesModule;
using platform::Window;

// The description for row 0. It is also shown when no row matches the stored format.
const char kPngText[] =
    "The selected option creates a cross-platform PNG image file with non-lossy compression.";

class PreferencesWindowTest : public PreferencesTest {
protected:
    void SetUp() override {
        PreferencesTest::SetUp();
        loadDefaultPreferences();
    }
    PreferencesWindow* open() { return preferencesWindow(); }

    // The seven controls that the startup checkbox enables and disables together.
    static std::vector<platform::Control*> sizeControls(PreferencesWindow& w) {
        return {w.NewWidthEditField, w.NewHeightEditField, w.NewImageSizeText, w.WidthText,
                w.HeightText,        w.WidthPixelsText,    w.HeightPixelsText};
    }
};

TEST_F(PreferencesWindowTest, OpensOnTheCurrentPreferences) {
    pMaximumHistoryStates = 50;
    pNewImageSizeW = 800;
    pNewImageSizeH = 600;
    PreferencesWindow* w = open();
    EXPECT_EQ(w->title(), "Tessivar Preferences");
    EXPECT_EQ(w->width(), 410);
    EXPECT_EQ(w->height(), 350);
    EXPECT_FALSE(w->resizable());
    EXPECT_EQ(w->EditField1->text(), "50");
    // The history text is fully selected, as is the width text, while the height field has no
    // selection.
    EXPECT_EQ(w->EditField1->selLength(), 2);
    EXPECT_TRUE(w->CreateNewDocumentAtStartupCheckBox->value());
    for (platform::Control* control : sizeControls(*w))
        EXPECT_TRUE(control->enabled()) << qPrintable(control->name());
    EXPECT_EQ(w->NewWidthEditField->text(), "800");
    EXPECT_EQ(w->NewWidthEditField->selLength(), 3);
    EXPECT_EQ(w->NewHeightEditField->text(), "600");
    EXPECT_EQ(w->NewHeightEditField->selLength(), 0);
    EXPECT_EQ(w->PopupMenu1->listCount(), 4);
    EXPECT_EQ(w->PopupMenu1->listIndex(), 0);
    EXPECT_EQ(w->ImageFormatText->text(), kPngText);
    EXPECT_TRUE(seams.messages.isEmpty());
}

// Preferences that read 0 (a same-version file without them, written by hand).
TEST_F(PreferencesWindowTest, ZerosAreCorrectedAsTheWindowOpens) {
    // reset leaves zeros. Opening stores 1 for the size and history, but the history field still
    // shows "0" until it loses focus, which brings the message and the corrected text.
    PreferencesModule::reset();
    PreferencesWindow* w = open();
    EXPECT_EQ(w->NewWidthEditField->text(), "1");
    EXPECT_EQ(w->NewHeightEditField->text(), "1");
    EXPECT_EQ(pNewImageSizeW, 1);
    EXPECT_EQ(pNewImageSizeH, 1);
    EXPECT_EQ(w->EditField1->text(), "0");
    EXPECT_EQ(pMaximumHistoryStates, 1);
    EXPECT_FALSE(w->CreateNewDocumentAtStartupCheckBox->value());
    for (platform::Control* control : sizeControls(*w))
        EXPECT_FALSE(control->enabled()) << qPrintable(control->name());
    EXPECT_EQ(pCreateNewImageAtStartup, 0);
    EXPECT_EQ(w->PopupMenu1->listIndex(), -1);
    EXPECT_EQ(w->ImageFormatText->text(), kPngText);
    w->EditField1_LostFocus();
    EXPECT_EQ(seams.messages,
              QStringList{
                  "Sorry, but the number of Maximum History States must be set to a number greater than 0."});
    EXPECT_EQ(w->EditField1->text(), "1");
}

TEST_F(PreferencesWindowTest, HistoryFieldStoresAtLeastOneAndComplainsOnLeaving) {
    const struct {
        const char* text;
        int stored;
        bool complains;
    } cases[] = {
        {"7", 7, false}, {"12.9", 12, false}, {"99999", 99999, false}, {"", 1, true},      {"0", 1, true},
        {"-3", 1, true}, {"abc", 1, true},    {"0.5", 1, true},        {"1abc", 1, false},
    };
    PreferencesWindow* w = open();
    for (const auto& c : cases) {
        seams.messages.clear();
        w->EditField1->setText(c.text);
        EXPECT_EQ(pMaximumHistoryStates, c.stored) << c.text;
        EXPECT_EQ(w->EditField1->text(), c.text); // not corrected while typing
        w->EditField1_LostFocus();
        EXPECT_EQ(seams.messages.size(), c.complains ? 1 : 0) << c.text;
        EXPECT_EQ(w->EditField1->text(), c.complains ? "1" : c.text) << c.text;
        EXPECT_EQ(pMaximumHistoryStates, c.stored) << c.text;
    }
}

TEST_F(PreferencesWindowTest, SizeFieldsAreHeldWithinOneTo2047) {
    const struct {
        const char* typed;
        const char* shown;
        int stored;
    } cases[] = {
        {"0", "1", 1},           {"3000", "2047", 2047}, {"12.5", "12.5", 12}, {"", "1", 1},
        {"-7", "1", 1},          {"2047", "2047", 2047}, {"1", "1", 1},        {"x", "1", 1},
        {"99999", "2047", 2047}, {"320", "320", 320},
    };
    PreferencesWindow* w = open();
    const struct {
        platform::EditField* field;
        int* preference;
    } fields[] = {{w->NewWidthEditField, &pNewImageSizeW}, {w->NewHeightEditField, &pNewImageSizeH}};
    for (const auto& f : fields) {
        for (const auto& c : cases) {
            f.field->setText(c.typed);
            EXPECT_EQ(f.field->text(), c.shown) << qPrintable(f.field->name()) << " " << c.typed;
            EXPECT_EQ(*f.preference, c.stored) << qPrintable(f.field->name()) << " " << c.typed;
        }
    }
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(PreferencesWindowTest, TypingIntoTheFieldsStoresAtOnce) {
    PreferencesWindow* w = open();
    QLineEdit* history = w->EditField1->lineEdit();
    // The field opens with its text selected, so typing replaces it; clearing the field afterwards
    // stores 1.
    platform::testing::input::type(history, "7"); // replaces the selected "50"
    EXPECT_EQ(pMaximumHistoryStates, 7);
    history->selectAll();
    platform::testing::input::key(history, Qt::Key_Backspace);
    EXPECT_EQ(pMaximumHistoryStates, 1);
    QLineEdit* width = w->NewWidthEditField->lineEdit();
    width->selectAll();
    platform::testing::input::type(width, "3000");
    EXPECT_EQ(w->NewWidthEditField->text(), "2047");
    EXPECT_EQ(pNewImageSizeW, 2047);
    // A length of 4 shows that the clamped text replaced the typed text rather than adding to it.
    EXPECT_EQ(w->NewWidthEditField->text().size(), 4);
}

TEST_F(PreferencesWindowTest, CheckBoxEnablesTheSizeControlsAndStoresItsState) {
    PreferencesWindow* w = open();
    // False, then true, then false, so the change is checked in both directions.
    for (const bool ticked : {false, true, false}) {
        w->CreateNewDocumentAtStartupCheckBox->setValue(ticked);
        EXPECT_EQ(pCreateNewImageAtStartup, ticked ? 1 : 0);
        for (platform::Control* control : sizeControls(*w))
            EXPECT_EQ(control->enabled(), ticked) << qPrintable(control->name());
    }
}

TEST_F(PreferencesWindowTest, FormatMenuShowsAndStoresTheFormat) {
    const struct {
        const char* stored;
        int row;
        const char* text;
    } formats[] = {
        {"png", 0, kPngText},
        {"tif", 1, "The selected option creates a cross-platform, uncompressed TIFF image file."},
        {"jpg", 2, "The selected option creates a cross-platform JPEG image with lossy compression."},
        {"pict", 3, "The selected option creates a Macintosh-specific, uncompressed PICT image file."},
    };
    for (const auto& opened : formats) {
        // The stored format is uppercase, so the matching row is found regardless of case;
        // choosing a row stores it in lowercase.
        pDefaultImageFileFormat = QString(opened.stored).toUpper();
        PreferencesWindow* w = open();
        EXPECT_EQ(w->PopupMenu1->listIndex(), opened.row) << opened.stored;
        EXPECT_EQ(w->ImageFormatText->text(), opened.text) << opened.stored;
        for (const auto& chosen : formats) {
            w->PopupMenu1->setListIndex(chosen.row);
            EXPECT_EQ(pDefaultImageFileFormat, chosen.stored);
            EXPECT_EQ(w->ImageFormatText->text(), chosen.text);
        }
        // Closing the window makes the next open build a new one that reads the next stored
        // format.
        w->close();
    }
    const QStringList rows{"PNG", "TIFF", "JPEG", "PICT"};
    PreferencesWindow* w = open();
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(w->PopupMenu1->list(row), rows[row]);
}

TEST_F(PreferencesWindowTest, OneWindowAtATimeBroughtToTheFrontAndClosedByFileClose) {
    PreferencesWindow* w = open();
    w->EditField1->setText("9");
    auto* other = Window::create<platform::testing::TestWindow>(platform::WindowLayout{},
                                                                std::vector<platform::ControlRow>{});
    ASSERT_EQ(Window::front(), other);
    // The existing window is brought to the front without being rebuilt, so the "9" that was typed
    // is still shown.
    showPreferencesWindow();
    EXPECT_EQ(Window::front(), w);
    EXPECT_EQ(preferencesWindow(), w);
    EXPECT_EQ(w->EditField1->text(), "9"); // what it shows is kept

    bool found = false;
    // handleMenu reports that it found the FileClose item and handled it by closing the window.
    EXPECT_TRUE(w->handleMenu("FileClose", &found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(w->isClosed());
    EXPECT_EQ(pMaximumHistoryStates, 9);

    PreferencesWindow* again = open();
    EXPECT_NE(again, w);
    // The 9 was stored as it was typed, so the new window shows it.
    EXPECT_EQ(again->EditField1->text(), "9");
}

} // namespace
