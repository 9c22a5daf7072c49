// The colour palette canvas: the two swatches over a grid of colour cells, picking a cell's colour,
// the colour picker for either swatch, and custom colours painted into cells by double-click.
#include "document/paintingwindow.h"
#include "tools/colournames.h"
#include "tools/custompalette.h"
#include "tools/palettegeometry.h"

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/seams.h"
#include "platform/ticks.h"
#include "session/preferencesmodule.h"
#include "session/tessivarimages.h"

#include <QPoint>

#include <cstdlib>
#include <exception>

namespace {

// A second press in the cells this soon and this close to the first is a double-click.
constexpr double kDoubleClickTicks = 35;
// Both limits are strict. A second press 35 ticks later, or exactly 4 pixels away in x or in y, is
// a new single click.
constexpr int kDoubleClickDistance = 4;

// Gives 0 when no palette picture is loaded, so the geometry helpers are then asked about a
// palette of height 0.
int paletteHeight() {
    return TessivarImages::colorPalette ? TessivarImages::colorPalette->height() : 0;
}

// The palette as the keyboard and screen readers meet it: both swatches with the colours they
// show, the two boxes, and the cells named by their colours.
std::vector<platform::CanvasPart> paletteParts(const PaintingWindow& w) {
    using namespace palette;
    // Parts are stored by index, one slot per part constant, so the vector is sized one past
    // CellsPart. Entries are assigned by index, not appended.
    std::vector<platform::CanvasPart> parts(CellsPart + 1);
    // The rect grows the filled swatch square by one pixel on every side, so the part encloses the
    // square that refreshColorPaletteCanvas fills.
    parts[ForegroundPart] = {
        .name = QStringLiteral("Foreground colour"),
        .description = colournames::spoken(w.currentForegroundColor),
        .value = colournames::hex(w.currentForegroundColor),
        .rect = QRect(kForegroundLeft - 1, kForegroundTop - 1, kForegroundSize + 2, kForegroundSize + 2)};
    // The background swatch is filled as two rectangles, a tall one and a wide one. Its part is a
    // single rectangle from the wide one's left edge to the tall one's right edge, with the tall
    // one's top and height, plus the same one-pixel margin.
    parts[BackgroundPart] = {.name = QStringLiteral("Background colour"),
                             .description = colournames::spoken(w.currentBackgroundColor),
                             .value = colournames::hex(w.currentBackgroundColor),
                             .rect =
                                 QRect(kBackgroundWideLeft - 1, kBackgroundTallTop - 1,
                                       kBackgroundTallLeft + kBackgroundTallWidth - kBackgroundWideLeft + 2,
                                       kBackgroundTallHeight + 2)};
    parts[SwapPart] = {.name = QStringLiteral("Swap colours"),
                       .description = QStringLiteral("key X"),
                       .rect = QRect(kSwapBoxLeft, kSwapBoxTop, kBoxSize, kBoxSize)};
    parts[BlackAndWhitePart] = {.name = QStringLiteral("Black and white"),
                                .description = QStringLiteral("key D"),
                                .rect = QRect(kBlackAndWhiteLeft, kBlackAndWhiteTop, kBoxSize, kBoxSize)};
    const int rows = rowCount(paletteHeight());
    platform::CanvasPart& cells = parts[CellsPart];
    cells.name = QStringLiteral("Colours");
    cells.description =
        QStringLiteral("Return draws with a colour, Alt+Return makes it the background colour");
    // The cells take 14 pixels per column and per row, plus one pixel for the closing frame line.
    // Three rows give a height of 3 * 14 + 1 = 43.
    cells.rect = QRect(cellFrameLeft(0), cellFrameTop(0), kColumns * 14 + 1, rows * 14 + 1);
    cells.columns = kColumns;
    // Without the palette picture, the cells part keeps its rect and column count but lists no
    // cells.
    if (!TessivarImages::colorPalette)
        return parts;
    const platform::Graphics& palettePicture = TessivarImages::colorPalette->graphics();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Each colour is read at the middle of the cell's inside, so the frame lines around
            // the cell are never sampled.
            const platform::Color colour =
                palettePicture.pixel(cellInsideLeft(c) + kCellInside / 2, cellInsideTop(r) + kCellInside / 2);
            // A colour without a name is called by its hex value, said once.
            const QString name = colournames::name(colour);
            const QString hex = colournames::hex(colour);
            // Cells are appended row by row. Cell (r, c) therefore has index r * kColumns + c, the
            // same index that pickCell sets and ColorsPaletteCanvas_Activate decodes.
            cells.cells.push_back({.name = name,
                                   .description = name == hex ? QString() : hex,
                                   .value = hex,
                                   .rect = QRect(cellFrameLeft(c), cellFrameTop(r), kCellFrame, kCellFrame)});
        }
    }
    return parts;
}

