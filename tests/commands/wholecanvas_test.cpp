// The commands that replace the whole picture: rotations, canvas flips, Image Size, Canvas Size.
#include "commands/canvassizedialog.h"
#include "commands/commands_fixture.h"
#include "commands/imagemath.h"
#include "commands/imagesizedialog.h"
#include "commands/rotatecanvasdialog.h"
#include "commands/scaling.h"

#include <cmath>

namespace commandstest {
namespace {

// One row of the table that follows: the name used in failure traces, the steps that drive the
// command (a dialog answer is set up first where the command asks for one), and the expected
// picture built from the image the user saw.
struct WholeCanvasCommand {
    const char* name;
    std::function<void(CommandsTest&, PaintingWindow&)> run;
    // The picture expected from the picture the user saw (background colour RGB(0, 200, 0)).
    std::function<QImage(const Picture&)> expected;
};

// The table rows receive only a CommandsTest&, so they downcast to WholeCanvas to reach answer<D>.
// The cast holds because the table is run only from WholeCanvas tests.
class WholeCanvas : public CommandsTest {
public:
    // Passes the dialog script through to answer<D>. Every use sets it up before the action that
    // shows a dialog of type D.
    template <class D> void script(std::function<void(D&)> s) { answer<D>(std::move(s)); }
};

// Builds the expected Canvas Size result. A new canvas of the requested size is filled with the
// background green, then the seen picture is drawn at `at`. Negative coordinates let parts fall
// off the canvas: (20, -10) on 80 by 30 puts the right and bottom edges of a 60 by 40 picture on
// the canvas edges.
PicturePtr canvasOf(int width, int height, const Picture& seen, QPoint at) {
    PicturePtr canvas = Picture::create(width, height);
    // The colour must be set before fillRect, or the fill would not be the background green the
    // command uses.
    canvas->graphics().foreColor = RGB(0, 200, 0);
    canvas->graphics().fillRect(0, 0, width, height);
    canvas->graphics().drawPicture(seen, at.x(), at.y());
    return canvas;
}

// The expected pictures follow the rule that clockwise is a negative angle. So 90 degrees
// clockwise is checked against rotate270, and counterclockwise against rotate90.
const WholeCanvasCommand kCommands[] = {
    {"180 Degrees", [](CommandsTest&, PaintingWindow& w) { w._ImageRotate180_Action(); },
     [](const Picture& seen) { return platform::rotate180(seen)->image(); }},
    {"90 Degrees CW", [](CommandsTest&, PaintingWindow& w) { w._ImageRotate90CW_Action(); },
     [](const Picture& seen) { return platform::rotate270(seen)->image(); }},
    {"90 Degrees CCW", [](CommandsTest&, PaintingWindow& w) { w._ImageRotate90CCW_Action(); },
     [](const Picture& seen) { return platform::rotate90(seen)->image(); }},
    {"Flip Canvas Horizontal",
     [](CommandsTest&, PaintingWindow& w) { w._ImageFlipCanvasHorizontal_Action(); },
     [](const Picture& seen) { return platform::mirrorHorizontal(seen)->image(); }},
    {"Flip Canvas Vertical", [](CommandsTest&, PaintingWindow& w) { w._ImageFlipCanvasVertical_Action(); },
     [](const Picture& seen) { return platform::mirrorVertical(seen)->image(); }},
    {"Arbitrary 30 CW",
     [](CommandsTest& t, PaintingWindow& w) {
         // Answers the rotate dialog with 30 degrees clockwise and the first push button, which
         // accepts.
         static_cast<WholeCanvas&>(t).script<RotateCanvasDialog>([](RotateCanvasDialog& d) {
             d.DegreesField->setText("30");
             d.CWRadioButton->setValue(true);
             d.PushButton1->push();
         });
         // The answer is registered before the action because the action shows the dialog and
         // reads its fields.
         w._ImageRotateArbitrary_Action();
     },
     [](const Picture& seen) { return platform::rotate(seen, -30, RGB(0, 200, 0))->image(); }},
    {"Image Size",
     [](CommandsTest& t, PaintingWindow& w) {
         // The typed height 71.9 is expected to become 71, so fractional input is cut down, not
         // rounded to 72.
         static_cast<WholeCanvas&>(t).script<ImageSizeDialog>([](ImageSizeDialog& d) {
             d.NewWidthEditField->setText("33");
             d.NewHeightEditField->setText("71.9");
             d.PushButton1->push();
         });
         w._ImageImageSize_Action();
     },
     [](const Picture& seen) { return commands::scalePicture(seen, 33, 71)->image(); }},
    {"Canvas Size",
     [](CommandsTest& t, PaintingWindow& w) {
         // A drag to (60, 60) on the anchor canvas picks the bottom right anchor. The expected
         // offset is therefore new size minus old size on both axes, which is (20, -10).
         static_cast<WholeCanvas&>(t).script<CanvasSizeDialog>([](CanvasSizeDialog& d) {
             d.NewWidthEditField->setText("80");
             d.NewHeightEditField->setText("30");
             d.CropAnchorCanvas_MouseDrag(60, 60); // bottom right
             d.PushButton1->push();
         });
         w._ImageCanvasSize_Action();
     },
     [](const Picture& seen) { return canvasOf(80, 30, seen, QPoint(20, -10))->image(); }},
};

// Every whole-canvas command turns what the user sees, a floating selection included, ends the
// selection, records one state, and Undo brings the picture back.
TEST_F(WholeCanvas, ActsOnWhatIsShownEndsTheSelectionAndUndoes) {
    // 8 commands by 3 selection kinds gives 24 fresh windows, each discarded after its Undo.
    for (const auto& command : kCommands) {
        for (const Selection kind : {Selection::None, Selection::Marked, Selection::Floating}) {
            SCOPED_TRACE(std::string(command.name) + ", " + name(kind));
            PaintingWindow* w = noisy();
            // The expectation is built from what is shown, not from w->p. With a floating
            // selection, the shown image has the float stamped in while the document picture does
            // not.
            const QImage seen = withSelection(*w, kind);
            const int before = states(*w);
            // Cleared here so the later check proves the command itself marks the document
            // changed.
            w->changesHaveBeenMadeSinceFileWasLastSaved = false;

            command.run(*this, *w);

            EXPECT_EQ(w->p->image(), command.expected(*Picture::fromImage(seen)));
            EXPECT_FALSE(w->selectionExists);
            EXPECT_FALSE(w->selectionPicture);
            // With no selection left, the selection rectangle must cover the whole new picture.
            // After a quarter turn of W by H it is H by W.
            EXPECT_EQ(QRect(w->selectionLeft, w->selectionTop, w->selectionWidth, w->selectionHeight),
                      w->p->image().rect());
            // Exactly one state, even when a float had to be stamped first; stamping records no
            // extra state.
            EXPECT_EQ(states(*w), before + 1);
            // The newest state equals the result, so a single Undo steps back to the state before
            // it.
            EXPECT_EQ(newestState(*w), w->p->image());
            EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
            // A busy cursor set during the command must be released when it ends.
            EXPECT_FALSE(platform::applicationBusy());

            w->_EditUndo_Action();
            // One Undo restores the shown image, float included, for every command and selection
            // kind.
            EXPECT_EQ(w->p->image(), seen);
            discard(w);
        }
    }
}

// Trace on 64 by 48. Clockwise gives 48 by 64, and pixel (0, 0) goes to (47, 0). Counterclockwise
// undoes that. Counterclockwise again sends (0, 0) to (0, 63). Then 180 and one more
// counterclockwise make 360 degrees in all. That is 1 starting state plus 5 turns, which gives 6.
TEST_F(WholeCanvas, QuarterTurnsMoveTheCornersAndFourMakeAWholeTurn) {
    PaintingWindow* w = noisy(64, 48);
    const QImage original = w->p->image().copy();
    w->_ImageRotate90CW_Action();
    ASSERT_EQ(w->p->image().size(), QSize(48, 64));
    EXPECT_EQ(at(w->p->image(), 47, 0), at(original, 0, 0)); // top left to top right
    w->_ImageRotate90CCW_Action();
    EXPECT_EQ(w->p->image(), original);
    w->_ImageRotate90CCW_Action();
    EXPECT_EQ(at(w->p->image(), 0, 63), at(original, 0, 0)); // top left to bottom left
    w->_ImageRotate180_Action();
    w->_ImageRotate90CCW_Action();
    EXPECT_EQ(w->p->image(), original);
    EXPECT_EQ(states(*w), 6);
}

// The arbitrary rotation: multiples of 90 degrees turn exactly as the fixed turns, other angles turn
// into the bounding box with the corners in the background colour; clockwise reaches the rotation
// as a negative angle.
TEST_F(WholeCanvas, ArbitraryAnglesInEitherDirection) {
    // The expectations rely on noisy(64, 48) showing the same pixels as noise(64, 48).
    const PicturePtr original = noise(64, 48);
    const struct {
        const char* typed;
        bool clockwise;
        QImage expected;
    } cases[] = {
        {"0", true, original->image()},
        {"360", false, original->image()},
        {"90", true, platform::rotate270(*original)->image()},
        {"90", false, platform::rotate90(*original)->image()},
        {"180", true, platform::rotate180(*original)->image()},
        {"270", true, platform::rotate90(*original)->image()},
        {"30", true, platform::rotate(*original, -30, RGB(0, 200, 0))->image()},
        {"30", false, platform::rotate(*original, 30, RGB(0, 200, 0))->image()},
        {"-45", true, original->image()}, // refused input turns by 0
    };
    // Worked cases: 270 clockwise equals 90 counterclockwise (rotate90). 360 counterclockwise
    // returns the original. A refused entry such as -45 turns by 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.clockwise ? " CW" : " CCW"));
        PaintingWindow* w = noisy(64, 48);
        answer<RotateCanvasDialog>([&](RotateCanvasDialog& d) {
            d.DegreesField->setText(c.typed);
            (c.clockwise ? d.CWRadioButton : d.CCWRadioButton)->setValue(true);
            d.PushButton1->push();
        });
        w->_ImageRotateArbitrary_Action();
        EXPECT_EQ(w->p->image(), c.expected);
        // One starting state plus one recorded turn, even for a turn by 0.
        EXPECT_EQ(states(*w), 2); // a turn by 0 is recorded too
        discard(w);
    }
    // Pushing the first button without typing accepts the proposed 30 degrees clockwise from the
    // defaults.
    PreferencesModule::loadDefaultPreferences(); // 30 degrees clockwise proposed
    PaintingWindow* w = noisy(64, 48);
    answer<RotateCanvasDialog>([](RotateCanvasDialog& d) { d.PushButton1->push(); });
    w->_ImageRotateArbitrary_Action();
    // The bounding box of 64 by 48 turned 30 degrees is about 79.4 by 73.6 (64·cos30 + 48·sin30 by
    // 64·sin30 + 48·cos30). int() makes that 79 by 73.
    const commands::RotatedSize size = commands::rotatedSize(64, 48, -30);
    ASSERT_EQ(w->p->image().size(), QSize(int(size.width), int(size.height)));
    // The top left and bottom right corners of the box lie outside the turned picture, so they
    // hold the background green.
    for (const QPoint corner : {QPoint(0, 0), QPoint(int(size.width) - 1, int(size.height) - 1)})
        EXPECT_EQ(at(w->p->image(), corner.x(), corner.y()), qRgb(0, 200, 0));
    // The second button cancels: the history keeps its 2 states.
    answer<RotateCanvasDialog>([](RotateCanvasDialog& d) { d.PushButton2->push(); });
    w->_ImageRotateArbitrary_Action();
    EXPECT_EQ(states(*w), 2);
}

// 32000 by 8 turned 45 degrees needs a box of about 22633 by 22633. The test expects that size to
// be refused with one message, no change to the picture and no recorded state.
TEST_F(WholeCanvas, ResultsPastThePictureSizeCapAreRefusedBeforeAnythingChanges) {
    PaintingWindow* w = noisy(32000, 8);
    const QImage before = w->p->image();
    answer<RotateCanvasDialog>([](RotateCanvasDialog& d) {
        d.DegreesField->setText("45");
        d.PushButton1->push();
    });
    w->_ImageRotateArbitrary_Action();
    ASSERT_EQ(seams.messages.size(), 1);
    EXPECT_TRUE(seams.messages[0].startsWith("Sorry, but the picture would be too large."));
    EXPECT_EQ(w->p->image(), before);
    EXPECT_EQ(states(*w), 1);
}

// Three actions, none of which may change anything. Image Size is accepted with the proposed,
// unchanged size. Canvas Size is accepted the same way. Image Size is cancelled after a width was
// typed.
TEST_F(WholeCanvas, SizeCommandsLeaveAnUnchangedSizeAloneAndCancelChangesNothing) {
    PaintingWindow* w = noisy();
    const QImage before = w->p->image();
    // A marked selection, to show that an action which does nothing keeps it.
    mark(*w, QRect(1, 1, 5, 5));
    // Cleared so the final check shows none of the three actions set it.
    w->changesHaveBeenMadeSinceFileWasLastSaved = false;
    answer<ImageSizeDialog>([](ImageSizeDialog& d) { d.PushButton1->push(); });
    w->_ImageImageSize_Action();
    answer<CanvasSizeDialog>([](CanvasSizeDialog& d) { d.PushButton1->push(); });
    w->_ImageCanvasSize_Action();
    answer<ImageSizeDialog>([](ImageSizeDialog& d) {
        d.NewWidthEditField->setText("10");
        d.PushButton2->push();
    });
    w->_ImageImageSize_Action();
    EXPECT_EQ(w->p->image(), before);
    EXPECT_EQ(states(*w), 1);
    EXPECT_TRUE(w->selectionExists); // nothing happened, so the selection stays
    EXPECT_FALSE(w->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_FALSE(platform::applicationBusy());
    // Neither module flag may be left set once the dialogs are done.
    EXPECT_FALSE(TessivarModule::continueWithImageSizeChange || TessivarModule::continueWithCanvasSizeChange);
}

TEST_F(WholeCanvas, CanvasSizePlacesThePictureByEveryAnchorOnTheBackgroundColour) {
    // All 9 anchors, each with one size larger than the 100 by 100 picture and one smaller, so
    // both growth and cropping are checked.
    for (int anchor = 1; anchor <= 9; ++anchor) {
        for (const QSize size : {QSize(200, 150), QSize(50, 50)}) {
            PaintingWindow* w = noisy(100, 100);
            // Cloned before the command, so the expectation uses the pixels as they were.
            const PicturePtr seen = w->p->clone();
            // The anchor is set in the module before the dialog opens, in place of dragging on the
            // anchor canvas.
            TessivarModule::cropAnchor = anchor;
            answer<CanvasSizeDialog>([&](CanvasSizeDialog& d) {
                d.NewWidthEditField->setText(QString::number(size.width()));
                d.NewHeightEditField->setText(QString::number(size.height()));
                d.PushButton1->push();
            });
            w->_ImageCanvasSize_Action();
            // The same offset function places the picture for the expectation. For a smaller size
            // the offset can be negative, and canvasOf then crops.
            const QPoint offset = commands::anchorOffset(anchor, 100, 100, size.width(), size.height());
            EXPECT_EQ(w->p->image(), canvasOf(size.width(), size.height(), *seen, offset)->image())
                << "anchor " << anchor;
            discard(w);
        }
    }
}

} // namespace
} // namespace commandstest
