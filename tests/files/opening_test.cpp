/*
 * Drives the app's three ways of opening a picture: File > Open through openThroughDialog, a
 * hand-over from the system through handOver, and an entry of the recent-file menu. Each test
 * writes picture files under the fixture's path() and opens them. It then checks documents(),
 * whose front must be the window just opened or brought forward, along with the messages and open
 * requests recorded in seams, the recent slots, and TessivarModule's opening flags. Pictures are
 * compared with largestDifference within a per-case tolerance, and cases that need ImageMagick's
 * convert are skipped when it is absent.
 */
#include "files_fixture.h"

#include "platform/graphics.h"

#include <QBuffer>
#include <QImageWriter>

namespace filestest {
namespace {

// Compared whole against seams.messages, so it must match the app's text character for character.
const QString kNotAnImage =
    QStringLiteral("Sorry, but the seleted file does not appear to be an image file.");

// Encodes image in memory with Qt's writer for the named format and returns the bytes, or a null
// QByteArray when writing fails, so a failed encode never passes as a partial buffer.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImageWriter can only write to a device that is already open for writing.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? bytes : QByteArray();
}

using OpeningTest = FilesTest;

// Every one of the nine types opens from File > Open into a new window named after the file,
// with its Window-menu entry, first in the recent-file list.
TEST_F(OpeningTest, OpensEveryDeclaredType) {
    // Saved as PNG because it is both the input that convert reads and the reference most cases
    // are compared against.
    const QImage source = sampleImage();
    const QString png = path("source.png");
    ASSERT_TRUE(source.save(png));
    // make returns false only when the file cannot be produced here, tolerance is the largest
    // per-component difference allowed, and a null expected means the result is compared with
    // source.
    struct Case {
        const char* name;
        std::function<bool(const QString& file)> make; // false: cannot be made here
        int tolerance;                                 // largest component difference allowed
        QImage expected = QImage();                    // null: the sample picture
    };
    // format is copied into the returned maker because the parameter dies when qtWrites returns,
    // while source is reached by reference and outlives the cases array.
    const auto qtWrites = [&](const char* format) {
        return [&, format](const QString& file) { return writeBytes(file, encoded(source, format)); };
    };
    // The maker fails at once when imageMagick() is empty, and the loop turns that failure into a
    // skip instead of an error.
    const auto convertWrites = [&](QStringList options) {
        return [&, options](const QString& file) {
            return !imageMagick().isEmpty() && runConvert(QStringList{png} + options + QStringList{file});
        };
    };
    // JPEG is lossy, so that case saves smoothImage() at quality 95 and allows a difference of 8
    // from it, while every other type must match exactly.
    const Case cases[] = {
        {"picture.png", qtWrites("png"), 0},
        {"picture.jpg", [](const QString& file) { return smoothImage().save(file, "jpeg", 95); }, 8,
         smoothImage()},
        {"picture.gif", convertWrites({}), 0},
        {"picture.pct", convertWrites({}), 0},
        {"picture.tif", qtWrites("tiff"), 0},
        {"picture.tga", [&](const QString& file) { return writeBytes(file, targaImage(source)); }, 0},
        {"picture.qtif",
         [&](const QString& file) {
             // Wraps the PNG encoding of source with the "png " code and the picture's own
             // dimensions, so the opened result should equal source exactly.
             return writeBytes(
                 file, quickTimeImage("png ", encoded(source, "png"), source.width(), source.height()));
         },
         0},
        {"picture.psd", convertWrites({"-type", "TrueColor"}), 0},
        {"picture.bmp", qtWrites("bmp"), 0},
    };
    // Counts the windows actually opened; each success adds one, so documents().size() must equal
    // it after every case.
    int opened = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(c.name);
        if (!c.make(file)) {
            // A maker may fail only because ImageMagick is missing; any other failure stops the
            // test as a broken fixture.
            ASSERT_TRUE(imageMagick().isEmpty()) << "the fixture could not be made";
            continue; // needs ImageMagick
        }
        openThroughDialog(file);
        ++opened;
        EXPECT_TRUE(seams.messages.isEmpty()) << seams.messages.join(" | ").toStdString();
        ASSERT_EQ(documents().size(), size_t(opened));
        PaintingWindow* window = documents().front();
        EXPECT_EQ(window->associatedFile.absolutePath(), file);
        EXPECT_EQ(window->title(), c.name);
        EXPECT_EQ(windowMenuTexts().last(), c.name);
        EXPECT_FALSE(window->changesHaveBeenMadeSinceFileWasLastSaved);
        // A negative result means the sizes differ, which is why the next line checks it before
        // the tolerance.
        const int difference =
            largestDifference(pixelsOf(*window->p), c.expected.isNull() ? source : c.expected);
        EXPECT_GE(difference, 0) << "the picture has another size";
        EXPECT_LE(difference, c.tolerance);
        EXPECT_EQ(recentSlots().front(), file);
        // The picture handed to the new window must be released after each open, or the next new
        // document would pick it up.
        EXPECT_EQ(TessivarModule::pictureBeingOpened, nullptr);
    }
    ASSERT_FALSE(seams.openRequests.empty());
    // The dialog's first request must offer nine filters, one for each type in cases.
    EXPECT_EQ(seams.openRequests.front().filters.size(), 9u);
    // Skipping only after all checks have run means the types that could be made are still
    // verified, and an incomplete run shows as skipped rather than passed.
    if (opened < int(std::size(cases)))
        GTEST_SKIP() << "ImageMagick's convert is missing: only " << opened
                     << " of the nine types were opened";
}

