/*
 * Drives File > Export through scripted dialogs and checks what reaches the disk and what stays in
 * the document. Every row of kFormats runs both parameterised tests: exportAs queues a script that
 * picks that row's radio button and presses Next, queues the target path as the save dialog's
 * answer, then runs the menu action. The checks then read the save request, messages and showing
 * counts the seams recorded, the written file, and the document's own state. The fixed tests cover
 * cancelling, the PNG default on each showing, and the dialog's layout.
 */
#include "fixture.h"

#include "files/exportwindow.h"
#include "platform/controls.h"
#include "platform/folderitem.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace printexport {
namespace {

struct ExportCase {
    const char* name;
    // A pointer to the ExportWindow member holding this format's radio button, applied to the live
    // dialog as dialog.*button.
    platform::RadioButton* ExportWindow::*button;
    const char* documentTitle;
    const char* suggestedName;
    const char* dialogTitle;
    const char* extension; // one the dialog's filter offers
    bool lossy;            // compared by the means of 16 x 16 blocks rather than pixel by pixel
};

// Lets gtest print a case by its name only, so a failure report does not dump the struct's raw
// bytes.
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.name;
}

// The suggested name swaps only the last extension and adds one where there is none:
// "archive.tar.gz" gives "archive.tar.jpg", and "Untitled 1" gives "Untitled 1.png".
const ExportCase kFormats[] = {
    {"PNG", &ExportWindow::PNGRadioButton, "Untitled 1", "Untitled 1.png", "Export PNG Image", "png", false},
    {"TIFF", &ExportWindow::TIFFRadioButton, "photo.jpg", "photo.tif", "Export TIFF Image", "tiff", false},
    {"JPEG", &ExportWindow::JPEGRadioButton, "archive.tar.gz", "archive.tar.jpg", "Export JPEG Image", "jpeg",
     true},
    {"PICT", &ExportWindow::PICTRadioButton, "photo.jpg", "photo.pict", "Export PICT Image", "pct", false},
};

// Four flat 32 x 32 quarters: JPEG keeps flat areas aligned to its blocks nearly exact.
platform::PicturePtr quarters() {
    // Picture::create sizes the canvas; the four fills then cover all 64 x 64 pixels, so no pixel
    // keeps its initial value.
    platform::PicturePtr picture = platform::Picture::create(64, 64);
    QPainter painter(&picture->image());
    painter.fillRect(0, 0, 32, 32, QColor(20, 40, 200));
    painter.fillRect(32, 0, 32, 32, QColor(250, 250, 250));
    painter.fillRect(0, 32, 32, 32, QColor(30, 160, 60));
    painter.fillRect(32, 32, 32, 32, QColor(0, 0, 0));
    return picture;
}

// Returns the biggest difference in any one colour channel between pixels at the same place, 0
// when the images match exactly.
int largestDifference(const QImage& a, const QImage& b) {
    // A size mismatch returns 256, one more than any channel can differ, so every tolerance check
    // fails.
    if (a.size() != b.size())
        return 256;
    // Both images go to one 32-bit format first, so the per-pixel reads below mean the same thing
    // whatever format each image came in.
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            largest = std::max({largest, std::abs(qRed(l[x]) - qRed(r[x])),
                                std::abs(qGreen(l[x]) - qGreen(r[x])), std::abs(qBlue(l[x]) - qBlue(r[x]))});
    }
    return largest;
}

