/*
 * Tests how a painting window's colour palette responds to drags, presses, double-clicks, swaps
 * and resets, using a 56-pixel-wide test palette whose cells each have their own colour. Each test
 * runs on a freshly opened window whose foreground and background start as two colours no cell
 * has. A test acts through the window's palette-canvas handlers, then checks the current colours,
 * the picture's pen colour, the swatches and the red frame drawn on the canvas, and, for custom
 * colours, the shared palette picture. Picker prompts and answers go through the fixture's
 * `seams`, and press timing through its `ticks` counter.
 */
#include "document_fixture.h"
#include "tools/custompalette.h"

#include "platform/canvas.h"

#include <optional>

namespace clipkeys {
namespace {

// A palette of 3 by 5 cells, each inside its own colour, black grid lines, grey elsewhere.
constexpr int kRows = 5;
// The cells start below a 57-pixel swatch area; each row takes 14 pixels (a 13-pixel cell plus one
// grid line), and the final 1 is the closing bottom line, giving 57 + 70 + 1 = 128.
constexpr int kPaletteHeight = 57 + 14 * kRows + 1;

// Gives each cell its own colour, so a check can tell which cell was picked; for example, cell (1,
// 2) is RGB(60, 100, 200).
Color cellColour(int column, int row) {
    return RGB(10 + 50 * column, 20 + 40 * row, 200);
}

// Grid lines fall at x = 7, 21, 35, 49 and at y = 57, 71, …, 127; cell (c, r) covers x 8+14c to
// 20+14c, so everything right of x = 49 is grey.
PicturePtr testPalette() {
    PicturePtr palette = platform::Picture::create(56, kPaletteHeight);
    platform::Graphics& g = palette->graphics();
    g.foreColor = RGB(128, 128, 128);
    g.fillRect(0, 0, 56, kPaletteHeight);
    g.foreColor = RGB(0, 0, 0);
    g.fillRect(7, 57, 43, 14 * kRows + 1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 3; ++c) {
            g.foreColor = cellColour(c, r);
            g.fillRect(8 + 14 * c, 58 + 14 * r, 13, 13);
        }
    }
    return palette;
}

class Palette : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // The test palette is installed before the window is opened.
        TessivarImages::colorPalette = testPalette();
        w = openDocument();
        // Foreground and background are set to colours no cell uses, so any change made by a pick
        // or a swap shows up in the checks.
        w->setCurrentForegroundColorTo(RGB(1, 2, 3));
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
    }

    // Reads the window's palette canvas, which also shows the swatches and the red selection
    // frame, unlike the shared palette picture.
    Color shown(int x, int y) { return pixelOf(*w->ColorsPaletteCanvas->backing(), x, y); }

    PaintingWindow* w = nullptr;
};

struct DragPick {
    int x, y;
    std::optional<QPoint> cell; // column, row; nothing: no pick
};

TEST_F(Palette, DragPicksACellsInsideAndNeverAGridLine) {
    const DragPick cases[] = {
        {8, 58, QPoint(0, 0)},
        {20, 70, QPoint(0, 0)},
        {21, 60, QPoint(1, 0)}, // inner line: the cell right
        {35, 60, QPoint(2, 0)},
        {49, 60, QPoint(2, 0)},
        {50, 60, QPoint(2, 0)}, // right edge: rightmost
        {30, 71, QPoint(1, 1)}, // line between rows: below
        {30, kPaletteHeight - 2, QPoint(1, kRows - 1)},
        {7, 60, std::nullopt},
        {51, 60, std::nullopt},
        {30, 57, std::nullopt},
        {30, kPaletteHeight - 1, std::nullopt},
        {30, 30, std::nullopt},
    };
    for (const DragPick& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag at " << c.x << ", " << c.y);
        w->setCurrentForegroundColorTo(RGB(1, 2, 3));
        // The sentinel -999 reveals whether the drag moved the frame at all.
        w->locationOfSelectedColorOnPaletteX = -999;
        // The cases expect columns from (x - 7) / 14: an inner line such as x = 21 falls to the
        // cell on its right, and x = 50, in the grey just past the last line, still picks column
        // 2. The outer lines x = 7, y = 57 and y = 127, the grey at x = 51, and anything above the
        // cells pick nothing.
        w->ColorsPaletteCanvas_MouseDrag(c.x, c.y);
        if (!c.cell) {
            EXPECT_EQ(w->currentForegroundColor, RGB(1, 2, 3));
            EXPECT_EQ(w->locationOfSelectedColorOnPaletteX, -999);
            continue;
        }
        const Color picked = cellColour(c.cell->x(), c.cell->y());
        EXPECT_EQ(w->currentForegroundColor, picked);
        EXPECT_EQ(w->p->graphics().foreColor, picked);
        // (20, 20) lies in the foreground swatch.
        EXPECT_EQ(shown(20, 20), picked);
        // The red frame is around the picked cell.
        EXPECT_EQ(shown(7 + 14 * c.cell->x(), 57 + 14 * c.cell->y() + 7), RGB(255, 0, 0));
        EXPECT_EQ(shown(7 + 14 * c.cell->x() + 7, 57 + 14 * c.cell->y()), RGB(255, 0, 0));
    }
}

