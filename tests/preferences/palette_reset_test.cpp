/*
 * Tests the preferences window's button for resetting the colour palette, together with the modal
 * dialog that asks for confirmation. The fixture keeps the palette pointer that was present at the
 * start as the user's palette. It also opens the editor palette picture from the resources folder,
 * which serves as the expected result. resetWith queues a script that answers the dialog and then
 * pushes the button. paletteWasReset shows whether the palette was replaced by the editor picture.
 * The tests cover keys, buttons, the close box, an editor palette that cannot be read, and the
 * dialog's layout.
 */
#include "preferences_fixture.h"

#include "platform/controls.h"
#include "platform/folderitem.h"
#include "preferences/preferenceswindowclass.h"
#include "preferences/resetcolorpalettedialog.h"

#include <QDir>

#include <functional>

namespace {

using platform::Window;
namespace input = platform::testing::input;

class PaletteResetTest : public PreferencesTest {
protected:
    // The base SetUp runs first and installs a 6×4 one-colour palette, so userPalette captures
    // that picture. The ASSERT ends the test and prints the path when the editor palette cannot be
    // opened.
    void SetUp() override {
        PreferencesTest::SetUp();
        PreferencesModule::loadDefaultPreferences();
        platform::Keyboard::install(); // the Command key is read from the key events
        // The pointer is shared, not copied, so paletteWasReset can detect a replacement by
        // comparing pointers.
        userPalette = TessivarImages::colorPalette;
        const platform::FolderItem file =
            TessivarModule::getResourcesFolder().child("Editor Images").child("colorPalette.pct");
        editorPalette = file.openAsPicture();
        ASSERT_NE(editorPalette, nullptr) << qPrintable(file.absolutePath());
    }

    // Presses the reset button of the preferences window; the dialog is answered by script.
    void resetWith(std::function<void(Window&)> script) {
        // Opening the window before queueing the script makes the script answer only the dialog
        // that the push brings up.
        PreferencesWindow* w = preferencesWindow();
        seams.modalScripts.push_back(std::move(script));
        w->ResetColorPaletteButton->push();
    }
    // Both conditions must hold: a new picture object was assigned, and its pixels match the
    // editor picture converted to an image.
    bool paletteWasReset() const {
        return TessivarImages::colorPalette != userPalette &&
               TessivarImages::colorPalette->image() == editorPalette->toImage();
    }

    platform::PicturePtr userPalette;
    platform::PicturePtr editorPalette;
};

TEST_F(PaletteResetTest, ReturnResetsEscapeAndCommandDCancel) {
    // typed is the text the key event carries alongside the key code; both Command-D cases carry
    // the same text and differ only in Shift.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* typed;
        bool reset;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, "\r", true},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", false},
        {"Command-D", Qt::Key_D, Qt::ControlModifier, "\x04", false},
        {"Command-Shift-D", Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, "\x04", false},
    };
    for (const auto& c : cases) {
        TessivarImages::colorPalette = userPalette;
        // For Return the flag starts false and must end true; for each other key it starts true
        // and must end false.
        TessivarModule::resetColorPalette = !c.reset; // the answer is written, whatever it was
        bool closedByKey = false;
        resetWith([&](Window& dialog) {
            EXPECT_EQ(dialog.title(), "Reset Color Palette");
            input::key(dialog.frame(), c.key, c.modifiers, c.typed);
            // This is read inside the script, right after the key, so it shows whether the key
            // alone closed the dialog.
            closedByKey = dialog.isClosed();
        });
        // Clears the keyboard state recorded from this case's key events so it does not reach the
        // next case.
        platform::Keyboard::clear();
        EXPECT_TRUE(closedByKey) << c.name;
        EXPECT_EQ(TessivarModule::resetColorPalette, c.reset) << c.name;
        EXPECT_EQ(paletteWasReset(), c.reset) << c.name;
        // The palette keeps a depth of 32 whether it was reset or kept.
        EXPECT_EQ(TessivarImages::colorPalette->depth(), 32);
    }
    // Four showings in all, one per case, and no message for any of them.
    EXPECT_EQ(seams.modalShowings, 4);
    EXPECT_TRUE(seams.messages.isEmpty());
}