// A file that cannot be read as a picture opens nothing, whichever way it comes in, and stays out
// of the recent-file list.
TEST_F(OpeningTest, BrokenFilesSaySorryAndOpenNothing) {
    // Source for cut.png, which keeps only the first 40 bytes.
    const QByteArray png = encoded(sampleImage(), "png");
    struct Case {
        const char* name;
        QByteArray bytes; // null: no file at all
    };
    // noise.psd and huge.bmp are fixed byte headers that must be refused like the others; only
    // missing.png has null bytes.
    const Case cases[] = {
        {"empty.png", QByteArray("")},
        {"text.png", QByteArray("this is not a picture\n")},
        {"cut.png", png.left(40)}, // cut before its first row
        {"noise.psd", QByteArray("8BPS\0\1\0\0\0\0\0\0\0\3\xff\xff\xff\xff\xff\xff\xff\xff", 22)},
        {"huge.bmp",
         QByteArray("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\0\0\xff\xff\0\0\1\0\x18\0", 30)},
        {"missing.png", QByteArray()},
    };
    enum Way { Dialog, System, Recent };
    for (const Case& c : cases) {
        const QString file = path(c.name);
        // A null array, not an empty one, means no file is made: empty.png's QByteArray("") is
        // non-null, so it is written as a zero-byte file, while missing.png is never written.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(writeBytes(file, c.bytes));
        }
        for (Way way : {Dialog, System, Recent}) {
            SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(int(way)));
            seams.messages.clear();
            // Every slot is emptied before each way, so the check below shows that this attempt
            // added nothing.
            PreferencesModule::recentItems.fill(QString());
            if (way == Dialog) {
                openThroughDialog(file);
            } else if (way == System) {
                handOver(file);
            } else {
                OpenRecentMenuItem(file).action();
            }
            // Only the recent route reports a missing file as not found; missing.png through the
            // dialog or a hand-over gets kNotAnImage like the other broken files.
            const QString expected = way == Recent && c.bytes.isNull()
                                         ? QStringLiteral("Sorry, but the selected file could not be found.")
                                         : kNotAnImage;
            EXPECT_EQ(seams.messages, QStringList{expected});
            EXPECT_TRUE(documents().empty());
            EXPECT_TRUE(recentSlots().join("").isEmpty());
            // The external-open flag must be reset even when the open fails.
            EXPECT_FALSE(TessivarModule::documentIsBeingOpenedExternally);
            EXPECT_EQ(TessivarModule::pictureBeingOpened, nullptr);
        }
    }
}

// No file is prepared for the dialog, so the command must change nothing while still having asked
// once.
TEST_F(OpeningTest, CancelledOpenDialogDoesNothing) {
    app->performFileOpenCommand();
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(seams.messages.isEmpty());
    EXPECT_EQ(seams.openRequests.size(), 1u);
}

