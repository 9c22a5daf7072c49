// The window's foreground and background colours. Every change goes through the two setters, so
// the document picture's pen and the palette's swatches always show the current colours.
#include "document/paintingwindow.h"

#include "platform/canvas.h"
#include "platform/graphics.h"

void PaintingWindow::setCurrentForegroundColorTo(Color color) {
    currentForegroundColor = color;
    if (p)
        p->graphics().foreColor = color;
    if (Canvas1)
        Canvas1->graphics().foreColor = color;
    refreshColorPaletteCanvas();
}

void PaintingWindow::setCurrentBackgroundColorTo(Color color) {
    currentBackgroundColor = color;
    refreshColorPaletteCanvas();
}

void PaintingWindow::switchForegroundAndBackgroundColors() {
    const Color foreground = currentForegroundColor;
    setCurrentForegroundColorTo(currentBackgroundColor);
    setCurrentBackgroundColorTo(foreground);
}

void PaintingWindow::resetColorsToBlackAndWhite() {
    setCurrentForegroundColorTo(platform::RGB(0, 0, 0));
    setCurrentBackgroundColorTo(platform::RGB(255, 255, 255));
}
