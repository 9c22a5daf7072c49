/*
 * Exercises the document window's Copy, Cut, Clear, Paste, Select All and Deselect commands on
 * DocumentTest's fresh windows, with a memory clipboard and scripted messages in place. Most
 * documents come from placeTelling, so the red and green of any pixel read back name the place it
 * came from. Each test sets the selection fields with select, runs one command, and then checks
 * what it returned and showed. It also checks the clipboard, the rectangle, the history-state
 * count and the dirty flag. PastePlaces runs the paste placement over a table of view geometries.
 */
#include "document_fixture.h"

#include "platform/canvas.h"

namespace clipkeys {
namespace {

using ClipboardEdits = DocumentTest;

TEST_F(ClipboardEdits, CopyOverThePictureEdgeTakesTheInsideAndKeepsTheRectangle) {
    PaintingWindow* w = openDocument(placeTelling(100, 100));
    // The rectangle runs from x -10 to 20 and y 5 to 25, so only columns 0 to 19 and rows 5 to 24
    // lie in the 100 by 100 picture. That makes a 20 by 20 copy whose (0,0) is document pixel
    // (0,5) and whose (19,19) is (19,24).
    select(*w, -10, 5, 30, 20);
    const int states = historyStates(*w);

    EXPECT_TRUE(w->_EditCopy_Action());

    const PicturePtr copied = platform::ClipboardPicture();
    ASSERT_TRUE(copied);
    ASSERT_EQ(copied->width(), 20);
    ASSERT_EQ(copied->height(), 20);
    EXPECT_EQ(pixelOf(*copied, 0, 0), RGB(0, 5, 77));
    EXPECT_EQ(pixelOf(*copied, 19, 19), RGB(19, 24, 77));
    // The stored rectangle keeps its outside part: right is -10 + 30 = 20 and bottom is 5 + 20 =
    // 25.
    EXPECT_EQ(w->selectionLeft, -10);
    EXPECT_EQ(w->selectionWidth, 30);
    EXPECT_EQ(w->selectionRight, 20);
    EXPECT_EQ(w->selectionBottom, 25);
    // Copy adds no history state, and no marquee copy is left in selectionPicture afterwards.
    EXPECT_EQ(historyStates(*w), states);
    // The marquee's copy went back into the picture, which counts as a change.
    EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_EQ(w->selectionPicture, nullptr);
}

TEST_F(ClipboardEdits, CopyRefusesWithoutSelectionAndLeavesTheClipboardForASelectionOutside) {
    PaintingWindow* w = openDocument();
    EXPECT_FALSE(w->_EditCopy_Action());
    EXPECT_EQ(seams.messages,
              QStringList{"Sorry, but a picture needs to be selected in order for it to be copied."});
    EXPECT_FALSE(clipboard.hasImage());

    // The selection at 150,150 lies wholly outside the 100 by 100 document, so Copy still reports
    // success but leaves this 3 by 3 picture on the clipboard.
    clipboard.setImage(placeTelling(3, 3)->toImage());
    select(*w, 150, 150, 10, 10);
    const int states = historyStates(*w);
    EXPECT_TRUE(w->_EditCopy_Action());
    EXPECT_EQ(clipboard.image().size(), QSize(3, 3));

    // Cutting it copies nothing and still clears: one state, no selection.
    EXPECT_TRUE(w->_EditCut_Action());
    EXPECT_EQ(clipboard.image().size(), QSize(3, 3));
    EXPECT_EQ(historyStates(*w), states + 1);
    EXPECT_FALSE(w->selectionExists);
}

TEST_F(ClipboardEdits, FailedCopyPutsTheRectangleBack) {
    PaintingWindow* w = openDocument();
    select(*w, -10, -4, 30, 20);
    // Dropping the marquee copy as well leaves performEditCopyAction no source at all.
    w->selectionPicture.reset();
    const PicturePtr document = w->p;
    w->p.reset(); // nothing to copy from
    EXPECT_FALSE(w->performEditCopyAction());
    EXPECT_EQ(seams.messages, QStringList{"Sorry, but an error occurred while copying."});
    // After the failure the rectangle is as selected: right is -10 + 30 = 20 and bottom is -4 + 20
    // = 16.
    EXPECT_EQ(w->selectionLeft, -10);
    EXPECT_EQ(w->selectionTop, -4);
    EXPECT_EQ(w->selectionRight, 20);
    EXPECT_EQ(w->selectionBottom, 16);
    // Puts the document back before TearDown deletes the window.
    w->p = document;
}

TEST_F(ClipboardEdits, CutClearsToTheBackgroundWithOneStateAndCopyAppendsNone) {
    PaintingWindow* w = openDocument(placeTelling(100, 100));
    w->setCurrentBackgroundColorTo(RGB(0, 0, 255));
    // Selects x 10 to 14 and y 20 to 25; the checks below take both inner corners and the pixels
    // just right of and just below them.
    select(*w, 10, 20, 5, 6);
    const int states = historyStates(*w);

    EXPECT_TRUE(w->_EditCut_Action());

    EXPECT_EQ(historyStates(*w), states + 1);
    EXPECT_FALSE(w->selectionExists);
    EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
    EXPECT_EQ(pixelOf(*w->p, 10, 20), RGB(0, 0, 255));
    EXPECT_EQ(pixelOf(*w->p, 14, 25), RGB(0, 0, 255));
    EXPECT_EQ(pixelOf(*w->p, 15, 25), RGB(15, 25, 77));
    EXPECT_EQ(pixelOf(*w->p, 14, 26), RGB(14, 26, 77));
    // The pen keeps the foreground colour.
    EXPECT_EQ(w->p->graphics().foreColor, w->currentForegroundColor);
    // Cut also copied: copy pixel (4,5) is document pixel (14,25), taken before the clear.
    const PicturePtr copied = platform::ClipboardPicture();
    ASSERT_TRUE(copied);
    EXPECT_EQ(pixelOf(*copied, 4, 5), RGB(14, 25, 77));
}

TEST_F(ClipboardEdits, ClearDiscardsAFloatingPaste) {
    PaintingWindow* w = openDocument(placeTelling(100, 100));
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    clipboard.setImage(red);
    // The paste floats the red square without writing it into the document.
    ASSERT_TRUE(w->_EditPaste_Action());
    const int states = historyStates(*w);
    const int left = w->selectionLeft, top = w->selectionTop;

    EXPECT_TRUE(w->_EditClear_Action());

    EXPECT_EQ(historyStates(*w), states + 1);
    EXPECT_FALSE(w->selectionExists);
    // Both corners of the float's place show the background, so the red float was discarded rather
    // than dropped.
    EXPECT_EQ(pixelOf(*w->p, left, top), w->currentBackgroundColor);
    EXPECT_EQ(pixelOf(*w->p, left + 9, top + 9), w->currentBackgroundColor);
}

// The float is centred on the visible part of the picture.
struct PastePlace {
    const char* label;
    int canvasWidth, canvasHeight;
    double zoom;
    // The expected numbers treat the scroll distances as picture pixels and the start values as
    // canvas pixels.
    int scrolledX, scrolledY, startX, startY;
    int clipWidth, clipHeight;
    int left, top;
};

class PastePlaces : public DocumentTest, public ::testing::WithParamInterface<PastePlace> {};

// The expected corners fit (canvas half-size - start) / zoom + scroll - clip half-size, with the
// half pixel dropped. ZoomedIn gives (323 - 0) / 2 + 100 - 100 = 161.5, so 161; LargerThanPicture
// gives (323 - 273) + 0 - 150 = -100.
TEST_P(PastePlaces, CentresTheFloatOnTheView) {
    const PastePlace& c = GetParam();
    PaintingWindow* w = openDocument(placeTelling(2000, 1500));
    QImage image(c.clipWidth, c.clipHeight, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    clipboard.setImage(image);
    // Only the canvas size changes; its position is kept.
    w->Canvas1->setBounds(w->Canvas1->left(), w->Canvas1->top(), c.canvasWidth, c.canvasHeight);
    // The geometry is written straight into the window's fields, so the paste reads these instead
    // of the fitted view openDocument drew.
    w->currentZoom = c.zoom;
    w->distanceScrolledX = c.scrolledX;
    w->distanceScrolledY = c.scrolledY;
    w->canvasXStart = c.startX;
    w->canvasYStart = c.startY;

    ASSERT_TRUE(w->_EditPaste_Action());

    EXPECT_EQ(w->selectionLeft, c.left);
    EXPECT_EQ(w->selectionTop, c.top);
    EXPECT_EQ(w->selectionWidth, c.clipWidth);
    EXPECT_EQ(w->selectionHeight, c.clipHeight);
    EXPECT_EQ(w->selectionRight, c.left + c.clipWidth);
    EXPECT_EQ(w->selectionBottom, c.top + c.clipHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastePlaces,
    ::testing::Values(PastePlace{"Scrolled", 646, 426, 1, 100, 50, 0, 0, 200, 100, 323, 213},
                      PastePlace{"ZoomedIn", 646, 426, 2, 100, 50, 0, 0, 200, 100, 161, 106},
                      PastePlace{"ZoomedOut", 646, 426, 0.25, 0, 0, 0, 0, 200, 100, 1192, 802},
                      PastePlace{"OddSizeTruncates", 646, 426, 1, 0, 0, 0, 0, 201, 101, 222, 162},
                      // A 100 by 100 picture centred in the canvas: the float centres on it.
                      PastePlace{"SmallPicture", 646, 426, 1, 0, 0, 273, 163, 20, 10, 40, 45},
                      PastePlace{"LargerThanPicture", 646, 426, 1, 0, 0, 273, 163, 300, 200, -100, -50}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ClipboardEdits, PasteFloatsWithTheMoveToolAndOneStatePerPaste) {
    PaintingWindow* w = openDocument(placeTelling(100, 100));
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(qRgb(9, 9, 9));
    clipboard.setImage(image);
    const int states = historyStates(*w);

    ASSERT_TRUE(w->_EditPaste_Action());
    EXPECT_TRUE(platform::textEquals(w->selectedTool, "MoveFloatTool"));
    EXPECT_TRUE(w->selHasBeenClearedSinceMoveFloatToolWasChosen);
    EXPECT_TRUE(w->userClickedInExistingMarquee);
    EXPECT_FALSE(w->marchingAntsShouldBeHidden);
    // A paste marks the document changed even though the pixels beneath stay as they were.
    EXPECT_TRUE(w->changesHaveBeenMadeSinceFileWasLastSaved);
    ASSERT_TRUE(w->selectionPicture);
    // The document itself is untouched until the float is dropped.
    const int left = w->selectionLeft, top = w->selectionTop;
    EXPECT_EQ(pixelOf(*w->p, left, top), RGB(left, top, 77));

    w->selectionLeft = w->selectionTop = 0; // dragged to the corner
    w->selectionRight = w->selectionBottom = 10;
    image.fill(qRgb(200, 200, 200));
    clipboard.setImage(image);
    // The second paste first drops the earlier float at its new place, so pixel (0,0) takes its
    // grey 9, and each paste counts one state.
    ASSERT_TRUE(w->_EditPaste_Action());
    EXPECT_EQ(historyStates(*w), states + 2);
    EXPECT_EQ(pixelOf(*w->p, 0, 0), RGB(9, 9, 9)); // the first float dropped where it was
    EXPECT_EQ(pixelOf(*w->selectionPicture, 0, 0), RGB(200, 200, 200));
}

TEST_F(ClipboardEdits, PasteWithoutAPictureDoesNothing) {
    PaintingWindow* w = openDocument();
    const int states = historyStates(*w);
    // An empty clipboard is a silent refusal: no message, no state and no selection.
    EXPECT_FALSE(w->_EditPaste_Action());
    EXPECT_TRUE(seams.messages.isEmpty());
    EXPECT_EQ(historyStates(*w), states);
    EXPECT_FALSE(w->selectionExists);
}

TEST_F(ClipboardEdits, PastePastTheSizeCapIsRefused) {
    PaintingWindow* w = openDocument();
    // One pixel over the side cap in width is enough; Format_Mono keeps the oversized test image
    // small in memory.
    clipboard.setImage(QImage(platform::kMaxPictureSide + 1, 1, QImage::Format_Mono));
    const int states = historyStates(*w);
    EXPECT_FALSE(w->_EditPaste_Action());
    EXPECT_EQ(seams.messages,
              QStringList{"Sorry, but the picture on the clipboard is too large to be pasted."});
    EXPECT_EQ(historyStates(*w), states);
    EXPECT_FALSE(w->selectionExists);
    // The tool is not switched to the move tool when the paste is refused.
    EXPECT_TRUE(platform::textEquals(w->selectedTool, "PencilTool"));
}

// Whatever the clipboard holds lands in the document as opaque pixels over white, not over what
// the document showed beneath.
TEST_F(ClipboardEdits, PastedPicturesOfAnyDepthBecomeOpaqueOverWhite) {
    QImage clear(2, 1, QImage::Format_ARGB32);
    clear.setPixel(0, 0, qRgba(0, 0, 0, 0));
    clear.setPixel(1, 0, qRgba(0, 0, 255, 255));
    QImage half(2, 1, QImage::Format_ARGB32_Premultiplied);
    half.fill(qRgba(0, 0, 0, 128));
    QImage indexed(2, 1, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 255)});
    indexed.setPixel(0, 0, 0);
    indexed.setPixel(1, 0, 1);
    QImage mono(2, 1, QImage::Format_Mono);
    // Index 1 is black in this table, so the set bit at x 0 paints black and x 1 paints white.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.setPixel(0, 0, 1);
    mono.setPixel(1, 0, 0);
    QImage deep(2, 1, QImage::Format_RGBA64);
    deep.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    deep.setPixelColor(1, 0, QColor(0, 0, 255));
    // Each case gives the two pixels the document shows after the float is dropped; the green
    // document beneath would show through any pixel that stayed clear.
    const struct {
        const char* label;
        QImage image;
        Color left, right;
    } cases[] = {
        {"transparent ARGB", clear, RGB(255, 255, 255), RGB(0, 0, 255)},
        {"half-transparent black", half, RGB(127, 127, 127), RGB(127, 127, 127)},
        {"indexed with a clear entry", indexed, RGB(255, 255, 255), RGB(0, 0, 255)},
        {"one bit", mono, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"16 bits a channel", deep, RGB(255, 255, 255), RGB(0, 0, 255)},
    };
    PicturePtr green = platform::Picture::create(4, 4);
    green->image().fill(qRgb(0, 255, 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PaintingWindow* w = openDocument(green);
        clipboard.setImage(c.image);
        ASSERT_TRUE(w->_EditPaste_Action());
        ASSERT_TRUE(w->selectionPicture);
        EXPECT_EQ(w->selectionPicture->depth(), 32);
        EXPECT_FALSE(w->selectionPicture->hasMask());
        // Places the float exactly on the document's top-left two pixels, then Deselect drops it
        // there.
        w->selectionLeft = w->selectionTop = 0;
        w->selectionRight = 2;
        w->selectionBottom = 1;
        w->_EditDeselect_Action();
        const Color left = pixelOf(*w->p, 0, 0), right = pixelOf(*w->p, 1, 0);
        // Half-transparent black over white is 255 × (1 - 128/255) = 127 per channel. Red and
        // green may be off by one for rounding; blue must match.
        EXPECT_NEAR(left.red, c.left.red, 1);
        EXPECT_NEAR(left.green, c.left.green, 1);
        EXPECT_EQ(left.blue, c.left.blue);
        EXPECT_EQ(right, c.right);
        // Each case opened its own window, so it is deleted before the next one.
        delete w;
    }
}

TEST_F(ClipboardEdits, SelectAllAndDeselectReturnFalseAndClearReturnsTrue) {
    PaintingWindow* w = openDocument();
    // Select All reports false yet selects the whole 100-wide picture.
    EXPECT_FALSE(w->_EditSelectAll_Action());
    EXPECT_TRUE(w->selectionExists);
    EXPECT_EQ(w->selectionWidth, 100);
    EXPECT_FALSE(w->_EditDeselect_Action());
    EXPECT_FALSE(w->selectionExists);
    const int states = historyStates(*w);
    EXPECT_TRUE(w->_EditClear_Action()); // nothing selected: nothing happens
    EXPECT_EQ(historyStates(*w), states);
}

} // namespace
} // namespace clipkeys
