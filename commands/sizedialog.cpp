/*
 * Builds the parts both size dialogs share: a control table of OK, Cancel, a current-size group
 * and a new-size group with its fields, which a derived dialog passes, with its own rows, to
 * buildSizeDialog. Open events fill the current size from TessivarModule and propose it in the
 * new-size fields; every edit in either field updates the new-size caption. OK hands a valid size
 * to the derived dialog's accept and closes; Cancel only closes.
 */
#include "commands/sizedialog.h"

#include "commands/sizefields.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/text.h"
#include "session/tessivarmodule.h"

using namespace platform;

std::vector<ControlRow> SizeDialog::sharedControls(int newSizeGroupHeight) {
    // A current-size value beside its row caption.
    auto currentValue = [](const char* name, int top) {
        return ControlRow{.kind = ControlKind::StaticText,
                          .name = name,
                          .left = 182,
                          .top = top,
                          .width = 120,
                          .height = 20,
                          .parent = "CurrentSizeGroupBox",
                          .text = "0 pixels",
                          .textSize = 13};
    };
    // OK is the default button and Cancel the cancel button, stacked to the right of both groups.
    std::vector<ControlRow> controls{
        ControlRow{.kind = ControlKind::PushButton,
                   .name = "PushButton1",
                   .left = 375,
                   .top = 15,
                   .width = 92,
                   .height = 20,
                   .text = "OK",
                   .textSize = 13,
                   .acceptFocus = true,
                   .defaultButton = true},
        ControlRow{.kind = ControlKind::PushButton,
                   .name = "PushButton2",
                   .left = 375,
                   .top = 47,
                   .width = 92,
                   .height = 20,
                   .text = "Cancel",
                   .textSize = 13,
                   .acceptFocus = true,
                   .cancelButton = true},
        ControlRow{.kind = ControlKind::GroupBox,
                   .name = "CurrentSizeGroupBox",
                   .left = 20,
                   .top = 15,
                   .width = 336,
                   .height = 86,
                   .text = "Current Size:",
                   .textSize = 13},
        commands::sizeRowCaption("StaticText3", "CurrentSizeGroupBox", 56, 47, "Width:"),
        currentValue("StaticText1", 47),
        commands::sizeRowCaption("StaticText4", "CurrentSizeGroupBox", 56, 69, "Height:"),
        currentValue("StaticText2", 69),
        ControlRow{.kind = ControlKind::GroupBox,
                   .name = "NewSizeGroupBox",
                   .left = 20,
                   .top = 113,
                   .width = 336,
                   .height = newSizeGroupHeight,
                   .text = "New Size:",
                   .textSize = 13},
    };
    // The new-size rows are appended after their group box, width at 145 and height at 175, inside
    // a group starting at 113.
    const auto rows = commands::newSizeRows({.left = 56, .widthTop = 145, .heightTop = 175});
    controls.insert(controls.end(), rows.begin(), rows.end());
    return controls;
}

void SizeDialog::buildSizeDialog(const WindowLayout& window, const std::vector<ControlRow>& controls) {
    // The controls are looked up by name after build, so each shared name must be in the table
    // passed in.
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
    // The current-size labels and the group caption are set from TessivarModule when opened, so
    // the command must set currentWidth and currentHeight before showing the dialog.
    CurrentSizeGroupBox->open = [this] { CurrentSizeGroupBox_Open(); };
    StaticText1->open = [this] { StaticText1_Open(); };
    StaticText2->open = [this] { StaticText2_Open(); };
    NewWidthEditField->open = [this] { NewWidthEditField_Open(); };
    NewWidthEditField->textChange = [this] { NewWidthEditField_TextChange(); };
    NewHeightEditField->open = [this] { NewHeightEditField_Open(); };
    NewHeightEditField->textChange = [this] { NewHeightEditField_TextChange(); };
}

void SizeDialog::CurrentSizeGroupBox_Open() {
    // calculateFileSize gives the data size shown after the group's title.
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
    // Only the width field selects its text, so it is the one ready for typing over.
    NewWidthEditField->select(0, int(NewWidthEditField->text().size()));
}

void SizeDialog::NewHeightEditField_Open() {
    NewHeightEditField->setText(Str(TessivarModule::currentHeight));
}

void SizeDialog::NewWidthEditField_TextChange() {
    // Both handlers are virtual so a derived dialog can do more on each edit; here they only
    // refresh the caption.
    updateNewSizeCaption();
}

void SizeDialog::NewHeightEditField_TextChange() {
    updateNewSizeCaption();
}

void SizeDialog::updateNewSizeCaption() {
    commands::showNewSize(*NewSizeGroupBox, *NewWidthEditField, *NewHeightEditField);
}

void SizeDialog::PushButton1_Action() {
    const std::optional<QSize> size = commands::acceptedSize(*NewWidthEditField, *NewHeightEditField);
    // An invalid size keeps the dialog open, and no busy state is set then.
    if (!size)
        return;
    // The application is made busy before accept, so the command's work that follows runs under
    // it.
    setApplicationBusy(true);
    accept(size->width(), size->height());
    close();
}

void SizeDialog::PushButton2_Action() {
    // Cancel calls no accept, so no size is handed over.
    close();
}
