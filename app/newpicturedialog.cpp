/*
 * Builds the modal New dialog from a window layout and a control table, finds its controls by name
 * and binds their open, text-change and button handlers. When opened, the name field proposes the
 * next untitled name. The size fields take the clipboard picture's size if there is one, else the
 * preferred new-image size. OK checks the size and writes the answer into TessivarModule before
 * closing, while Cancel only clears the continue flag. newPictureDialog returns the live dialog or
 * builds a new, hidden one.
 */
#include "app/newpicturedialog.h"

#include "commands/sizefields.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <vector>

using namespace platform;

namespace {

const WindowLayout kWindow{
    .title = "New",
    .width = 487,
    .height = 176,
    .frame = FrameKind::MovableModal,
    .placement = Placement::Default,
    .resizable = false,
    .minimizeButton = false,
    .maximizeButton = false,
    .visible = false, // the modal showing shows it
};

// The table is built at call time because the width and height rows come from
// commands::newSizeRows and are placed inside the Size group box, which spans from top 60 to 60 +
// 96 = 156.
std::vector<ControlRow> controlTable() {
    std::vector<ControlRow> controls{
        ControlRow{.kind = ControlKind::StaticText,
                   .name = "StaticText1",
                   .left = 30,
                   .top = 20,
                   .width = 50,
                   .height = 20,
                   .text = "Name:",
                   .textSize = 13},
        ControlRow{.kind = ControlKind::EditField,
                   .name = "NameEditField",
                   .left = 81,
                   .top = 20,
                   .width = 275,
                   .height = 22,
                   .textSize = 13,
                   .tabIndex = 0},
        ControlRow{.kind = ControlKind::GroupBox,
                   .name = "NewSizeGroupBox",
                   .left = 20,
                   .top = 60,
                   .width = 336,
                   .height = 96,
                   .text = "Size:",
                   .textSize = 13},
    };
    // The width and height rows sit 30 apart, at tops 92 and 122, so both fall inside the group
    // box. Their tab indexes 1 and 2 come between the name field (0) and OK (3).
    const auto rows = commands::newSizeRows({.left = 90,
                                             .widthTop = 92,
                                             .heightTop = 122,
                                             .unitWidth = 50,
                                             .widthTabIndex = 1,
                                             .heightTabIndex = 2});
    // The size rows go after the three fixed rows and before the two buttons appended below.
    controls.insert(controls.end(), rows.begin(), rows.end());
    // OK is the default button and takes tab index 3, right after the height field.
    controls.push_back({.kind = ControlKind::PushButton,
                        .name = "PushButton1",
                        .left = 375,
                        .top = 20,
                        .width = 92,
                        .height = 20,
                        .text = "OK",
                        .tabIndex = 3,
                        .acceptFocus = true,
                        .defaultButton = true});
    controls.push_back({.kind = ControlKind::PushButton,
                        .name = "PushButton2",
                        .left = 375,
                        .top = 52,
                        .width = 92,
                        .height = 20,
                        .text = "Cancel",
                        .tabIndex = 4,
                        .acceptFocus = true,
                        .cancelButton = true});
    return controls;
}

// "Untitled " and the number the next new document will have.
QString proposedName() {
    // Uses the same count as File > New without the dialog, so with numberOfWindowsCreated at 2
    // both propose "Untitled 3".
    return "Untitled " + QString::number(TessivarModule::numberOfWindowsCreated + 1);
}

} // namespace

void NewPictureDialog::layout() {
    build(kWindow, controlTable());
    NameEditField = find<EditField>("NameEditField");
    NewSizeGroupBox = find<GroupBox>("NewSizeGroupBox");
    NewWidthEditField = find<EditField>("NewWidthEditField");
    NewHeightEditField = find<EditField>("NewHeightEditField");
    PushButton1 = find<PushButton>("PushButton1");
    PushButton2 = find<PushButton>("PushButton2");
}

void NewPictureDialog::bindEvents() {
    NameEditField->open = [this] { NameEditField_Open(); };
    NewWidthEditField->open = [this] { NewWidthEditField_Open(); };
    NewWidthEditField->textChange = [this] { NewWidthEditField_TextChange(); };
    NewHeightEditField->open = [this] { NewHeightEditField_Open(); };
    NewHeightEditField->textChange = [this] { NewHeightEditField_TextChange(); };
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
}

void NewPictureDialog::NameEditField_Open() {
    NameEditField->setText(proposedName());
    // Selects the whole proposed name, from 0 to its length, so typing replaces it outright.
    NameEditField->select(0, int(NameEditField->text().size()));
}

// Each field reads the clipboard on its own. For example, a 120-by-80 clip proposes 120 here and
// 80 in the height field; with no clip, the preferred width is used.
void NewPictureDialog::NewWidthEditField_Open() {
    const PicturePtr clip = ClipboardPicture();
    NewWidthEditField->setText(QString::number(clip ? clip->width() : PreferencesModule::pNewImageSizeW));
}

void NewPictureDialog::NewHeightEditField_Open() {
    const PicturePtr clip = ClipboardPicture();
    NewHeightEditField->setText(QString::number(clip ? clip->height() : PreferencesModule::pNewImageSizeH));
}

// Both fields call the same estimate, so editing either one redraws it from the current text of
// both.
void NewPictureDialog::NewWidthEditField_TextChange() {
    commands::showNewSize(*NewSizeGroupBox, *NewWidthEditField, *NewHeightEditField);
}

void NewPictureDialog::NewHeightEditField_TextChange() {
    commands::showNewSize(*NewSizeGroupBox, *NewWidthEditField, *NewHeightEditField);
}

// Reached only through OK. acceptedSize returning nothing leaves the dialog open and the flag
// untouched, so the false that the caller set before showing still stands.
void NewPictureDialog::PushButton1_Action() {
    const std::optional<QSize> size = commands::acceptedSize(*NewWidthEditField, *NewHeightEditField);
    if (!size)
        return;
    // The answer is written before close so that the caller finds it once the modal showing
    // returns.
    TessivarModule::continueWithNewPicture = true;
    // An emptied name field falls back to the proposed name, so the new document never gets a
    // blank title.
    TessivarModule::newPictureName = NameEditField->text().isEmpty() ? proposedName() : NameEditField->text();
    TessivarModule::newPictureWidth = size->width();
    TessivarModule::newPictureHeight = size->height();
    close();
}

// Clearing the flag here matters even though the caller already cleared it, since an earlier OK in
// a reused dialog would otherwise leave it true.
void NewPictureDialog::PushButton2_Action() {
    TessivarModule::continueWithNewPicture = false;
    close();
}

// Same reuse rule as aboutBox: a closed or destroyed dialog is rebuilt from its layout, and each
// build starts hidden.
NewPictureDialog* newPictureDialog() {
    static QPointer<NewPictureDialog> open;
    if (!open || open->isClosed())
        open = Window::create<NewPictureDialog>();
    return open;
}
