#include "files_fixture.h"

#include "codecs/pict.h"
#include "files/pictureformats.h"
#include "platform/graphics.h"
#include "platform/picturedecoding.h"

#include "support/filesizelimit.h"
#include "support/turnedjpeg.h"

#include <QImageReader>

namespace filestest {
namespace {

const QString kUnableToSave = QStringLiteral("Sorry, but the file was unable to be saved.");

// What a file holds, by its first bytes.
QString formatOf(const QString& file) {
    const QByteArray bytes = readBytes(file);
    if (bytes.startsWith("\x89PNG"))
        return "png";
    if (bytes.startsWith("\xff\xd8"))
        return "jpg";
    if (bytes.startsWith("II*") || bytes.startsWith("MM\0*"))
        return "tif";
    if (bytes.size() > 524 && !codecs::readPict(bytes).isNull())
        return "pict";
    return {};
}

QImage readBack(const QString& file) {
    const platform::PicturePtr picture = platform::FolderItem(file).openAsPicture();
    return picture ? pixelsOf(*picture) : QImage();
}

// A document showing the sample picture, as if opened from no file.
class SavingTest : public FilesTest {
protected:
    PaintingWindow* sampleDocument() {
        PaintingWindow* window = newDocument();
        window->setPTo(platform::Picture::fromImage(sampleImage()));
        window->changesHaveBeenMadeSinceFileWasLastSaved = true;
        return window;
    }
};

// A new document saved in each of the four formats: the dialog proposes the title with the
// format's ending, the file reads back as the picture, and the document now belongs to the file.
TEST_F(SavingTest, SavesInEachFormatThroughTheDialog) {
    struct Case {
        const char* word;
        const char* filter;
        int tolerance;
    };
    const Case cases[] = {{"png", "PNG image", 0},
                          {"tif", "TIFF image", 0},
                          {"jpg", "JPEG image", 96},
                          {"pict", "PICT image", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        restart();
        PreferencesModule::pDefaultImageFileFormat = c.word;
        PaintingWindow* window = sampleDocument();
        window->setPTo(platform::Picture::fromImage(smoothImage()));
        window->setTitle("Untitled 1");
        const QString file = path(QStringLiteral("saved.") + c.word);
        seams.saveAnswers << file;
        EXPECT_TRUE(window->performFileSaveOperation(false));
        ASSERT_EQ(seams.saveRequests.size(), 1u);
        const platform::SaveFileRequest& request = seams.saveRequests.front();
        EXPECT_EQ(request.suggestedName, QStringLiteral("Untitled 1.") + c.word);
        EXPECT_EQ(request.title, "Save");
        EXPECT_EQ(request.actionCaption, "Save");
        ASSERT_EQ(request.filters.size(), 1u);
        EXPECT_EQ(request.filters.front().name, c.filter);
        EXPECT_TRUE(seams.messages.isEmpty());
        EXPECT_EQ(formatOf(file), c.word);
        const int difference = largestDifference(readBack(file), smoothImage());
        EXPECT_GE(difference, 0);
        EXPECT_LE(difference, c.tolerance);
        EXPECT_EQ(window->title(), QStringLiteral("saved.") + c.word);
        EXPECT_EQ(windowMenuTexts(), QStringList({window->title()}));
        EXPECT_EQ(window->associatedFile.absolutePath(), file);
        EXPECT_FALSE(window->changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_EQ(recentSlots().front(), file);
    }
}

// Save goes into the document's own file, in the format its ending names, when there is one;
// otherwise it asks. Save As always asks.
TEST_F(SavingTest, SaveWithoutTheDialogGoesByTheEnding) {
    struct Case {
        const char* fileName;
        bool saveAs;
        const char* written; // the format found in the document's file afterwards; "" when it asked
    };
    const Case cases[] = {
        {"Photo.JPG", false, "jpg"}, {"a.Pct", false, "pict"}, {"a.TIFF", false, "tif"},
        {"a.png", false, "png"},     {"a.png", true, ""},      {"a.gif", false, ""},
        {"a.pic", false, ""},        {"a.jfif", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + (c.saveAs ? " (Save As)" : ""));
        restart();
        PreferencesModule::pDefaultImageFileFormat = "png";
        PaintingWindow* window = sampleDocument();
        const QString file = path(c.fileName);
        ASSERT_TRUE(writeBytes(file, "old"));
        window->associatedFile = platform::FolderItem(file);
        window->setTitle(c.fileName);
        const bool asks = *c.written == '\0';
        // A dialog shown is cancelled: nothing changes then.
        EXPECT_EQ(window->performFileSaveOperation(c.saveAs), !asks);
        EXPECT_EQ(seams.saveRequests.size(), asks ? 1u : 0u);
        EXPECT_EQ(formatOf(file), c.written);
        EXPECT_EQ(window->changesHaveBeenMadeSinceFileWasLastSaved, asks);
        EXPECT_EQ(window->title(), c.fileName);
        EXPECT_EQ(window->associatedFile.absolutePath(), file);
        EXPECT_TRUE(recentSlots().front().isEmpty());
        if (asks) {
            EXPECT_EQ(seams.saveRequests.front().suggestedName, QStringLiteral("a.png"));
        }
    }
}

// The file holds the preferred format whatever its name; the next Save goes by the name.
TEST_F(SavingTest, DialogWritesThePreferredFormatWhateverTheName) {
    PreferencesModule::pDefaultImageFileFormat = "png";
    PaintingWindow* window = sampleDocument();
    seams.saveAnswers << path("a.jpg");
    ASSERT_TRUE(window->performFileSaveOperation(true));
    EXPECT_EQ(formatOf(path("a.jpg")), "png");
    window->changesHaveBeenMadeSinceFileWasLastSaved = true;
    ASSERT_TRUE(window->performFileSaveOperation(false));
    EXPECT_EQ(formatOf(path("a.jpg")), "jpg");
    EXPECT_EQ(seams.saveRequests.size(), 1u);
}

// A camera's JPEG that says it is turned opens as the camera meant it, and that is what it is saved
// as: a Save into its own file and a PNG through the dialog show it the same way to a reader that
// turns pictures as their files say and to one that does not.
TEST_F(SavingTest, SavingATurnedJpegWritesThePictureAsMeant) {
    const QByteArray stored = turnedjpeg::jpegOf(turnedjpeg::quadrantPicture());
    for (const int orientation : {3, 6, 7}) {
        SCOPED_TRACE(orientation);
        restart();
        PreferencesModule::pDefaultImageFileFormat = "png";
        const QString jpeg = path("camera.jpg"), png = path("camera.png");
        ASSERT_TRUE(writeBytes(jpeg, turnedjpeg::withOrientation(stored, quint16(orientation))));
        openThroughDialog(jpeg);
        ASSERT_EQ(documents().size(), 1u);
        PaintingWindow* window = documents().front();
        const turnedjpeg::Quadrants meant = turnedjpeg::quadrantsShown(orientation);
        EXPECT_TRUE(turnedjpeg::showsQuadrants(pixelsOf(*window->p), meant));
        window->changesHaveBeenMadeSinceFileWasLastSaved = true;
        ASSERT_TRUE(window->performFileSaveOperation(false));
        seams.saveAnswers << png;
        ASSERT_TRUE(window->performFileSaveOperation(true));
        ASSERT_EQ(formatOf(jpeg), "jpg");
        ASSERT_EQ(formatOf(png), "png");
        for (const QString& file : {jpeg, png})
            for (const bool turning : {false, true}) {
                SCOPED_TRACE(
                    (QFileInfo(file).fileName() + (turning ? ", turned" : ", as stored")).toStdString());
                QImageReader reader(file);
                reader.setAutoTransform(turning);
                const QImage image = reader.read();
                EXPECT_EQ(image.size(), turnedjpeg::sizeShown(orientation));
                EXPECT_TRUE(turnedjpeg::showsQuadrants(image, meant));
            }
    }
}

// What is saved is what the user sees: a float not yet stamped into the picture is in the file,
// and the document keeps it floating.
TEST_F(SavingTest, SavesAFloatingSelectionAsShown) {
    PreferencesModule::pDefaultImageFileFormat = "png";
    PaintingWindow* window = sampleDocument();
    const QImage before = pixelsOf(*window->p);
    platform::PicturePtr floating = platform::Picture::create(4, 3);
    floating->graphics().foreColor = platform::RGB(10, 20, 30);
    floating->graphics().fillRect(0, 0, 4, 3);
    window->selectionExists = true;
    window->selectionLeft = 5;
    window->selectionTop = 6;
    window->selectionWidth = 4;
    window->selectionHeight = 3;
    window->selectionRight = 9;
    window->selectionBottom = 9;
    window->selectionPicture = floating;
    seams.saveAnswers << path("float.png");
    ASSERT_TRUE(window->performFileSaveOperation(false));

    QImage expected = before;
    for (int y = 6; y < 9; ++y)
        for (int x = 5; x < 9; ++x)
            expected.setPixel(x, y, qRgb(10, 20, 30));
    EXPECT_EQ(largestDifference(readBack(path("float.png")), expected), 0);
    EXPECT_EQ(largestDifference(pixelsOf(*window->p), before), 0);
    EXPECT_EQ(window->selectionPicture, floating);
    EXPECT_TRUE(window->selectionExists);
}

// A write that fails leaves the file that was there as it was and the document unsaved; so does a
// preferred format the program cannot write, a folder that is missing and a name taken by a folder.
TEST_F(SavingTest, FailedSaveKeepsTheOldFileAndTheChanges) {
    const QByteArray old(100, 'o');
    struct Case {
        const char* name;
        const char* word;    // preferred format
        const char* target;  // chosen in the dialog
        bool existed;        // an older file is there
        bool limitFileSizes; // writes fail past 64 bytes
    };
    const Case cases[] = {
        {"disk full, PNG", "png", "kept.png", true, true},
        {"disk full, TIFF", "tif", "kept.tif", true, true},
        {"disk full, JPEG", "jpg", "kept.jpg", true, true},
        {"disk full, PICT", "pict", "kept.pct", true, true},
        {"unknown format", "bmp", "kept.png", true, false},
        {"missing folder", "png", "missing/new.png", false, false},
        {"a folder's name", "png", "taken.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        ASSERT_TRUE(QDir().mkpath(path("taken.png")));
        PreferencesModule::pDefaultImageFileFormat = c.word;
        const QString target = path(c.target);
        if (c.existed) {
            ASSERT_TRUE(writeBytes(target, old));
        }
        PaintingWindow* window = sampleDocument();
        window->setTitle("Untitled 1");
        seams.saveAnswers << target;
        bool saved = true;
        {
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.limitFileSizes)
                limit.emplace(64);
            saved = window->performFileSaveOperation(false);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(seams.messages, QStringList({kUnableToSave}));
        if (c.existed) {
            EXPECT_EQ(readBytes(target), old);
        }
        EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).count(), c.existed ? 1 : 0)
            << "a temporary file was left behind";
        EXPECT_TRUE(window->changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_TRUE(window->associatedFile.isNull());
        EXPECT_EQ(window->title(), "Untitled 1");
        EXPECT_TRUE(recentSlots().front().isEmpty());
    }
}

// A disk that fills up at any point of the write, for each format: after the Save of an opened
// and flipped picture into its own file, and after a Save As of a new one, the message shows, the
// old file is as it was (or no file is there), nothing is left behind and the document stays
// changed, Save still enabled.
TEST_F(SavingTest, DiskFullAnywhereInTheWriteFailsTheSave) {
    struct Format {
        const char* word;
        files::SaveFormat format;
    };
    const Format formats[] = {{"png", files::SaveFormat::Png},
                              {"tif", files::SaveFormat::Tiff},
                              {"jpg", files::SaveFormat::Jpeg},
                              {"pict", files::SaveFormat::Pict}};
    // Of the size of the whole file: in the header, halfway, near the end of the pixels, and short
    // of the very last byte.
    const auto rooms = [](qint64 whole) {
        return std::vector<qint64>{8, whole / 2, whole * 9 / 10, whole - 1};
    };
    const QImage picture = sampleImage(300, 250);
    for (const Format& f : formats) {
        for (const bool saveAs : {false, true}) {
            for (size_t point = 0; point < rooms(0).size(); ++point) {
                restart();
                PreferencesModule::pDefaultImageFileFormat = f.word;
                PaintingWindow* window = nullptr;
                const QString file = path(QStringLiteral("picture.") + f.word);
                QByteArray old;
                if (saveAs) {
                    window = newDocument(300, 250);
                    window->setPTo(platform::Picture::fromImage(picture));
                    window->setTitle("Untitled 1");
                    seams.saveAnswers << file;
                } else {
                    const platform::PicturePtr original = platform::Picture::fromImage(picture);
                    ASSERT_TRUE(original && files::writePicture(*original, f.format, file));
                    old = readBytes(file);
                    openThroughDialog(file);
                    ASSERT_EQ(documents().size(), 1u);
                    window = documents().front();
                }
                choose("ImageFlipCanvasVertical");
                ASSERT_TRUE(window->changesHaveBeenMadeSinceFileWasLastSaved);
                // The size of the file the save would write.
                const QString scratch = folder->filePath("scratch");
                ASSERT_TRUE(files::writePicture(*window->p, f.format, scratch));
                const qint64 whole = QFileInfo(scratch).size();
                ASSERT_TRUE(QFile::remove(scratch));
                ASSERT_GT(whole, 1000);
                const qint64 room = rooms(whole)[point];
                SCOPED_TRACE(testing::Message() << f.word << (saveAs ? ", Save As" : ", Save")
                                                << ", room for " << room << " of " << whole << " bytes");
                {
                    const testsupport::FileSizeLimit limit{rlim_t(room)};
                    choose(saveAs ? "FileSaveAs" : "FileSave");
                }
                EXPECT_EQ(seams.messages, QStringList({kUnableToSave}));
                EXPECT_EQ(readBytes(file), old);
                EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden).count(), saveAs ? 0 : 1)
                    << "a temporary file was left behind";
                EXPECT_TRUE(window->changesHaveBeenMadeSinceFileWasLastSaved);
                EXPECT_EQ(window->title(),
                          saveAs ? QStringLiteral("Untitled 1") : QFileInfo(file).fileName());
                EXPECT_TRUE(menuItem("FileSave")->enabled());
            }
        }
    }
}

// A cancelled dialog changes nothing and says nothing.
TEST_F(SavingTest, CancelledDialogChangesNothing) {
    PreferencesModule::pDefaultImageFileFormat = "png";
    PaintingWindow* window = sampleDocument();
    window->setTitle("photo.gif");
    EXPECT_FALSE(window->performFileSaveOperation(false));
    ASSERT_EQ(seams.saveRequests.size(), 1u);
    EXPECT_EQ(seams.saveRequests.front().suggestedName, "photo.png");
    EXPECT_TRUE(seams.messages.isEmpty());
    EXPECT_TRUE(window->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_EQ(window->title(), "photo.gif");
}

// The menu commands: Save and Save As through their items, and a changed document closed with the
// prompt's "Save" stays open when the save does not happen.
TEST_F(SavingTest, MenuCommandsAndTheClosePrompt) {
    PreferencesModule::pDefaultImageFileFormat = "png";
    PaintingWindow* window = sampleDocument();
    seams.saveAnswers << path("menu.png");
    choose("FileSave");
    EXPECT_EQ(window->title(), "menu.png");
    window->changesHaveBeenMadeSinceFileWasLastSaved = true;
    seams.saveAnswers << path("as.png");
    choose("FileSaveAs");
    EXPECT_EQ(window->title(), "as.png");
    EXPECT_EQ(formatOf(path("as.png")), "png");

    window->changesHaveBeenMadeSinceFileWasLastSaved = true;
    window->associatedFile = {};
    const auto pressSave = [](platform::Window& prompt) {
        prompt.find<platform::PushButton>("PushButton1")->push();
    };
    seams.modalScripts.push_back(pressSave); // the save dialog that follows is cancelled
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isClosed());
    EXPECT_TRUE(TessivarModule::quitCancelled);

    seams.modalScripts.push_back(pressSave);
    seams.saveAnswers << path("closing.png");
    EXPECT_TRUE(window->close());
    EXPECT_EQ(formatOf(path("closing.png")), "png");
}

} // namespace
} // namespace filestest