TEST_F(Palette, OptionDragSetsTheBackgroundAndTheFrameFollows) {
    platform::Keyboard::setModifiers(Qt::AltModifier);
    // (40, 90) is column (40-7)/14 = 2 and row (90-57)/14 = 2; with Option held, it sets the
    // background, shown at (40, 40).
    w->ColorsPaletteCanvas_MouseDrag(40, 90);
    EXPECT_EQ(w->currentBackgroundColor, cellColour(2, 2));
    EXPECT_EQ(w->currentForegroundColor, RGB(1, 2, 3));
    EXPECT_EQ(shown(40, 40), cellColour(2, 2));
    // x = 35 is the grid line left of column 2, and y = 92 is within row 2, so the frame's left
    // side is there.
    EXPECT_EQ(shown(35, 92), RGB(255, 0, 0));
    // The old frame is gone with the redraw.
    w->ColorsPaletteCanvas_MouseDrag(10, 60);
    EXPECT_EQ(shown(35, 92), RGB(0, 0, 0));
}

TEST_F(Palette, NewWindowShowsNoFrameAndSwatchesShowTheColours) {
    // No cell has been picked yet, so no red may appear anywhere from the top grid line down.
    for (int y = 57; y < kPaletteHeight; ++y)
        for (int x = 0; x < 56; ++x)
            ASSERT_NE(shown(x, y), RGB(255, 0, 0)) << x << ", " << y;
    EXPECT_EQ(shown(10, 8), RGB(1, 2, 3));
    EXPECT_EQ(shown(33, 31), RGB(1, 2, 3));
    EXPECT_EQ(shown(46, 20), RGB(4, 5, 6));
    EXPECT_EQ(shown(22, 44), RGB(4, 5, 6));
}

// A press reaches at most one thing.
struct Press {
    const char* label;
    int x, y;
    QString prompt; // the picker opened, answering with red; empty: none
    Color foreground, background;
};

TEST_F(Palette, PressesBySwatchAndBox) {
    const Color red = RGB(255, 0, 0), fg = RGB(1, 2, 3), bg = RGB(4, 5, 6);
    const Press cases[] = {
        {"foreground swatch", 9, 7, "Select a Foreground Color", red, bg},
        {"foreground swatch edge", 35, 33, "Select a Foreground Color", red, bg},
        {"background swatch tall", 47, 19, "Select a Background Color", fg, red},
        {"background swatch wide", 21, 45, "Select a Background Color", fg, red},
        {"black and white box", 7, 38, {}, RGB(0, 0, 0), RGB(255, 255, 255)},
        {"swap box", 48, 14, {}, bg, fg},
        {"between", 8, 7, {}, fg, bg},
        {"beside the swap box", 49, 14, {}, fg, bg},
    };
    for (const Press& c : cases) {
        SCOPED_TRACE(c.label);
        w->setCurrentForegroundColorTo(fg);
        w->setCurrentBackgroundColorTo(bg);
        seams.colorPrompts.clear();
        seams.colorAnswers = {red};
        w->ColorsPaletteCanvas_MouseDown(c.x, c.y);
        // Every press has a red answer queued, but only the swatches prompt and consume it; the
        // boxes reset or swap without asking.
        EXPECT_EQ(seams.colorPrompts, c.prompt.isEmpty() ? QStringList() : QStringList{c.prompt});
        EXPECT_EQ(w->currentForegroundColor, c.foreground);
        EXPECT_EQ(w->currentBackgroundColor, c.background);
        EXPECT_EQ(w->p->graphics().foreColor, c.foreground);
        EXPECT_EQ(w->ticksAsOfLastPaletteCanvasMouseClick, 0); // presses outside the cells keep no time
    }
}

