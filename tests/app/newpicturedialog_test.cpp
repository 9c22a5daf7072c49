/*
 * Drives the New picture dialog through the AppTest fixture. Tests type into its fields, push OK
 * (PushButton1) or Cancel (PushButton2), then read the results that the dialog leaves in
 * TessivarModule's static fields. seams.messages records any message shown to the user. Those
 * statics and the message list persist between cases, so loops reset them before each case and
 * call flush() after closing a dialog. Other tests cover the live size caption, the proposed name
 * and size, and the fixed layout.
 */
#include "app_fixture.h"

#include "app/newpicturedialog.h"
#include "platform/controls.h"

#include <QImage>

using namespace apptest;

namespace {

using NewDialog = AppTest;

// OK with the typed sizes: either accepted (the dialog closes with the sizes as integers) or
// refused once with the message and both fields corrected, the dialog staying open.
TEST_F(NewDialog, OkAcceptsOneTo2047AndCorrectsEverythingElse) {
    // A refusal must show exactly this text, once.
    const QString refusal = "Sorry, but an integer between 1 and 2047 is required. The nearest acceptable "
                            "figure will be inserted.";
    // The width and height after a refusal matter only for refused cases, and the new width and
    // height only for accepted ones. The table shows truncation ("12.5" gives 12), tolerance of a
    // leading space and trailing text (" 640", "480px"), and clamping to the nearest bound ("0.99"
    // becomes 1, "99999" and "1e999" become 2047, "-3" becomes 1).
    const struct {
        const char *width, *height;
        bool accepted;
        const char *widthAfter, *heightAfter; // the fields after a refusal
        int newWidth, newHeight;              // the results after acceptance
    } cases[] = {
        {"1", "2047", true, "", "", 1, 2047},      {"12.5", "30", true, "", "", 12, 30},
        {" 640", "480px", true, "", "", 640, 480}, {"", "480", false, "1", "480", 0, 0},
        {"0", "0640", false, "1", "640", 0, 0},    {"0.99", "2047.01", false, "1", "2047", 0, 0},
        {"99999", "5", false, "2047", "5", 0, 0},  {"abc", "-3", false, "1", "1", 0, 0},
        {"1e999", "7", false, "2047", "7", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // Cleared each round so an earlier case's message or acceptance cannot satisfy this one.
        seams.messages.clear();
        TessivarModule::continueWithNewPicture = false;
        NewPictureDialog* dialog = newPictureDialog();
        dialog->NewWidthEditField->setText(c.width);
        dialog->NewHeightEditField->setText(c.height);
        dialog->PushButton1->push();
        EXPECT_EQ(dialog->isClosed(), c.accepted);
        EXPECT_EQ(TessivarModule::continueWithNewPicture, c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(seams.messages.isEmpty());
            EXPECT_EQ(TessivarModule::newPictureWidth, c.newWidth);
            EXPECT_EQ(TessivarModule::newPictureHeight, c.newHeight);
            EXPECT_EQ(TessivarModule::newPictureName, "Untitled 1");
        } else {
            EXPECT_EQ(seams.messages, QStringList{refusal});
            EXPECT_EQ(dialog->NewWidthEditField->text(), c.widthAfter);
            EXPECT_EQ(dialog->NewHeightEditField->text(), c.heightAfter);
            // A refused dialog stays open, so it is closed here before the next case opens a new
            // one.
            dialog->close();
        }
        flush();
    }
}

TEST_F(NewDialog, CaptionEstimatesTheSizeAsTheUserTypes) {
    const struct {
        const char *width, *height, *caption;
    } cases[] = {
        {"640", "480", "New Size: 900 KB"},    {"1024", "768", "New Size: 2.3 MB"},
        {"1024", "1024", "New Size: 3.07 MB"}, {"1000", "1024", "New Size: 3 MB"},
        {"341", "1000", "New Size: 999 KB"},
    };
    // One dialog serves all cases, and the caption updates as the fields change, with no button
    // pushed.
    NewPictureDialog* dialog = newPictureDialog();
    for (const auto& c : cases) {
        dialog->NewWidthEditField->setText(c.width);
        dialog->NewHeightEditField->setText(c.height);
        // The captions fit three bytes per pixel, with 1 KB = 1024 bytes and 1 MB = 1000 KB. For
        // example, 640 x 480 x 3 = 921,600 bytes, or 900 KB. 1024 x 1024 x 3 = 3,145,728 bytes, or
        // 3072 KB, shown as 3.07 MB. 341 x 1000 gives 999 KB, still below the switch to MB.
        EXPECT_EQ(dialog->NewSizeGroupBox->caption(), c.caption) << c.width << " x " << c.height;
    }
}

// The proposals: the next number, and the clipboard picture's size over the preferred size.
TEST_F(NewDialog, ProposesTheNextNameAndTheClipboardOrPreferredSize) {
    const struct {
        int clipWidth, clipHeight; // 0: no picture on the clipboard
        int made;                  // documents made before
        const char *name, *width, *height, *caption;
    } cases[] = {
        {0, 0, 0, "Untitled 1", "321", "123", "New Size: 116 KB"},
        {800, 600, 2, "Untitled 3", "800", "600", "New Size: 1.41 MB"},
        {3000, 10, 0, "Untitled 1", "3000", "10", "New Size: 88 KB"},
    };
    // The preferred size, used when the clipboard holds no picture.
    PreferencesModule::pNewImageSizeW = 321;
    PreferencesModule::pNewImageSizeH = 123;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each case so an image from an earlier case does not carry over.
        clipboard.clear();
        if (c.clipWidth)
            clipboard.setImage(QImage(c.clipWidth, c.clipHeight, QImage::Format_RGB32));
        // The proposed number is one more than this count: 2 gives "Untitled 3".
        TessivarModule::numberOfWindowsCreated = c.made;
        NewPictureDialog* dialog = newPictureDialog();
        EXPECT_EQ(dialog->NameEditField->text(), c.name);
        EXPECT_EQ(dialog->NameEditField->selText(), c.name); // typing replaces it
        EXPECT_EQ(dialog->NewWidthEditField->text(), c.width);
        EXPECT_EQ(dialog->NewHeightEditField->text(), c.height);
        EXPECT_EQ(dialog->NewSizeGroupBox->caption(), c.caption);
        dialog->close();
        flush();
    }
}

TEST_F(NewDialog, EmptyNameTakesTheProposalAndCancelKeepsEarlierResults) {
    TessivarModule::numberOfWindowsCreated = 2;
    NewPictureDialog* dialog = newPictureDialog();
    // A second call while the dialog is open returns the same dialog instead of making another.
    EXPECT_EQ(newPictureDialog(), dialog); // the open one
    // An empty name falls back to the proposal, and the height keeps its proposed value.
    dialog->NameEditField->setText("");
    dialog->NewWidthEditField->setText("20");
    dialog->PushButton1->push();
    EXPECT_EQ(TessivarModule::newPictureName, "Untitled 3");
    EXPECT_EQ(TessivarModule::newPictureWidth, 20);
    flush();

    dialog = newPictureDialog();
    dialog->NameEditField->setText("Sketch");
    dialog->NewWidthEditField->setText("99");
    // Cancel closes the dialog without touching the results that the earlier OK stored.
    dialog->PushButton2->push();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_FALSE(TessivarModule::continueWithNewPicture);
    EXPECT_EQ(TessivarModule::newPictureName, "Untitled 3");
    EXPECT_EQ(TessivarModule::newPictureWidth, 20);
}

TEST_F(NewDialog, LayoutIsAFixedModalDialogTitledNew) {
    NewPictureDialog* dialog = newPictureDialog();
    EXPECT_EQ(dialog->title(), "New");
    EXPECT_EQ(dialog->width(), 487);
    EXPECT_EQ(dialog->height(), 176);
    EXPECT_FALSE(dialog->resizable());
    EXPECT_EQ(dialog->frameKind(), platform::FrameKind::MovableModal);
    // Five characters is enough for the largest case above, "99999".
    EXPECT_EQ(dialog->NewWidthEditField->maxLength(), 5);
    EXPECT_EQ(dialog->defaultButton(), dialog->PushButton1);
    EXPECT_EQ(dialog->cancelButton(), dialog->PushButton2);
}

} // namespace