// A plain D, without Command, neither closes the dialog nor resets the palette.
TEST_F(PaletteResetTest, DWithoutCommandLeavesTheDialogOpen) {
    bool open = false;
    resetWith([&](Window& dialog) {
        input::key(dialog.frame(), Qt::Key_D, Qt::NoModifier, "d");
        open = !dialog.isClosed();
    });
    EXPECT_TRUE(open);
    EXPECT_FALSE(paletteWasReset());
}

// PushButton1 confirms the reset. PushButton2 and the close box must both cancel and write false
// to the flag.
TEST_F(PaletteResetTest, ButtonsAnswerAndAnEarlierResetIsNotRepeated) {
    resetWith([](Window& dialog) { dialog.find<platform::PushButton>("PushButton1")->push(); });
    ASSERT_TRUE(paletteWasReset());

    // The user paints a custom colour, then leaves the dialog by Cancel, then by its close box.
    TessivarImages::colorPalette = userPalette;
    // The user's palette was restored first, so a cancel that still reset it would fail the
    // pointer check.
    resetWith([](Window& dialog) { dialog.find<platform::PushButton>("PushButton2")->push(); });
    EXPECT_FALSE(TessivarModule::resetColorPalette);
    EXPECT_EQ(TessivarImages::colorPalette, userPalette);

    // Starting from true shows that the close box clears the flag, rather than merely leaving a
    // false one as it was.
    TessivarModule::resetColorPalette = true; // as a confirmed reset leaves it
    resetWith([](Window& dialog) { dialog.close(); });
    EXPECT_FALSE(TessivarModule::resetColorPalette);
    EXPECT_EQ(TessivarImages::colorPalette, userPalette);
}

// The resources folder is redirected to a folder whose Editor Images folder has no palette on the
// first pass and a broken one on the second.
TEST_F(PaletteResetTest, UnreadableEditorPaletteKeepsTheUsersPaletteWithAMessage) {
    const QString resources = folder.filePath("Resources");
    ASSERT_TRUE(QDir().mkpath(resources + "/Editor Images"));
    TessivarModule::setResourcesFolderForTesting(platform::FolderItem(resources));
    const QByteArray files[] = {QByteArray(), QByteArray("not a picture")}; // missing, then broken
    for (const QByteArray& bytes : files) {
        // Empty bytes write nothing, so on the first pass the palette file is missing.
        if (!bytes.isEmpty())
            write("Resources/Editor Images/colorPalette.pct", bytes);
        // Messages are cleared on each pass, so each pass must produce exactly the one message.
        seams.messages.clear();
        resetWith([](Window& dialog) { dialog.find<platform::PushButton>("PushButton1")->push(); });
        EXPECT_EQ(TessivarImages::colorPalette, userPalette);
        EXPECT_EQ(seams.messages,
                  QStringList{"Sorry, but the color palette of the editor images could not be read."});
    }
    TessivarModule::setResourcesFolderForTesting({});
}

// Repeated calls return the same dialog instance, and it stays hidden until the modal showing. It
// is closed at the end so no window is left over.
TEST_F(PaletteResetTest, DialogLayoutHasResetAsDefaultAndCancelAsCancelButton) {
    ResetColorPaletteDialog* dialog = resetColorPaletteDialog();
    EXPECT_EQ(resetColorPaletteDialog(), dialog);
    EXPECT_FALSE(dialog->visible()); // shown only by the modal showing
    EXPECT_EQ(dialog->width(), 343);
    EXPECT_EQ(dialog->height(), 118);
    EXPECT_EQ(dialog->defaultButton()->caption(), "Reset");
    EXPECT_EQ(dialog->cancelButton()->caption(), "Cancel");
    dialog->close();
}

} // namespace