TEST_F(Palette, CancelledPickerChangesNothing) {
    seams.colorAnswers = {std::nullopt};
    w->ColorsPaletteCanvas_MouseDown(20, 20);
    EXPECT_EQ(w->currentForegroundColor, RGB(1, 2, 3));
    // The second press at (30, 100) comes 10 ticks after the first, so it opens the picker on cell
    // (1, 3); the cancelled answer leaves that cell's colour in the palette.
    ticks += 100;
    w->ColorsPaletteCanvas_MouseDown(30, 100);
    ticks += 10;
    seams.colorAnswers = {std::nullopt};
    w->ColorsPaletteCanvas_MouseDown(30, 100);
    // One prompt came from the foreground swatch and one from the double-click.
    EXPECT_EQ(seams.colorPrompts.size(), 2);
    EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, 30, 100), cellColour(1, 3));
}

struct SecondPress {
    int ticksLater, dx, dy;
    bool option;
    bool opensPicker;
};

TEST_F(Palette, DoubleClickInTheCellsDefinesACustomColour) {
    const SecondPress cases[] = {
        {20, 3, 3, false, true},  {34, -3, -3, false, true}, {35, 0, 0, false, false},
        {10, 4, 0, false, false}, {10, 0, -4, false, false}, {0, 0, 0, true, true},
    };
    const Color chosen = RGB(90, 91, 92);
    for (const SecondPress& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.ticksLater << " ticks, " << c.dx << ", " << c.dy << (c.option ? ", Option" : ""));
        TessivarImages::colorPalette = testPalette();
        w->setCurrentForegroundColorTo(RGB(1, 2, 3));
        w->setCurrentBackgroundColorTo(RGB(4, 5, 6));
        seams.colorPrompts.clear();
        seams.colorAnswers = {chosen};
        platform::Keyboard::clear();
        // Moves time well past the previous case's presses, so the first press here is never taken
        // as a second click.
        ticks += 1000;
        w->ColorsPaletteCanvas_MouseDown(25, 95);               // cell (1, 2)
        EXPECT_EQ(w->currentForegroundColor, cellColour(1, 2)); // a press picks as a drag would
        w->setCurrentForegroundColorTo(RGB(1, 2, 3));
        ticks += c.ticksLater;
        if (c.option)
            platform::Keyboard::setModifiers(Qt::AltModifier);
        w->ColorsPaletteCanvas_MouseDown(25 + c.dx, 95 + c.dy);

        EXPECT_EQ(w->mouseXAsOfLastPaletteCanvasClick, 25 + c.dx);
        EXPECT_EQ(w->ticksAsOfLastPaletteCanvasMouseClick, double(ticks));
        if (!c.opensPicker) {
            EXPECT_TRUE(seams.colorPrompts.isEmpty());
            EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, 25, 95), cellColour(1, 2));
            continue;
        }
        EXPECT_EQ(seams.colorPrompts, QStringList{"Select a Color"});
        // The cell's whole inside takes the colour; its grid lines stay.
        const int cx = 25 + c.dx, cy = 95 + c.dy;
        // Recovers the cell's top-left inner pixel from the press point; for example, (28, 98)
        // gives left 22 and top 86.
        const int left = 8 + 14 * ((cx - 7) / 14), top = 58 + 14 * ((cy - 57) / 14);
        EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, left, top), chosen);
        EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, left + 12, top + 12), chosen);
        EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, left - 1, top), RGB(0, 0, 0));
        EXPECT_EQ(pixelOf(*TessivarImages::colorPalette, left + 13, top + 13), RGB(0, 0, 0));
        EXPECT_EQ(c.option ? w->currentBackgroundColor : w->currentForegroundColor, chosen);
        EXPECT_EQ(c.option ? w->currentForegroundColor : w->currentBackgroundColor,
                  c.option ? RGB(1, 2, 3) : RGB(4, 5, 6));
    }
}