// A swatch's colour from the colour picker.
void chooseSwatchColour(PaintingWindow& w, bool background) {
    // The picker opens on the swatch's current colour and writes the chosen one back into colour.
    // A false return, a cancelled picker, leaves both colours as they were.
    platform::Color colour = background ? w.currentBackgroundColor : w.currentForegroundColor;
    if (!platform::seams().selectColor(colour, background ? QStringLiteral("Select a Background Color")
                                                          : QStringLiteral("Select a Foreground Color")))
        return;
    if (background)
        w.setCurrentBackgroundColorTo(colour);
    else
        w.setCurrentForegroundColorTo(colour);
}

// Picks the colour of the cell holding the palette point (x, y), which lies inside a cell.
void pickCell(PaintingWindow& w, int x, int y, bool background) {
    // The point is stored before the setter runs. The setter calls refreshColorPaletteCanvas,
    // which draws the red frame around the cell holding this point, so the frame already marks the
    // new cell.
    w.locationOfSelectedColorOnPaletteX = x;
    w.locationOfSelectedColorOnPaletteY = y;
    // The palette picture is used without a test, so callers must make sure it exists; the drag
    // handler checks it before calling.
    const platform::Color colour = TessivarImages::colorPalette->graphics().pixel(x, y);
    // The keyboard goes on from the cell picked last.
    if (w.ColorsPaletteCanvas)
        w.ColorsPaletteCanvas->setCurrentPart(
            {palette::CellsPart, palette::cellRow(y) * palette::kColumns + palette::cellColumn(x)});
    // background comes from the Option key for mouse picks and from the alternate activation for
    // keyboard picks.
    if (background)
        w.setCurrentBackgroundColorTo(colour);
    else
        w.setCurrentForegroundColorTo(colour);
}

} // namespace

void PaintingWindow::refreshColorPaletteCanvas() {
    if (!ColorsPaletteCanvas)
        return;
    platform::Graphics& g = ColorsPaletteCanvas->graphics();
    // The palette picture is drawn first, so the swatches and the red frame are painted over it on
    // every refresh.
    if (TessivarImages::colorPalette)
        g.drawPicture(*TessivarImages::colorPalette, 0, 0);
    g.foreColor = currentForegroundColor;
    g.fillRect(palette::kForegroundLeft, palette::kForegroundTop, palette::kForegroundSize,
               palette::kForegroundSize);
    // The background colour fills both rectangles of its swatch, the tall one and the wide one.
    g.foreColor = currentBackgroundColor;
    g.fillRect(palette::kBackgroundTallLeft, palette::kBackgroundTallTop, palette::kBackgroundTallWidth,
               palette::kBackgroundTallHeight);
    g.fillRect(palette::kBackgroundWideLeft, palette::kBackgroundWideTop, palette::kBackgroundWideWidth,
               palette::kBackgroundWideHeight);
    g.foreColor = platform::RGB(255, 0, 0);
    g.penWidth = 2;
    g.penHeight = 2;
    // The frame is placed from the stored point, converted to a column and a row. Any point inside
    // a cell therefore frames the whole cell.
    g.drawRect(palette::cellFrameLeft(palette::cellColumn(locationOfSelectedColorOnPaletteX)),
               palette::cellFrameTop(palette::cellRow(locationOfSelectedColorOnPaletteY)),
               palette::kCellFrame, palette::kCellFrame);
    // Parts are rebuilt on each refresh, so the spoken swatch colours and cell names follow colour
    // changes and custom colours.
    ColorsPaletteCanvas->setParts(paletteParts(*this));
}

// The graphics argument is ignored. Drawing goes into the canvas's own graphics through the
// refresh.
void PaintingWindow::ColorsPaletteCanvas_Paint(platform::Graphics&) {
    refreshColorPaletteCanvas();
}

