// Scrolling and window sizing: the scroll offsets, the scroll bars' ranges, the window's size
// limits from its screen, fitting the window to the picture, and the Window menu's Zoom and
// Minimize.
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"
#include "document/viewgeometry.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"

#include "platform/canvas.h"
#include "platform/line.h"
#include "platform/menudispatch.h"
#include "platform/screen.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "platform/timer.h"

#include <QMenuBar>

#include <algorithm>

using platform::toInt;

namespace {

// The screen's available area right of and below the window's top-left corner.
QSize spaceFromWindow(const PaintingWindow& w, const QRect& available) {
    return {available.x() + available.width() - w.left(), available.y() + available.height() - w.top()};
}

// The largest size that keeps the window on the screen from where it stands; the minimum always
// wins over the screen.
QSize screenBoundMaximum(const PaintingWindow& w) {
    const QSize space = spaceFromWindow(w, platform::ScreenAvailableGeometry(&w));
    return {std::max(space.width(), w.minWidth()), std::max(space.height(), w.minHeight())};
}

} // namespace

void PaintingWindow::ScrollBarX_ValueChanged() {
    distanceScrolledX = documentview::scrollOffset(ScrollBarX->value(), currentZoom);
    updateCanvas();
    subsystemHooks().updateMarqueeOnCanvas(*this);
}

void PaintingWindow::ScrollBarY_ValueChanged() {
    distanceScrolledY = documentview::scrollOffset(ScrollBarY->value(), currentZoom);
    updateCanvas();
    subsystemHooks().updateMarqueeOnCanvas(*this);
}

void PaintingWindow::updateScrollBars() {
    if (!p || currentZoom <= 0)
        return;
    const auto fitRanges = [this] {
        const auto x = documentview::scrollRange(Canvas1->width(), p->width(), currentZoom);
        const auto y = documentview::scrollRange(Canvas1->height(), p->height(), currentZoom);
        ScrollBarX->setPageStep(x.pageStep);
        ScrollBarY->setPageStep(y.pageStep);
        ScrollBarX->setMaximum(x.maximum);
        ScrollBarY->setMaximum(y.maximum);
        // A lower maximum pulls the value back, and a changed value redraws through its handler.
        ScrollBarX->setValue(std::clamp(ScrollBarX->value(), 0, x.maximum));
        ScrollBarY->setValue(std::clamp(ScrollBarY->value(), 0, y.maximum));
    };
    fitRanges();
    recalculateWindowMaxWidthAndHeight();
    const QSize before(width(), height());
    const int fittedWidth = std::max(minWidth(), std::min(width(), maxWidth()));
    if (fittedWidth != width())
        setWidth(fittedWidth);
    const int fittedHeight = std::max(minHeight(), std::min(height(), maxHeight()));
    if (fittedHeight != height())
        setHeight(fittedHeight);
    // A size set while the window's Resized runs raises no second Resized: the canvas changed
    // under the ranges just set, so they are fitted again.
    if (QSize(width(), height()) != before)
        fitRanges();
}

void PaintingWindow::recalculateWindowMaxWidthAndHeight() {
    setMinWidth(406 + WindowWidthMinusCanvasWidth);
    setMinHeight(249 + windowHeightMinusCanvasHeight);
    const QSize maximum = screenBoundMaximum(*this);
    setMaxWidth(maximum.width());
    setMaxHeight(maximum.height());
    // With the pointer over the upper half the temporary-tool timer holds the limits to the
    // picture: a resting one must look again.
    if (TempToolSenserTimer)
        TempToolSenserTimer->wake();
}

void PaintingWindow::showEntireCanvasIfPossible() {
    if (!p)
        return;
    const QSize space = spaceFromWindow(*this, platform::ScreenAvailableGeometry(this));
    const double z = currentZoom;
    setWidth(toInt(std::max<double>(
        minWidth(), std::min<double>(space.width(), p->width() * z + WindowWidthMinusCanvasWidth))));
    setHeight(toInt(std::max<double>(
        minHeight(), std::min<double>(space.height(), p->height() * z + windowHeightMinusCanvasHeight))));
}

void PaintingWindow::eventResized() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.resized"), [&] {
        if (currentZoom <= 0)
            return; // not open yet
        const double z = currentZoom;
        const int snappedWidth = documentview::snappedViewLength(Canvas1->width(), z);
        const int snappedHeight = documentview::snappedViewLength(Canvas1->height(), z);
        setWidth(std::max(snappedWidth + WindowWidthMinusCanvasWidth, minWidth()));
        setHeight(std::max(snappedHeight + windowHeightMinusCanvasHeight, minHeight()));
        LowerLeftLine->setY1(height() - 15);
        LowerLeftLine->setY2(height() - 15);
        updateScrollBars();
        updateInfoText();
    });
}

void PaintingWindow::eventMoved() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.Moved"),
                                 [&] { recalculateWindowMaxWidthAndHeight(); });
}

void PaintingWindow::eventRestore() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.restore"),
                                 [&] { platform::EnableMenuItems(); });
}

bool PaintingWindow::_WindowZoom_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.WindowZoom"), [&] {
        // The limits as they stand when the command is chosen: held to the zoomed picture while the
        // pointer is over the window's upper half, else the screen's. The move and the first resize
        // below renew them, so they are read once here; the screen's are taken at the new place.
        // Either way the result does not depend on the size the window had before.
        QSize limits(maxWidth(), maxHeight());
        const bool screenBound = limits == screenBoundMaximum(*this);
        setCollapsed(false);
        const QRect available = platform::ScreenAvailableGeometry(this);
        // The window's own menu bar sits between its title bar and its content.
        const int barHeight = menuBar() ? menuBar()->sizeHint().height() : 0;
        setPosition(available.x() + 10, available.y() + platform::MenuBarHeight() + 28 + barHeight);
        if (screenBound)
            limits = screenBoundMaximum(*this);
        setWidth(std::min(available.width() - 15, limits.width()));
        // Kept on the screen: the content reaches down to the available area's bottom at most.
        setHeight(std::min(available.y() + available.height() - top(), limits.height()));
    });
    return false;
}

bool PaintingWindow::_WindowMinimize_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.WindowMaximize"), [&] {
        setCollapsed(true);
        platform::EnableMenuItems();
    });
    return false;
}
