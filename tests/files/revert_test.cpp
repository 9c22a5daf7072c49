/*
 * Tests Revert on one document that was opened through the dialog from saved.png, which the
 * fixture first writes from the sample picture. The first test applies each kind of change to the
 * same window and records it as a history state. It then reverts, undoes and redoes, so every case
 * starts from the reverted picture. The second test spoils the saved file in three ways and checks
 * that Revert only shows its message.
 */
#include "files_fixture.h"

#include "files/pictureformats.h"

#include "platform/graphics.h"
#include "platform/pictureops.h"

namespace filestest {
namespace {

// A document opened from saved.png (the sample picture), then changed.
class RevertTest : public FilesTest {
protected:
    PaintingWindow* window = nullptr;

    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(sampleImage().save(path("saved.png")));
        openThroughDialog(path("saved.png"));
        ASSERT_EQ(documents().size(), 1u);
        window = documents().front();
    }

    // The first history entry is not counted: a history of three states gives 2, so each recorded
    // change adds exactly one.
    int historyLength() const { return int(window->history.size()) - 1; }
};

// Revert puts the saved picture back whole, whatever has happened to the document's size, drops
// the selection (floating or not), can be undone and counts as a change.
TEST_F(RevertTest, PutsTheSavedPictureBack) {
    struct Case {
        const char* name;
        std::function<void(PaintingWindow&)> change;
    };
    const Case cases[] = {
        {"drawn on",
         [](PaintingWindow& w) {
             w.p->graphics().foreColor = platform::RGB(0, 0, 0);
             w.p->graphics().fillRect(0, 0, 10, 10);
         }},
        {"enlarged", [](PaintingWindow& w) { w.setPTo(platform::Picture::create(60, 50)); }},
        {"cropped", [](PaintingWindow& w) { w.setPTo(platform::Picture::create(5, 4)); }},
        {"rotated", [](PaintingWindow& w) { w.setPTo(platform::rotate90(*w.p)); }},
        {"with a float",
         [](PaintingWindow& w) {
             w.selectionExists = true;
             w.selectionLeft = w.selectionTop = 1;
             w.selectionWidth = w.selectionHeight = 3;
             w.selectionRight = w.selectionBottom = 4;
             w.selectionPicture = platform::Picture::create(3, 3);
             w.selectionPicture->graphics().fillRect(0, 0, 3, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*window);
        // Marking the change and appending it to history makes it a state that Undo can return to,
        // which the Undo check below relies on.
        window->changesHaveBeenMadeSinceFileWasLastSaved = true;
        window->appendCurrentStateToHistory();
        // Taken as shown, so in the float case the floating pixels are part of what Undo must
        // bring back into the picture itself.
        const QImage changed = pixelsOf(*files::pictureAsShown(*window));
        const int states = historyLength();

        // Revert returns false in the passing cases of both tests, so success is judged only by
        // the state it leaves.
        EXPECT_FALSE(window->_FileRevert_Action());
        EXPECT_TRUE(seams.messages.isEmpty());
        EXPECT_EQ(largestDifference(pixelsOf(*window->p), sampleImage()), 0);
        EXPECT_FALSE(window->selectionExists);
        EXPECT_EQ(window->selectionPicture, nullptr);
        // The selection rectangle is reset to the whole saved picture, e.g. back to the sample's
        // size after the 60 by 50 enlargement.
        EXPECT_EQ(QRect(window->selectionLeft, window->selectionTop, window->selectionWidth,
                        window->selectionHeight),
                  QRect(QPoint(0, 0), sampleImage().size()));
        EXPECT_TRUE(window->changesHaveBeenMadeSinceFileWasLastSaved);
        EXPECT_EQ(historyLength(), states + 1);

        window->_EditUndo_Action();
        EXPECT_EQ(largestDifference(pixelsOf(*window->p), changed), 0);
        // Redo puts the reverted picture back before the next case applies its own change on top
        // of it.
        window->_EditRedo_Action();
    }
}

// Without a readable saved file Revert says so and changes nothing.
TEST_F(RevertTest, WithoutTheSavedFileNothingChanges) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"never saved", [this] { window->associatedFile = {}; },
         "Sorry, but the previously saved version of this file was unable to be found."},
        {"deleted", [this] { QFile::remove(path("saved.png")); },
         "Sorry, but the previously saved version of this file was unable to be found."},
        {"no longer a picture", [this] { writeBytes(path("saved.png"), "garbage"); },
         "Sorry, but the previously saved version of this file could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again because the cases clear the file association, remove saved.png or
        // overwrite it.
        restart();
        window->p->graphics().fillRect(0, 0, 4, 4);
        window->changesHaveBeenMadeSinceFileWasLastSaved = true;
        window->appendCurrentStateToHistory();
        const QImage before = pixelsOf(*window->p);
        const int states = historyLength();
        c.arrange();
        EXPECT_FALSE(window->_FileRevert_Action());
        EXPECT_EQ(seams.messages, QStringList({c.message}));
        EXPECT_EQ(largestDifference(pixelsOf(*window->p), before), 0);
        // No history state is added, so Undo has nothing of the failed Revert to take back.
        EXPECT_EQ(historyLength(), states);
    }
}

} // namespace
} // namespace filestest