// Returns true to let drags follow this press. It returns false when a picker was shown or an
// exception was caught.
bool PaintingWindow::ColorsPaletteCanvas_MouseDown(int x, int y) {
    // A press that opened a colour picker takes no drags: its release went to the picker.
    bool pickerShown = false;
    try {
        const palette::PressRegion region = palette::pressRegion(x, y, paletteHeight());
        switch (region) {
        case palette::PressRegion::ForegroundSwatch:
        case palette::PressRegion::BackgroundSwatch:
            pickerShown = true;
            chooseSwatchColour(*this, region == palette::PressRegion::BackgroundSwatch);
            break;
        case palette::PressRegion::BlackAndWhiteBox:
            resetColorsToBlackAndWhite();
            break;
        case palette::PressRegion::SwapBox:
            switchForegroundAndBackgroundColors();
            break;
        case palette::PressRegion::Cells: {
            // All three conditions must hold. For example, a first press at (20, 30) and a second
            // at (23, 33) ten ticks later is a double-click, while a second press at (24, 30) is
            // not.
            const bool doubleClick =
                platform::Ticks() - ticksAsOfLastPaletteCanvasMouseClick < kDoubleClickTicks &&
                std::abs(x - mouseXAsOfLastPaletteCanvasClick) < kDoubleClickDistance &&
                std::abs(y - mouseYAsOfLastPaletteCanvasClick) < kDoubleClickDistance;
            if (doubleClick) {
                // Holding Option at the second press sends the custom colour to the background
                // swatch instead of the foreground swatch.
                const bool background = platform::Keyboard::AsyncOptionKey();
                Color colour = background ? currentBackgroundColor : currentForegroundColor;
                pickerShown = true;
                if (platform::seams().selectColor(colour, QStringLiteral("Select a Color"))) {
                    // The colour is painted into the pressed cell before it becomes the swatch
                    // colour. The swatch refresh then shows both the new cell and the new swatch.
                    PreferencesModule::addCustomColorToPalette(colour, x, y);
                    if (background)
                        setCurrentBackgroundColorTo(colour);
                    else
                        setCurrentForegroundColorTo(colour);
                }
            } else {
                // Picks at once, as the first drag would: a click quicker than the drag repeat
                // (a tapped touchpad) gets no drag at all.
                ColorsPaletteCanvas_MouseDrag(x, y);
            }
            // Taken after a picker has closed, so a quick press after it counts as a double-click.
            ticksAsOfLastPaletteCanvasMouseClick = static_cast<double>(platform::Ticks());
            // Only presses in the cells update these values. A press on a swatch or a box in
            // between leaves the last cell press as the reference.
            mouseXAsOfLastPaletteCanvasClick = x;
            mouseYAsOfLastPaletteCanvasClick = y;
            break;
        }
        // A press outside every region changes nothing, but still returns true, so drags may
        // follow it and pick once they reach the cells.
        case palette::PressRegion::None:
            break;
        }
    } catch (const std::exception&) {
        // On an exception, false is returned, so the failed press takes no drags.
        platform::MsgBox(QStringLiteral("Exception at Painting Window.ColorsPaletteCanvas.mouseDown"));
        return false;
    }
    return !pickerShown;
}

void PaintingWindow::ColorsPaletteCanvas_MouseDrag(int x, int y) {
    // A drag picks only at a point that dragPickPoint gives inside a cell; anywhere else it does
    // nothing.
    const std::optional<QPoint> pick = palette::dragPickPoint(x, y, paletteHeight());
    if (!pick || !TessivarImages::colorPalette)
        return;
    // The Option key is read at each drag, so pressing or releasing it mid-drag switches which
    // swatch the following picks set.
    pickCell(*this, pick->x(), pick->y(), platform::Keyboard::AsyncOptionKey());
}

void PaintingWindow::ColorsPaletteCanvas_Activate(const platform::PartIndex& part, bool alternate) {
    switch (part.part) {
    case palette::ForegroundPart:
    case palette::BackgroundPart:
        chooseSwatchColour(*this, part.part == palette::BackgroundPart);
        break;
    case palette::SwapPart:
        switchForegroundAndBackgroundColors();
        break;
    case palette::BlackAndWhitePart:
        resetColorsToBlackAndWhite();
        break;
    case palette::CellsPart:
        // The index is checked against the rows the palette has now. It then splits into a column,
        // cell % kColumns, and a row, cell / kColumns. For example, cell 2 * kColumns + 3 picks
        // the cell inside whose top-left corner is at row 2, column 3.
        if (part.cell >= 0 && part.cell < palette::kColumns * palette::rowCount(paletteHeight()))
            pickCell(*this, palette::cellInsideLeft(part.cell % palette::kColumns),
                     palette::cellInsideTop(part.cell / palette::kColumns), alternate);
        break;
    default:
        break;
    }
}

namespace PreferencesModule {

void addCustomColorToPalette(platform::Color colour, int x, int y) {
    try {
        const platform::PicturePtr& palettePicture = TessivarImages::colorPalette;
        // Nothing is painted without a palette picture, or when the point lies outside the
        // custom-colour cells.
        if (!palettePicture || !palette::customColorPointInCells(x, y, palettePicture->height()))
            return;
        platform::Graphics& g = palettePicture->graphics();
        g.foreColor = colour;
        // Only the cell's inside is filled, so its frame lines stay as they were.
        g.fillRect(palette::cellInsideLeft(palette::cellColumn(x)),
                   palette::cellInsideTop(palette::cellRow(y)), palette::kCellInside, palette::kCellInside);
        // The palette picture is shared by all windows, so every open PaintingWindow redraws its
        // palette to show the new cell.
        for (int i = 0; i < platform::windowCount(); ++i) {
            if (auto* window = qobject_cast<PaintingWindow*>(platform::windowAt(i)))
                window->refreshColorPaletteCanvas();
        }
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Exception at PreferencesModule.addCustomColorToPalette"));
    }
}

} // namespace PreferencesModule
