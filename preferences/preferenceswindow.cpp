/*
 * Handles the events of the preferences window, storing each change in PreferencesModule as the
 * user makes it. Each Open handler fills its control from the current value, and the TextChange,
 * Action and Change handlers write it back. At most one window is reached through openWindow,
 * which QPointer clears when the window is destroyed. The reset button runs a modal question and
 * acts on the answer it leaves in TessivarModule.
 */
#include "preferences/preferenceswindow.h"

#include "platform/controls.h"
#include "platform/seams.h"
#include "platform/text.h"
#include "preferences/palettefile.h"
#include "preferences/preferenceswindowclass.h"
#include "preferences/resetcolorpalettedialog.h"
#include "session/preferencesmodule.h"
#include "session/tessivarmodule.h"

#include <QPointer>

#include <algorithm>
#include <array>

namespace {

// Must stay equal to kLargestSize in preferenceentries.cpp, which refuses larger sides when the
// file is read.
constexpr int kLargestNewImageSide = 2047;

struct FormatRow {
    const char* row;
    const char* stored;
    const char* description;
};

// The first row's description is the one the layout shows before any change.
const std::array<FormatRow, 4> kFormatRows{{
    {"PNG", "png", "The selected option creates a cross-platform PNG image file with non-lossy compression."},
    {"TIFF", "tif", "The selected option creates a cross-platform, uncompressed TIFF image file."},
    {"JPEG", "jpg", "The selected option creates a cross-platform JPEG image with lossy compression."},
    {"PICT", "pict", "The selected option creates a Macintosh-specific, uncompressed PICT image file."},
}};

QPointer<PreferencesWindow> openWindow;

// Keeps a new-image side field within 1..2047 as it is typed, and stores what it then shows.
void sizeFieldChanged(platform::EditField& field, int& preference) {
    // Example: typing "0" sets "1", which raises TextChange again and stores 1; "3000" becomes
    // "2047".
    const double value = platform::Val(field.text());
    if (value < 1)
        field.setText("1"); // raises TextChange again for the corrected text
    else if (value > kLargestNewImageSide)
        field.setText(QString::number(kLargestNewImageSide));
    // Read again from the field so the stored value matches the corrected text.
    preference = platform::toInt(platform::Val(field.text()));
}

void showSelected(platform::EditField& field, const QString& text) {
    field.setText(text);
    // The whole text is selected so that typing replaces it.
    field.select(0, int(field.text().size()));
}

} // namespace

PreferencesWindow* preferencesWindow() {
    // A window that is closed but not yet destroyed is replaced as well.
    if (!openWindow || openWindow->isClosed())
        openWindow = platform::Window::create<PreferencesWindow>();
    return openWindow;
}

void showPreferencesWindow() {
    preferencesWindow()->show();
}

void PreferencesWindow::eventOpen() {
    setTitle("Tessivar Preferences");
}

bool PreferencesWindow::_FileClose_Action() {
    close();
    return true;
}

void PreferencesWindow::EditField1_Open() {
    showSelected(*EditField1, platform::Str(PreferencesModule::pMaximumHistoryStates));
}

void PreferencesWindow::EditField1_TextChange() {
    // Values below 1 are stored as 1 while the field still shows what was typed; the text is
    // corrected only when focus leaves.
    PreferencesModule::pMaximumHistoryStates =
        platform::toInt(std::max(1.0, platform::Val(EditField1->text())));
}

void PreferencesWindow::EditField1_LostFocus() {
    // Correcting here rather than on each keystroke lets the user clear the field and retype.
    if (platform::Val(EditField1->text()) < 1) {
        platform::MsgBox(
            "Sorry, but the number of Maximum History States must be set to a number greater than 0.");
        EditField1->setText("1");
    }
}

void PreferencesWindow::CreateNewDocumentAtStartupCheckBox_Open() {
    CreateNewDocumentAtStartupCheckBox->setValue(PreferencesModule::pCreateNewImageAtStartup == 1);
}

void PreferencesWindow::CreateNewDocumentAtStartupCheckBox_Action() {
    const bool ticked = CreateNewDocumentAtStartupCheckBox->value();
    // The size controls are enabled only while the box is ticked; the layout creates them
    // disabled.
    for (platform::Control* control :
         std::initializer_list<platform::Control*>{NewWidthEditField, NewHeightEditField, NewImageSizeText,
                                                   WidthText, HeightText, WidthPixelsText, HeightPixelsText})
        control->setEnabled(ticked);
    PreferencesModule::pCreateNewImageAtStartup = ticked ? 1 : 0;
}

void PreferencesWindow::NewWidthEditField_Open() {
    showSelected(*NewWidthEditField, platform::Str(PreferencesModule::pNewImageSizeW));
}

void PreferencesWindow::NewWidthEditField_TextChange() {
    sizeFieldChanged(*NewWidthEditField, PreferencesModule::pNewImageSizeW);
}

void PreferencesWindow::NewHeightEditField_Open() {
    NewHeightEditField->setText(platform::Str(PreferencesModule::pNewImageSizeH));
}

void PreferencesWindow::NewHeightEditField_TextChange() {
    sizeFieldChanged(*NewHeightEditField, PreferencesModule::pNewImageSizeH);
}

void PreferencesWindow::PopupMenu1_Open() {
    for (const FormatRow& format : kFormatRows)
        PopupMenu1->addRow(format.row);
    // If the stored format matches no row, no row is selected.
    for (int row = 0; row < int(kFormatRows.size()); ++row) {
        if (platform::textEquals(PreferencesModule::pDefaultImageFileFormat, kFormatRows[row].stored))
            PopupMenu1->setListIndex(row);
    }
}

void PreferencesWindow::PopupMenu1_Change() {
    for (const FormatRow& format : kFormatRows) {
        // The row is found by its visible text, and its description and stored text are set
        // together.
        if (platform::textEquals(PopupMenu1->text(), format.row)) {
            ImageFormatText->setText(format.description);
            PreferencesModule::pDefaultImageFileFormat = format.stored;
        }
    }
}

void PreferencesWindow::ResetColorPaletteButton_Action() {
    resetColorPaletteDialog()->showModal();
    // showModal returns once the dialog is answered; the flag holds that answer.
    if (!TessivarModule::resetColorPalette)
        return;
    // Document windows are redrawn only when the palette actually changed.
    if (PreferencesModule::reloadEditorColorPalette())
        PreferencesModule::refreshColorPaletteInEveryDocumentWindow();
}