// Picks the colour it is asked from, after a while spent choosing.
class SlowPicker : public platform::ScriptedSeams {
public:
    explicit SlowPicker(qint64& ticks) : ticks_(ticks) {}
    QList<Color> startedFrom;
    bool selectColor(Color& colour, const QString& prompt) override {
        startedFrom << colour;
        ticks_ += 600;
        return platform::ScriptedSeams::selectColor(colour, prompt);
    }

private:
    // Refers to the fixture's counter, so the picker must not outlive the fixture.
    qint64& ticks_;
};

TEST_F(Palette, PressTimeIsTakenAfterThePickerClosed) {
    SlowPicker picker(ticks);
    platform::ScopedSeams installed(picker);
    picker.colorAnswers = {RGB(7, 7, 7), RGB(8, 8, 8)};
    w->ColorsPaletteCanvas_MouseDown(12, 62); // picks the cell
    ticks += 10;
    w->ColorsPaletteCanvas_MouseDown(12, 62);
    ticks += 10;
    // This press comes 10 ticks after the picker closed but 610 after the second press began; it
    // opens a second picker only if the time is read after closing.
    w->ColorsPaletteCanvas_MouseDown(12, 62);
    ASSERT_EQ(picker.startedFrom.size(), 2);
    EXPECT_EQ(picker.startedFrom[0], cellColour(0, 0));
    EXPECT_EQ(picker.startedFrom[1], RGB(7, 7, 7));
    EXPECT_EQ(w->currentForegroundColor, RGB(8, 8, 8));
}

TEST_F(Palette, CustomColourShowsInEveryWindowWithoutMovingTheFrame) {
    PaintingWindow* other = openDocument();
    w->ColorsPaletteCanvas_MouseDrag(10, 60);
    const int frameX = w->locationOfSelectedColorOnPaletteX;

    // (40, 110) lies in cell (2, 3); the change appears in both windows, while the frame stays on
    // cell (0, 0).
    PreferencesModule::addCustomColorToPalette(RGB(33, 44, 55), 40, 110);

    for (PaintingWindow* window : {w, other})
        EXPECT_EQ(pixelOf(*window->ColorsPaletteCanvas->backing(), 40, 110), RGB(33, 44, 55));
    EXPECT_EQ(w->locationOfSelectedColorOnPaletteX, frameX);
    EXPECT_EQ(shown(7, 60), RGB(255, 0, 0));

    // Points off the cells change nothing.
    const QImage before = TessivarImages::colorPalette->image().copy();
    // The left, right, top and bottom outer grid lines each lie off every cell.
    for (const QPoint off : {QPoint(7, 60), QPoint(49, 60), QPoint(20, 57), QPoint(20, kPaletteHeight - 1)})
        PreferencesModule::addCustomColorToPalette(RGB(33, 44, 55), off.x(), off.y());
    EXPECT_EQ(TessivarImages::colorPalette->image(), before);
}

TEST_F(Palette, SwapTwiceGivesTheColoursBackAndResetGivesBlackOnWhite) {
    w->switchForegroundAndBackgroundColors();
    EXPECT_EQ(w->currentForegroundColor, RGB(4, 5, 6));
    EXPECT_EQ(w->currentBackgroundColor, RGB(1, 2, 3));
    EXPECT_EQ(w->p->graphics().foreColor, RGB(4, 5, 6));
    EXPECT_EQ(w->Canvas1->graphics().foreColor, RGB(4, 5, 6));
    EXPECT_EQ(shown(20, 20), RGB(4, 5, 6));
    w->switchForegroundAndBackgroundColors();
    EXPECT_EQ(w->currentForegroundColor, RGB(1, 2, 3));
    EXPECT_EQ(w->currentBackgroundColor, RGB(4, 5, 6));

    const int states = historyStates(*w);
    w->resetColorsToBlackAndWhite();
    EXPECT_EQ(w->currentForegroundColor, RGB(0, 0, 0));
    EXPECT_EQ(w->currentBackgroundColor, RGB(255, 255, 255));
    EXPECT_EQ(shown(40, 40), RGB(255, 255, 255));
    // Resetting to black and white records no history state and does not mark the document as
    // changed.
    EXPECT_EQ(historyStates(*w), states);
    EXPECT_FALSE(w->changesHaveBeenMadeSinceFileWasLastSaved);
}

} // namespace
} // namespace clipkeys
