/*
 * Builds the export dialog from a fixed table of control rows and turns its choice into a written
 * file. kFormats ties each radio button to a title word, a filter, a file ending and a save
 * format, so Next walks that table to find the checked button. The File Export handler stores its
 * window in TessivarModule::exportSourceWindow before it shows the dialog modally. Next closes the
 * dialog, reads that window back, asks for a path and writes the picture as it is shown.
 */
#include "files/exportwindow.h"

#include "document/paintingwindow.h"
#include "files/documentfiles.h"
#include "files/filetypes.h"
#include "files/pictureformats.h"
#include "platform/busycursor.h"
#include "platform/controls.h"
#include "platform/seams.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"

#include <array>

namespace {

using platform::ControlKind;
using platform::ControlRow;

// One row per format, in the order the radio buttons are read.
struct ExportFormat {
    // A pointer to member, applied to the dialog in NextButton_Action, so the table holds no
    // window of its own.
    platform::RadioButton* ExportWindow::*button;
    const char* text; // names the format in the dialog title and the failure message
    // A semicolon-separated list of FileTypes names, turned into dialog filters by
    // FileTypes::filters.
    const char* filter;
    // Appended to the document title once its extension is stripped.
    const char* ending;
    files::SaveFormat format;
};

// The order decides which button wins if more than one reads checked, and the first row, PNG, is
// the fallback when none does.
const std::array<ExportFormat, 4> kFormats{{
    {&ExportWindow::PNGRadioButton, "PNG", "image/png", ".png", files::SaveFormat::Png},
    {&ExportWindow::TIFFRadioButton, "TIFF", "image/tif", ".tif", files::SaveFormat::Tiff},
    {&ExportWindow::JPEGRadioButton, "JPEG", "image/jpg", ".jpg", files::SaveFormat::Jpeg},
    {&ExportWindow::PICTRadioButton, "PICT", "image/pict", ".pict", files::SaveFormat::Pict},
}};

// Each text is used twice: as the button's accessible description and as the visible line beneath
// it.
const char* const kPngText = "Creates a cross-platform PNG image file with non-lossy compression.";
const char* const kTiffText = "Creates a cross-platform, uncompressed TIFF image file.";
const char* const kJpegText = "Creates a cross-platform JPEG image with lossy compression.";
const char* const kPictText = "Creates a Macintosh-specific, uncompressed PICT image file.";

// A format's button, in the group of formats, described by the explanation written under it.
ControlRow radioButton(const char* name, int top, const char* caption, int tabIndex, bool checked,
                       const char* explanation) {
    // Every format button sits in FormatGroup at left 20 and is 20 pixels tall; the caller gives
    // its top and its tab order.
    return {.kind = ControlKind::RadioButton,
            .name = name,
            .left = 20,
            .top = top,
            .width = 380,
            .height = 20,
            .parent = "FormatGroup",
            .text = caption,
            .textSize = 13,
            .tabIndex = tabIndex,
            .acceptFocus = true,
            .checked = checked,
            .accessibleDescription = explanation};
}

ControlRow description(const char* name, int top, const char* text) {
    return {.kind = ControlKind::StaticText,
            .name = name,
            .left = 41,
            .top = top,
            .width = 407,
            .height = 20,
            .text = text,
            .textSize = 11};
}

// Both buttons share the row at top 271; whichever is not the default becomes the cancel button.
ControlRow pushButton(const char* name, int left, const char* caption, int tabIndex, bool isDefault) {
    return {.kind = ControlKind::PushButton,
            .name = name,
            .left = left,
            .top = 271,
            .width = 69,
            .height = 20,
            .text = caption,
            .textSize = 12,
            .tabIndex = tabIndex,
            .acceptFocus = true,
            .defaultButton = isDefault,
            .cancelButton = !isDefault};
}

// Built once on the first call and kept for the program's life; layout() looks its rows up by
// name.
const std::array<ControlRow, 13>& controlTable() {
    static const std::array<ControlRow, 13> table{{
        {.kind = ControlKind::StaticText,
         .name = "StaticText1",
         .left = 20,
         .top = 14,
         .width = 300,
         .height = 20,
         .text = "Select the image format:",
         .textSize = 13},
        {.kind = ControlKind::GroupBox,
         .name = "FormatGroup",
         .left = 20,
         .top = 44,
         .width = 380,
         .height = 164,
         .bordered = false,
         .accessibleName = "Select the image format"},
        radioButton("PNGRadioButton", 44, "PNG", 0, true, kPngText),
        description("StaticText2", 64, kPngText),
        radioButton("TIFFRadioButton", 92, "TIFF", 1, false, kTiffText),
        description("StaticText3", 112, kTiffText),
        radioButton("JPEGRadioButton", 140, "JPEG", 2, false, kJpegText),
        description("StaticText5", 160, kJpegText),
        radioButton("PICTRadioButton", 188, "PICT", 3, false, kPictText),
        description("StaticText6", 208, kPictText),
        {.kind = ControlKind::Separator,
         .name = "Separator1",
         .left = 0,
         .top = 256,
         .width = 437,
         .height = 4},
        pushButton("CancelButton", 266, "Cancel", 4, false),
        pushButton("NextButton", 347, "Next", 5, true),
    }};
    return table;
}

// Writes what the window shows; false when nothing was written.
bool exportPicture(const PaintingWindow& window, files::SaveFormat format, const QString& path) {
    // Released when the function returns or throws, so the busy cursor does not outlive the write.
    platform::BusyCursor busy;
    // A null picture gives false, and the && then skips writePicture.
    const platform::PicturePtr picture = files::pictureAsShown(window);
    return picture && files::writePicture(*picture, format, path);
}

} // namespace

