// The colour palette canvas: the two swatches over a grid of colour cells, picking a cell's colour,
// the colour picker for either swatch, and custom colours painted into cells by double-click.
#include "document/paintingwindow.h"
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
constexpr int kDoubleClickDistance = 4;

int paletteHeight() {
    return TessivarImages::colorPalette ? TessivarImages::colorPalette->height() : 0;
}

} // namespace

void PaintingWindow::refreshColorPaletteCanvas() {
    if (!ColorsPaletteCanvas)
        return;
    platform::Graphics& g = ColorsPaletteCanvas->graphics();
    if (TessivarImages::colorPalette)
        g.drawPicture(*TessivarImages::colorPalette, 0, 0);
    g.foreColor = currentForegroundColor;
    g.fillRect(palette::kForegroundLeft, palette::kForegroundTop, palette::kForegroundSize,
               palette::kForegroundSize);
    g.foreColor = currentBackgroundColor;
    g.fillRect(palette::kBackgroundTallLeft, palette::kBackgroundTallTop, palette::kBackgroundTallWidth,
               palette::kBackgroundTallHeight);
    g.fillRect(palette::kBackgroundWideLeft, palette::kBackgroundWideTop, palette::kBackgroundWideWidth,
               palette::kBackgroundWideHeight);
    g.foreColor = platform::RGB(255, 0, 0);
    g.penWidth = 2;
    g.penHeight = 2;
    g.drawRect(palette::cellFrameLeft(palette::cellColumn(locationOfSelectedColorOnPaletteX)),
               palette::cellFrameTop(palette::cellRow(locationOfSelectedColorOnPaletteY)),
               palette::kCellFrame, palette::kCellFrame);
}

void PaintingWindow::ColorsPaletteCanvas_Paint(platform::Graphics&) {
    refreshColorPaletteCanvas();
}

bool PaintingWindow::ColorsPaletteCanvas_MouseDown(int x, int y) {
    // A press that opened a colour picker takes no drags: its release went to the picker.
    bool pickerShown = false;
    try {
        switch (palette::pressRegion(x, y, paletteHeight())) {
        case palette::PressRegion::ForegroundSwatch: {
            Color colour = currentForegroundColor;
            pickerShown = true;
            if (platform::seams().selectColor(colour, QStringLiteral("Select a Foreground Color")))
                setCurrentForegroundColorTo(colour);
            break;
        }
        case palette::PressRegion::BackgroundSwatch: {
            Color colour = currentBackgroundColor;
            pickerShown = true;
            if (platform::seams().selectColor(colour, QStringLiteral("Select a Background Color")))
                setCurrentBackgroundColorTo(colour);
            break;
        }
        case palette::PressRegion::BlackAndWhiteBox:
            resetColorsToBlackAndWhite();
            break;
        case palette::PressRegion::SwapBox:
            switchForegroundAndBackgroundColors();
            break;
        case palette::PressRegion::Cells: {
            const bool doubleClick =
                platform::Ticks() - ticksAsOfLastPaletteCanvasMouseClick < kDoubleClickTicks &&
                std::abs(x - mouseXAsOfLastPaletteCanvasClick) < kDoubleClickDistance &&
                std::abs(y - mouseYAsOfLastPaletteCanvasClick) < kDoubleClickDistance;
            if (doubleClick) {
                const bool background = platform::Keyboard::AsyncOptionKey();
                Color colour = background ? currentBackgroundColor : currentForegroundColor;
                pickerShown = true;
                if (platform::seams().selectColor(colour, QStringLiteral("Select a Color"))) {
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
            mouseXAsOfLastPaletteCanvasClick = x;
            mouseYAsOfLastPaletteCanvasClick = y;
            break;
        }
        case palette::PressRegion::None:
            break;
        }
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Exception at Painting Window.ColorsPaletteCanvas.mouseDown"));
        return false;
    }
    return !pickerShown;
}

void PaintingWindow::ColorsPaletteCanvas_MouseDrag(int x, int y) {
    const std::optional<QPoint> pick = palette::dragPickPoint(x, y, paletteHeight());
    if (!pick || !TessivarImages::colorPalette)
        return;
    locationOfSelectedColorOnPaletteX = pick->x();
    locationOfSelectedColorOnPaletteY = pick->y();
    const Color colour = TessivarImages::colorPalette->graphics().pixel(pick->x(), pick->y());
    if (platform::Keyboard::AsyncOptionKey())
        setCurrentBackgroundColorTo(colour);
    else
        setCurrentForegroundColorTo(colour);
}

namespace PreferencesModule {

void addCustomColorToPalette(platform::Color colour, int x, int y) {
    try {
        const platform::PicturePtr& palettePicture = TessivarImages::colorPalette;
        if (!palettePicture || !palette::customColorPointInCells(x, y, palettePicture->height()))
            return;
        platform::Graphics& g = palettePicture->graphics();
        g.foreColor = colour;
        g.fillRect(palette::cellInsideLeft(palette::cellColumn(x)),
                   palette::cellInsideTop(palette::cellRow(y)), palette::kCellInside, palette::kCellInside);
        for (int i = 0; i < platform::windowCount(); ++i) {
            if (auto* window = qobject_cast<PaintingWindow*>(platform::windowAt(i)))
                window->refreshColorPaletteCanvas();
        }
    } catch (const std::exception&) {
        platform::MsgBox(QStringLiteral("Exception at PreferencesModule.addCustomColorToPalette"));
    }
}

} // namespace PreferencesModule
