/*
 * Builds the preferences window from a fixed window description and a table of controls, then
 * finds each control by name and keeps it in the class's pointers. bindEvents attaches the
 * handlers to those pointers, so it depends on layout having run first. The window is a fixed 410
 * by 350 pixels and cannot be resized. The new-image size fields and their labels start disabled,
 * and the controls that take focus carry tab indices 0 to 5.
 */
#include "preferences/preferenceswindowclass.h"

#include "platform/controls.h"

namespace {

using platform::ControlKind;
using platform::ControlRow;
using platform::TextAlign;

// Same text as the PNG row in the preferences window's format rows, shown until the popup changes.
const QString kPngDescription =
    QStringLiteral("The selected option creates a cross-platform PNG image file with non-lossy compression.");

platform::WindowLayout windowLayout() {
    platform::WindowLayout spec;
    spec.title = "Preferences";
    spec.width = 410;
    spec.height = 350;
    // Equal minimum and maximum keep the size fixed together with resizable being false.
    spec.minWidth = spec.maxWidth = 410;
    spec.minHeight = spec.maxHeight = 350;
    spec.frame = platform::FrameKind::Document;
    spec.resizable = false;
    spec.minimizeButton = false;
    spec.maximizeButton = false;
    spec.showsMenuBar = true;
    return spec;
}

// Labels default to left-aligned, enabled, single-line text.
ControlRow label(const char* name, int left, int top, int width, int height, const QString& text, int size,
                 TextAlign align = TextAlign::Left, bool enabled = true, bool multiline = false) {
    return {.kind = ControlKind::StaticText,
            .name = name,
            .left = left,
            .top = top,
            .width = width,
            .height = height,
            .text = text,
            .textSize = size,
            .align = align,
            .multiline = multiline,
            .enabled = enabled};
}

// Every edit field is 60 by 22 and takes at most 5 characters, enough for 2047 or a history count
// up to 99999.
ControlRow field(const char* name, int left, int top, const QString& text, int size, bool enabled, int tab) {
    return {.kind = ControlKind::EditField,
            .name = name,
            .left = left,
            .top = top,
            .width = 60,
            .height = 22,
            .text = text,
            .textSize = size,
            .enabled = enabled,
            .tabIndex = tab,
            .acceptFocus = true,
            .maxLength = 5};
}

// Starting at -5 and 450 wide, it spans from -5 to 445, past both edges of the 410-wide window.
ControlRow separator(const char* name, int top) {
    return {.kind = ControlKind::Separator, .name = name, .left = -5, .top = top, .width = 450, .height = 4};
}

// Built once and reused; each name must match a find call in layout and bindEvents.
const std::vector<ControlRow>& controlTable() {
    static const std::vector<ControlRow> table{
        label("StaticText1", 23, 14, 170, 20, "Maximum History States:", 13),
        field("EditField1", 195, 14, "100", 13, true, 0),
        separator("Separator2", 49),
        {.kind = ControlKind::CheckBox,
         .name = "CreateNewDocumentAtStartupCheckBox",
         .left = 20,
         .top = 70,
         .width = 235,
         .height = 20,
         .text = "Create New Image at Startup",
         .textSize = 13,
         .tabIndex = 1,
         .acceptFocus = true},
        label("NewImageSizeText", 41, 102, 100, 20, "New Imge Size:", 13, TextAlign::Left, false),
        label("WidthText", 129, 102, 60, 20, "Width:", 13, TextAlign::Right, false),
        field("NewWidthEditField", 195, 102, "", 12, false, 2),
        label("WidthPixelsText", 261, 102, 80, 20, "Pixels", 13, TextAlign::Left, false),
        label("HeightText", 129, 132, 60, 20, "Height:", 13, TextAlign::Right, false),
        field("NewHeightEditField", 195, 132, "", 12, false, 3),
        label("HeightPixelsText", 261, 132, 80, 20, "Pixels", 13, TextAlign::Left, false),
        separator("Separator1", 172),
        label("StaticText2", 20, 188, 190, 20, "Default image File Format:", 13),
        {.kind = ControlKind::PopupMenu,
         .name = "PopupMenu1",
         .left = 195,
         .top = 188,
         .width = 77,
         .height = 20,
         .textSize = 12,
         .tabIndex = 4,
         .acceptFocus = true},
        label("StaticText5", 20, 218, 370, 40,
              "This determines the file format for images that are saved to disk using the Save or Save As "
              "commands.",
              11, TextAlign::Left, true, true),
        label("ImageFormatText", 20, 257, 370, 40, kPngDescription, 11, TextAlign::Left, true, true),
        separator("Separator3", 295),
        label("StaticText3", 21, 310, 190, 20, "Color Palette:", 13),
        {.kind = ControlKind::PushButton,
         .name = "ResetColorPaletteButton",
         .left = 195,
         .top = 310,
         .width = 150,
         .height = 20,
         .text = "Reset Color Palette...",
         .textSize = 12,
         .tabIndex = 5,
         .acceptFocus = true},
    };
    // The starting texts here, such as "100", are replaced by the Open handlers with the current
    // preferences.
    return table;
}

} // namespace

void PreferencesWindow::layout() {
    build(windowLayout(), controlTable());
    // The names looked up here are the names given in controlTable.
    EditField1 = find<platform::EditField>("EditField1");
    CreateNewDocumentAtStartupCheckBox = find<platform::CheckBox>("CreateNewDocumentAtStartupCheckBox");
    NewImageSizeText = find<platform::StaticText>("NewImageSizeText");
    WidthText = find<platform::StaticText>("WidthText");
    NewWidthEditField = find<platform::EditField>("NewWidthEditField");
    WidthPixelsText = find<platform::StaticText>("WidthPixelsText");
    HeightText = find<platform::StaticText>("HeightText");
    NewHeightEditField = find<platform::EditField>("NewHeightEditField");
    HeightPixelsText = find<platform::StaticText>("HeightPixelsText");
    PopupMenu1 = find<platform::PopupMenu>("PopupMenu1");
    ImageFormatText = find<platform::StaticText>("ImageFormatText");
    ResetColorPaletteButton = find<platform::PushButton>("ResetColorPaletteButton");
}

void PreferencesWindow::bindEvents() {
    // Each lambda captures this, so it is only valid while the window exists.
    EditField1->open = [this] { EditField1_Open(); };
    EditField1->textChange = [this] { EditField1_TextChange(); };
    EditField1->lostFocus = [this] { EditField1_LostFocus(); };
    CreateNewDocumentAtStartupCheckBox->open = [this] { CreateNewDocumentAtStartupCheckBox_Open(); };
    CreateNewDocumentAtStartupCheckBox->action = [this] { CreateNewDocumentAtStartupCheckBox_Action(); };
    NewWidthEditField->open = [this] { NewWidthEditField_Open(); };
    NewWidthEditField->textChange = [this] { NewWidthEditField_TextChange(); };
    NewHeightEditField->open = [this] { NewHeightEditField_Open(); };
    NewHeightEditField->textChange = [this] { NewHeightEditField_TextChange(); };
    PopupMenu1->open = [this] { PopupMenu1_Open(); };
    PopupMenu1->change = [this] { PopupMenu1_Change(); };
    ResetColorPaletteButton->action = [this] { ResetColorPaletteButton_Action(); };
}

void PreferencesWindow::addMenuHandlers() {
    // The File Close item closes the window.
    addMenuHandler("FileClose", [this] { return _FileClose_Action(); });
}