// The close box is turned off, which leaves Cancel and Next to end the dialog.
void ExportWindow::layout() {
    platform::WindowLayout spec = platform::fixedDialogLayout(QStringLiteral("Export"), kWidth, kHeight);
    spec.closeButton = false;
    build(spec, controlTable());
    // Looked up only after build() has made the controls; each name must match a row of
    // controlTable.
    StaticText1 = find<platform::StaticText>("StaticText1");
    PNGRadioButton = find<platform::RadioButton>("PNGRadioButton");
    StaticText2 = find<platform::StaticText>("StaticText2");
    TIFFRadioButton = find<platform::RadioButton>("TIFFRadioButton");
    StaticText3 = find<platform::StaticText>("StaticText3");
    JPEGRadioButton = find<platform::RadioButton>("JPEGRadioButton");
    StaticText5 = find<platform::StaticText>("StaticText5");
    PICTRadioButton = find<platform::RadioButton>("PICTRadioButton");
    StaticText6 = find<platform::StaticText>("StaticText6");
    Separator1 = find<platform::Separator>("Separator1");
    CancelButton = find<platform::PushButton>("CancelButton");
    NextButton = find<platform::PushButton>("NextButton");
}

void ExportWindow::bindEvents() {
    NextButton->action = [this] { NextButton_Action(); };
    CancelButton->action = [this] { CancelButton_Action(); };
}

void ExportWindow::CancelButton_Action() {
    close();
}

void ExportWindow::NextButton_Action() {
    // Starts at the PNG row, so a dialog with no button checked still exports as PNG.
    const ExportFormat* chosen = &kFormats.front();
    for (const ExportFormat& format : kFormats) {
        if ((this->*format.button)->value()) {
            chosen = &format;
            break;
        }
    }
    // Closed before the save dialog opens, so the save dialog is shown over the painting window.
    close();

    // The window may have gone while the dialog was up; its picture goes with it.
    PaintingWindow* source = TessivarModule::exportSourceWindow;
    if (!source || source->isClosed())
        return;
    const QString formatText = QString::fromLatin1(chosen->text);
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Export %1 Image").arg(formatText);
    request.filters = FileTypes::filters(QString::fromLatin1(chosen->filter));
    // For a window titled "Sunset.png" and the TIFF row, this suggests "Sunset.tif"; a title
    // without a dot stays whole, so "Untitled" becomes "Untitled.tif".
    request.suggestedName =
        TessivarModule::removeFileNameExtension(source->title()) + QString::fromLatin1(chosen->ending);
    request.actionCaption = QStringLiteral("Export");
    const std::optional<QString> path = platform::seams().saveFile(request, source);
    // No path or an empty one is taken as a cancel: nothing is written and no message shows.
    if (!path || path->isEmpty())
        return;

    bool written = false;
    try {
        written = exportPicture(*source, chosen->format, *path);
    } catch (...) {
        written = false; // the document is untouched either way; the user hears the file failed
    }
    // One message covers a null picture, a failed write and an exception alike.
    if (!written)
        platform::MsgBox(QStringLiteral("Sorry, but the %1 file was unable to be exported.").arg(formatText));
}

// Looks through the open windows and reuses the first export dialog found, so a second export does
// not build another.
ExportWindow* exportWindow() {
    for (int i = 0; i < platform::windowCount(); ++i)
        if (auto* dialog = qobject_cast<ExportWindow*>(platform::windowAt(i)))
            return dialog;
    return platform::Window::create<ExportWindow>();
}

bool PaintingWindow::_FileExport_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.fileExport"), [&] {
        // Set before the modal dialog shows, because Next reads it back after closing; a window
        // closed in between is caught there by the isClosed check.
        TessivarModule::exportSourceWindow = this;
        exportWindow()->showModalWithin(this);
    });
    return false;
}