// The window already showing the file comes to the front; nothing else changes. Linux file names
// are case-sensitive: a path differing only in case is another file.
TEST_F(OpeningTest, AlreadyOpenFileBringsItsWindowToFront) {
    const QString a = path("a.png");
    // Differs from a only in case and has a 5×5 picture, so its width at the end shows which file
    // was opened.
    const QString upper = path("A.png");
    const QString b = path("b.png");
    ASSERT_TRUE(sampleImage().save(a));
    ASSERT_TRUE(sampleImage(5, 5).save(upper));
    ASSERT_TRUE(sampleImage(7, 3).save(b));
    openThroughDialog(a);
    PaintingWindow* first = documents().front();
    // A changed pixel and the changed flag reveal any reload: reopening must leave both as they
    // are.
    first->p->graphics().setPixel(0, 0, platform::RGB(1, 2, 3));
    first->changesHaveBeenMadeSinceFileWasLastSaved = true;
    openThroughDialog(b);
    // Taken after b is opened, so the list would change if bringing a forward moved it first.
    const QStringList recentBefore = recentSlots();
    ASSERT_EQ(documents().front()->title(), "b.png");

    for (bool system : {false, true}) {
        SCOPED_TRACE(system ? "handed over" : "File > Open");
        if (system)
            handOver(a);
        else
            openThroughDialog(a);
        ASSERT_EQ(documents().size(), 2u);
        EXPECT_EQ(documents().front(), first);
        EXPECT_TRUE(first->changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_EQ(first->p->graphics().pixel(0, 0), platform::RGB(1, 2, 3));
        EXPECT_EQ(recentSlots(), recentBefore);
        EXPECT_EQ(TessivarModule::pictureBeingOpened, nullptr);
        // Puts b in front so the next way again has to bring a forward.
        openThroughDialog(b); // b in front again
    }

    openThroughDialog(upper);
    ASSERT_EQ(documents().size(), 3u);
    EXPECT_EQ(documents().front()->title(), "A.png");
    EXPECT_EQ(documents().front()->p->width(), 5);
}

// A file handed over by the system takes over the only window when that is an untouched blank
// document; in every other case it opens in a new window.
TEST_F(OpeningTest, HandedOverFileTakesOverOnlyAnUntouchedBlankWindow) {
    // system picks a hand-over rather than File > Open, and takesOver says whether the existing
    // window is reused.
    struct Case {
        const char* name;
        std::function<void()> arrange; // leaves the windows open before the hand-over
        bool system;
        bool takesOver;
    };
    const Case cases[] = {
        {"untouched blank", [this] { newDocument(); }, true, true},
        {"blank with a marquee",
         [this] {
             // A marquee alone still counts as untouched, and the take-over must clear it.
             PaintingWindow* w = newDocument();
             w->selectionExists = true;
             w->selectionLeft = w->selectionTop = 2;
             w->selectionWidth = w->selectionHeight = 10;
             w->selectionRight = w->selectionBottom = 12;
             w->updateSelectionPicture();
         },
         true, true},
        {"from File > Open", [this] { newDocument(); }, false, false},
        {"two blank windows",
         [this] {
             newDocument();
             newDocument();
         },
         true, false},
        {"drawn on, menus not yet enabled",
         [this] {
             // Drawing sets the changed flag, which alone prevents the take-over.
             PaintingWindow* w = newDocument();
             w->p->graphics().setPixel(3, 3, platform::RGB(0, 0, 0));
             w->changesHaveBeenMadeSinceFileWasLastSaved = true;
         },
         true, false},
        {"no longer blank", [this] { newDocument()->isNoLongerABlankNewDocument = true; }, true, false},
        {"no window", [] {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh app, so windows from earlier cases do not count.
        restart();
        const QString file = path("photo.png");
        ASSERT_TRUE(sampleImage(40, 30).save(file));
        c.arrange();
        const std::vector<PaintingWindow*> before = documents();
        // Recorded so that a take-over can be shown to keep the window's size rather than resizing
        // it to the 40×30 picture.
        const QSize sizeBefore =
            before.empty() ? QSize() : QSize(before.front()->width(), before.front()->height());
        if (c.system)
            handOver(file);
        else
            openThroughDialog(file);
        EXPECT_TRUE(seams.messages.isEmpty());
        PaintingWindow* window = documents().front();
        // For example, in "two blank windows" there are 2 windows before and 3 expected after,
        // while "untouched blank" stays at 1.
        EXPECT_EQ(documents().size(), before.size() + (c.takesOver ? 0 : 1));
        EXPECT_EQ(window->title(), "photo.png");
        EXPECT_EQ(window->associatedFile.absolutePath(), file);
        EXPECT_EQ(window->p->width(), 40);
        EXPECT_EQ(windowMenuTexts().count("photo.png"), 1);
        EXPECT_EQ(recentSlots().front(), file);
        if (c.takesOver) {
            EXPECT_EQ(window, before.front());
            EXPECT_EQ(QSize(window->width(), window->height()), sizeBefore);
            EXPECT_FALSE(window->changesHaveBeenMadeSinceFileWasLastSaved);
            EXPECT_TRUE(window->isNoLongerABlankNewDocument);
            EXPECT_FALSE(window->selectionExists);
            EXPECT_EQ(window->selectionPicture, nullptr);
            // The selection bounds cover the whole opened picture, 0, 0, 40, 30.
            EXPECT_EQ(QRect(window->selectionLeft, window->selectionTop, window->selectionWidth,
                            window->selectionHeight),
                      QRect(0, 0, 40, 30));
            // Undo has nothing before the opened picture to go back to.
            const QImage opened = window->p->image().copy();
            window->_EditUndo_Action();
            EXPECT_EQ(window->p->image(), opened);
            EXPECT_EQ(window->history.size(), 2u);
        } else {
            // In the cases without a take-over, no earlier window may end up showing the file.
            for (PaintingWindow* old : before)
                EXPECT_NE(old->title(), "photo.png");
        }
        EXPECT_FALSE(TessivarModule::documentIsBeingOpenedExternally);
        // The next new document is blank, not the opened picture.
        EXPECT_EQ(TessivarModule::pictureBeingOpened, nullptr);
    }
}

// A second file handed over after a take-over opens in a new window.
TEST_F(OpeningTest, TakeOverHappensOnce) {
    ASSERT_TRUE(sampleImage().save(path("one.png")));
    ASSERT_TRUE(sampleImage().save(path("two.png")));
    // The blank window is taken over by one.png, and two.png must then open in a second window, as
    // the window menu order shows.
    newDocument();
    handOver(path("one.png"));
    handOver(path("two.png"));
    ASSERT_EQ(documents().size(), 2u);
    EXPECT_EQ(windowMenuTexts(), QStringList({"one.png", "two.png"}));
}

} // namespace
} // namespace filestest
