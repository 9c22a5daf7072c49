#include "commands/sizedialog.h"

#include "app/tessivarmodule.h"
#include "commands/imagemath.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/seams.h"
#include "platform/text.h"

using namespace platform;

std::vector<ControlSpec> SizeDialog::sharedControls(int newSizeGroupHeight) {
    return {
        ControlSpec{.kind = ControlKind::PushButton,
                    .name = "PushButton1",
                    .left = 375,
                    .top = 15,
                    .width = 92,
                    .height = 20,
                    .text = "OK",
                    .textSize = 13,
                    .acceptFocus = true,
                    .defaultButton = true},
        ControlSpec{.kind = ControlKind::PushButton,
                    .name = "PushButton2",
                    .left = 375,
                    .top = 47,
                    .width = 92,
                    .height = 20,
                    .text = "Cancel",
                    .textSize = 13,
                    .acceptFocus = true,
                    .cancelButton = true},
        ControlSpec{.kind = ControlKind::GroupBox,
                    .name = "CurrentSizeGroupBox",
                    .left = 20,
                    .top = 15,
                    .width = 336,
                    .height = 86,
                    .text = "Current Size:",
                    .textSize = 13},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText3",
                    .left = 56,
                    .top = 47,
                    .width = 120,
                    .height = 20,
                    .parent = "CurrentSizeGroupBox",
                    .text = "Width:",
                    .textSize = 13,
                    .align = TextAlign::Right},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText1",
                    .left = 182,
                    .top = 47,
                    .width = 120,
                    .height = 20,
                    .parent = "CurrentSizeGroupBox",
                    .text = "0 pixels",
                    .textSize = 13},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText4",
                    .left = 56,
                    .top = 69,
                    .width = 120,
                    .height = 20,
                    .parent = "CurrentSizeGroupBox",
                    .text = "Height:",
                    .textSize = 13,
                    .align = TextAlign::Right},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText2",
                    .left = 182,
                    .top = 69,
                    .width = 120,
                    .height = 20,
                    .parent = "CurrentSizeGroupBox",
                    .text = "0 pixels",
                    .textSize = 13},
        ControlSpec{.kind = ControlKind::GroupBox,
                    .name = "NewSizeGroupBox",
                    .left = 20,
                    .top = 113,
                    .width = 336,
                    .height = newSizeGroupHeight,
                    .text = "New Size:",
                    .textSize = 13},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText7",
                    .left = 56,
                    .top = 145,
                    .width = 120,
                    .height = 20,
                    .parent = "NewSizeGroupBox",
                    .text = "Width:",
                    .textSize = 13,
                    .align = TextAlign::Right},
        ControlSpec{.kind = ControlKind::EditField,
                    .name = "NewWidthEditField",
                    .left = 182,
                    .top = 145,
                    .width = 60,
                    .height = 22,
                    .parent = "NewSizeGroupBox",
                    .textSize = 12,
                    .maxLength = 5},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText5",
                    .left = 248,
                    .top = 145,
                    .width = 80,
                    .height = 20,
                    .parent = "NewSizeGroupBox",
                    .text = "Pixels",
                    .textSize = 13},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText8",
                    .left = 56,
                    .top = 175,
                    .width = 120,
                    .height = 20,
                    .parent = "NewSizeGroupBox",
                    .text = "Height:",
                    .textSize = 13,
                    .align = TextAlign::Right},
        ControlSpec{.kind = ControlKind::EditField,
                    .name = "NewHeightEditField",
                    .left = 182,
                    .top = 175,
                    .width = 60,
                    .height = 22,
                    .parent = "NewSizeGroupBox",
                    .textSize = 12,
                    .maxLength = 5},
        ControlSpec{.kind = ControlKind::StaticText,
                    .name = "StaticText6",
                    .left = 248,
                    .top = 175,
                    .width = 80,
                    .height = 20,
                    .parent = "NewSizeGroupBox",
                    .text = "Pixels",
                    .textSize = 13},
    };
}

void SizeDialog::buildSizeDialog(const WindowSpec& window, const std::vector<ControlSpec>& controls) {
    build(window, controls);
    PushButton1 = find<PushButton>("PushButton1");
    PushButton2 = find<PushButton>("PushButton2");
    CurrentSizeGroupBox = find<GroupBox>("CurrentSizeGroupBox");
    StaticText1 = find<StaticText>("StaticText1");
    StaticText2 = find<StaticText>("StaticText2");
    NewSizeGroupBox = find<GroupBox>("NewSizeGroupBox");
    NewWidthEditField = find<EditField>("NewWidthEditField");
    NewHeightEditField = find<EditField>("NewHeightEditField");
}

void SizeDialog::bindEvents() {
    PushButton1->action = [this] { PushButton1_Action(); };
    PushButton2->action = [this] { PushButton2_Action(); };
    CurrentSizeGroupBox->open = [this] { CurrentSizeGroupBox_Open(); };
    StaticText1->open = [this] { StaticText1_Open(); };
    StaticText2->open = [this] { StaticText2_Open(); };
    NewWidthEditField->open = [this] { NewWidthEditField_Open(); };
    NewWidthEditField->textChange = [this] { NewWidthEditField_TextChange(); };
    NewHeightEditField->open = [this] { NewHeightEditField_Open(); };
    NewHeightEditField->textChange = [this] { NewHeightEditField_TextChange(); };
}

void SizeDialog::CurrentSizeGroupBox_Open() {
    CurrentSizeGroupBox->setCaption(
        "Current Size: " +
        TessivarModule::calculateFileSize(TessivarModule::currentWidth, TessivarModule::currentHeight));
}

void SizeDialog::StaticText1_Open() {
    StaticText1->setText(Str(TessivarModule::currentWidth) + " pixels");
}

void SizeDialog::StaticText2_Open() {
    StaticText2->setText(Str(TessivarModule::currentHeight) + " pixels");
}

void SizeDialog::NewWidthEditField_Open() {
    NewWidthEditField->setText(Str(TessivarModule::currentWidth));
    NewWidthEditField->select(0, int(NewWidthEditField->text().size()));
}

void SizeDialog::NewHeightEditField_Open() {
    NewHeightEditField->setText(Str(TessivarModule::currentHeight));
}

void SizeDialog::NewWidthEditField_TextChange() {
    updateNewSizeCaption();
}

void SizeDialog::NewHeightEditField_TextChange() {
    updateNewSizeCaption();
}

void SizeDialog::updateNewSizeCaption() {
    NewSizeGroupBox->setCaption(
        "New Size: " +
        TessivarModule::calculateFileSize(Val(NewWidthEditField->text()), Val(NewHeightEditField->text())));
}

void SizeDialog::PushButton1_Action() {
    const double width = Val(NewWidthEditField->text());
    const double height = Val(NewHeightEditField->text());
    if (!commands::sizesAccepted(width, height)) {
        MsgBox(commands::sizeOutOfRangeMessage());
        NewWidthEditField->setText(Str(commands::clampSize(Val(NewWidthEditField->text()))));
        // Read again: rewriting the width may have changed the height (kept proportions).
        NewHeightEditField->setText(Str(commands::clampSize(Val(NewHeightEditField->text()))));
        return;
    }
    setApplicationBusy(true);
    accept(toInt(width), toInt(height));
    close();
}

void SizeDialog::PushButton2_Action() {
    close();
}
