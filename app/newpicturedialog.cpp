#include "app/newpicturedialog.h"

#include "app/preferencesmodule.h"
#include "app/tessivarmodule.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/seams.h"
#include "platform/text.h"

#include <QPointer>

#include <algorithm>
#include <array>

using namespace platform;

namespace {

const WindowSpec kWindow{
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

const std::array kControls{
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText1",
                .left = 30,
                .top = 20,
                .width = 50,
                .height = 20,
                .text = "Name:",
                .textSize = 13},
    ControlSpec{.kind = ControlKind::EditField,
                .name = "NameEditField",
                .left = 81,
                .top = 20,
                .width = 275,
                .height = 22,
                .textSize = 13,
                .tabIndex = 0},
    ControlSpec{.kind = ControlKind::GroupBox,
                .name = "NewSizeGroupBox",
                .left = 20,
                .top = 60,
                .width = 336,
                .height = 96,
                .text = "Size:",
                .textSize = 13},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText7",
                .left = 90,
                .top = 92,
                .width = 120,
                .height = 20,
                .parent = "NewSizeGroupBox",
                .text = "Width:",
                .textSize = 13,
                .align = TextAlign::Right},
    ControlSpec{.kind = ControlKind::EditField,
                .name = "NewWidthEditField",
                .left = 216,
                .top = 92,
                .width = 60,
                .height = 22,
                .parent = "NewSizeGroupBox",
                .textSize = 12,
                .tabIndex = 1,
                .maxLength = 5},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText5",
                .left = 282,
                .top = 92,
                .width = 50,
                .height = 20,
                .parent = "NewSizeGroupBox",
                .text = "Pixels",
                .textSize = 13},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText8",
                .left = 90,
                .top = 122,
                .width = 120,
                .height = 20,
                .parent = "NewSizeGroupBox",
                .text = "Height:",
                .textSize = 13,
                .align = TextAlign::Right},
    ControlSpec{.kind = ControlKind::EditField,
                .name = "NewHeightEditField",
                .left = 216,
                .top = 122,
                .width = 60,
                .height = 22,
                .parent = "NewSizeGroupBox",
                .textSize = 12,
                .tabIndex = 2,
                .maxLength = 5},
    ControlSpec{.kind = ControlKind::StaticText,
                .name = "StaticText6",
                .left = 282,
                .top = 122,
                .width = 50,
                .height = 20,
                .parent = "NewSizeGroupBox",
                .text = "Pixels",
                .textSize = 13},
    ControlSpec{.kind = ControlKind::PushButton,
                .name = "PushButton1",
                .left = 375,
                .top = 20,
                .width = 92,
                .height = 20,
                .text = "OK",
                .tabIndex = 3,
                .acceptFocus = true,
                .defaultButton = true},
    ControlSpec{.kind = ControlKind::PushButton,
                .name = "PushButton2",
                .left = 375,
                .top = 52,
                .width = 92,
                .height = 20,
                .text = "Cancel",
                .tabIndex = 4,
                .acceptFocus = true,
                .cancelButton = true},
};

// "Untitled " and the number the next new document will have.
QString proposedName() {
    return "Untitled " + QString::number(TessivarModule::numberOfWindowsCreated + 1);
}

double clampToAllowed(double value) {
    return std::clamp(value, double(NewPictureDialog::kMinimumSize), double(NewPictureDialog::kMaximumSize));
}

} // namespace

void NewPictureDialog::layout() {
    build(kWindow, kControls);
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
    NameEditField->select(0, int(NameEditField->text().size()));
}

void NewPictureDialog::NewWidthEditField_Open() {
    const PicturePtr clip = ClipboardPicture();
    NewWidthEditField->setText(QString::number(clip ? clip->width() : PreferencesModule::pNewImageSizeW));
}

void NewPictureDialog::NewHeightEditField_Open() {
    const PicturePtr clip = ClipboardPicture();
    NewHeightEditField->setText(QString::number(clip ? clip->height() : PreferencesModule::pNewImageSizeH));
}

void NewPictureDialog::NewWidthEditField_TextChange() {
    updateSizeCaption();
}

void NewPictureDialog::NewHeightEditField_TextChange() {
    updateSizeCaption();
}

void NewPictureDialog::updateSizeCaption() {
    NewSizeGroupBox->setCaption(
        "New Size: " +
        TessivarModule::calculateFileSize(Val(NewWidthEditField->text()), Val(NewHeightEditField->text())));
}

void NewPictureDialog::PushButton1_Action() {
    const double w = Val(NewWidthEditField->text());
    const double h = Val(NewHeightEditField->text());
    if (w < kMinimumSize || h < kMinimumSize || w > kMaximumSize || h > kMaximumSize) {
        MsgBox("Sorry, but an integer between 1 and " + QString::number(kMaximumSize) +
               " is required. The nearest acceptable figure will be inserted.");
        NewWidthEditField->setText(Str(clampToAllowed(w)));
        NewHeightEditField->setText(Str(clampToAllowed(h)));
        return;
    }
    TessivarModule::continueWithNewPicture = true;
    TessivarModule::newPictureName = NameEditField->text().isEmpty() ? proposedName() : NameEditField->text();
    TessivarModule::newPictureWidth = toInt(w);
    TessivarModule::newPictureHeight = toInt(h);
    close();
}

void NewPictureDialog::PushButton2_Action() {
    TessivarModule::continueWithNewPicture = false;
    close();
}

NewPictureDialog* newPictureDialog() {
    static QPointer<NewPictureDialog> open;
    if (!open || open->isClosed())
        open = Window::create<NewPictureDialog>();
    return open;
}