// The picture's 16 x 16 blocks averaged: a lossy coding moves edges, not the blocks' colours.
QImage blockMeans(const QImage& image) {
    // A 64 x 64 picture shrinks to 4 x 4, each pixel standing for one 16 x 16 block.
    return image.scaled(image.size() / 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Counts the open windows that are export dialogs; any other kind of window is ignored.
int openExportDialogs() {
    int count = 0;
    for (int i = 0; i < platform::windowCount(); ++i)
        count += qobject_cast<ExportWindow*>(platform::windowAt(i)) != nullptr;
    return count;
}

// Root writes into any folder: a test run as root acts as nobody for a while, so that a folder's
// rights hold.
class ActingAsNobody {
public:
    // Only a process whose effective user is root switches. If the switch fails the test is marked
    // failed but keeps running.
    ActingAsNobody() : wasRoot_(::geteuid() == 0) {
        if (wasRoot_ && ::seteuid(65534) != 0)
            ADD_FAILURE() << "cannot act as nobody";
    }
    // Switches back only if the constructor saw root, so a run that never was root is left alone.
    ~ActingAsNobody() {
        if (wasRoot_ && ::seteuid(0) != 0)
            std::abort(); // every later test would run with the wrong rights
    }
    // Copying is deleted so that exactly one destructor switches back.
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

private:
    bool wasRoot_;
};

class Export : public DocumentTest {
protected:
    // File > Export, choosing the format of c and pressing Next; the save dialog answers path.
    void exportAs(PaintingWindow& document, const ExportCase& c, const QString& target) {
        seams.saveAnswers << target;
        seams.modalScripts.push_back([&c](platform::Window& window) {
            auto& dialog = dynamic_cast<ExportWindow&>(window);
            (dialog.*c.button)->setValue(true);
            dialog.NextButton->push();
        });
        document._FileExport_Action();
        // Runs pending deferred deletions, so windows queued for deletion are gone before the test
        // counts open dialogs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

class ExportFormat : public Export, public ::testing::WithParamInterface<ExportCase> {};

// The chosen format is written as the user sees the picture (a floating selection included) and
// reads back; the document stays exactly as it was.
TEST_P(ExportFormat, WritesACopyAndLeavesTheDocumentAlone) {
    const ExportCase& c = GetParam();
    TestDocument* document = openDocument(c.documentTitle, quarters());
    // A 16 x 16 red square at (16, 16), inside the top-left quarter; a lossless export must show
    // it exactly over the blue.
    floatSelection(*document, 16, 16, 16, 16, qRgb(220, 30, 30));
    const platform::FolderItem ownFile(path("own.png"));
    document->associatedFile = ownFile;
    document->changesHaveBeenMadeSinceFileWasLastSaved = true;
    // Keeps the picture pointer, so the test can check afterwards that the document still holds
    // the same object and not a replacement.
    const platform::PicturePtr picture = document->p;
    const QImage before = picture->toImage();

    const QString target = path(c.suggestedName);
    exportAs(*document, c, target);

    EXPECT_TRUE(seams.messages.isEmpty()) << seams.messages.join('\n').toStdString();
    EXPECT_EQ(seams.modalShowings, 1);
    EXPECT_EQ(openExportDialogs(), 0);
    // The export records which document it came from.
    EXPECT_EQ(TessivarModule::exportSourceWindow, document);
    ASSERT_EQ(seams.saveRequests.size(), 1u);
    const platform::SaveFileRequest& request = seams.saveRequests.front();
    EXPECT_EQ(request.title, c.dialogTitle);
    EXPECT_EQ(request.suggestedName, c.suggestedName);
    EXPECT_EQ(request.actionCaption, "Export");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_TRUE(request.filters.front().extensions.contains(c.extension));

    // The file is read back from disk, so this checks the real encoding as well as the chosen
    // format.
    const platform::PicturePtr written = platform::FolderItem(target).openAsPicture();
    ASSERT_TRUE(written) << target.toStdString();
    const QImage expected = shownImage(*document);
    // JPEG is judged on 16 x 16 block means within 24 per channel; the others must match pixel for
    // pixel, floating selection included.
    if (c.lossy)
        EXPECT_LE(largestDifference(blockMeans(written->toImage()), blockMeans(expected)), 24);
    else
        EXPECT_EQ(largestDifference(written->toImage(), expected), 0);

    // The export must neither flatten the selection into p, nor mark the document saved, nor point
    // it or its title at the exported file.
    EXPECT_EQ(document->p, picture);
    EXPECT_EQ(document->p->toImage(), before);
    EXPECT_TRUE(document->selectionExists);
    EXPECT_TRUE(document->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_EQ(document->associatedFile, ownFile);
    EXPECT_EQ(document->title(), c.documentTitle);
}

// A write that fails says so whatever the format, and the file it would have replaced survives.
TEST_P(ExportFormat, FailureIsReportedAndTheOldFileSurvives) {
    const ExportCase& c = GetParam();
    TestDocument* document = openDocument(c.documentTitle, quarters());
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString target = locked + "/" + c.suggestedName;
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old file");
    }
    // Lets the other user get into the temporary folder; without it the write would fail for a
    // reason other than the locked folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    // Read and enter only: nobody can list the folder but cannot add, rename or remove entries, so
    // a new file or a replacement cannot be made.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    {
        ActingAsNobody nobody;
        exportAs(*document, c, target);
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);

    // The message names the format, e.g. "Sorry, but the PICT file was unable to be exported."
    EXPECT_EQ(seams.messages,
              QStringList{QStringLiteral("Sorry, but the %1 file was unable to be exported.").arg(c.name)});
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the old file");
    // Hidden files are listed too, so a leftover temporary file from a half-done write would show
    // up here.
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{c.suggestedName});
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportFormat, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The first showing chooses PICT and then cancels; the second must still start on PNG, so the
// dialog does not remember the last choice.
TEST_F(Export, EachShowingStartsWithPngAndCancellingWritesNothing) {
    TestDocument* document = openDocument("Untitled 1", quarters());
    QStringList chosenAtStart;
    const auto recordChoice = [&](ExportWindow& dialog) {
        for (platform::RadioButton* button :
             {dialog.PNGRadioButton, dialog.TIFFRadioButton, dialog.JPEGRadioButton, dialog.PICTRadioButton})
            if (button->value())
                chosenAtStart << button->caption();
    };
    // The Cancel button: no save dialog.
    seams.modalScripts.push_back([&](platform::Window& window) {
        auto& dialog = dynamic_cast<ExportWindow&>(window);
        recordChoice(dialog);
        dialog.PICTRadioButton->setValue(true);
        dialog.CancelButton->push();
    });
    // The Cancel route must not reach a save dialog, so only the second showing adds a save
    // request.
    document->_FileExport_Action();
    // Next, then a cancelled save dialog.
    seams.modalScripts.push_back([&](platform::Window& window) {
        auto& dialog = dynamic_cast<ExportWindow&>(window);
        recordChoice(dialog);
        dialog.TIFFRadioButton->setValue(true);
        dialog.NextButton->push();
    });
    // No save answer is queued, so the save dialog started by Next gets no target and nothing is
    // written.
    document->_FileExport_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(chosenAtStart, (QStringList{"PNG", "PNG"}));
    ASSERT_EQ(seams.saveRequests.size(), 1u);
    EXPECT_EQ(seams.saveRequests.front().title, "Export TIFF Image");
    EXPECT_EQ(openExportDialogs(), 0);
    // Neither route wrote a file into the test folder.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(seams.messages.isEmpty());
}

TEST_F(Export, DialogLayout) {
    ExportWindow* dialog = exportWindow();
    EXPECT_EQ(exportWindow(), dialog); // the open one is handed out again
    EXPECT_EQ(dialog->title(), "Export");
    // The dialog is exactly its declared size and cannot be resized.
    EXPECT_EQ(QSize(dialog->width(), dialog->height()), QSize(ExportWindow::kWidth, ExportWindow::kHeight));
    EXPECT_FALSE(dialog->resizable());
    // Return presses Next and Escape presses Cancel.
    EXPECT_EQ(dialog->defaultButton(), dialog->NextButton);
    EXPECT_EQ(dialog->cancelButton(), dialog->CancelButton);
    EXPECT_TRUE(dialog->PNGRadioButton->value());
    // One group: choosing one format drops the others.
    dialog->JPEGRadioButton->setValue(true);
    EXPECT_FALSE(dialog->PNGRadioButton->value());
    EXPECT_FALSE(dialog->TIFFRadioButton->value());
    EXPECT_FALSE(dialog->PICTRadioButton->value());
    // Closed here so that the teardown finds no dialog left from this test.
    dialog->close();
}

} // namespace
} // namespace printexport
