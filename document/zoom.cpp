// Zoom: the one operation that changes the zoom, the steps along the ladder, the zoom pop-up in
// the lower-left corner and the Edit menu's Zoom In and Zoom Out.
#include "document/documentlayout.h"
#include "document/paintingwindow.h"
#include "document/subsystemhooks.h"
#include "document/viewgeometry.h"
#include "document/zoomladder.h"
#include "session/handlerguard.h"
#include "session/tessivarmodule.h"

#include "platform/canvas.h"
#include "platform/contextualmenu.h"
#include "platform/menudispatch.h"
#include "platform/scrollbar.h"
#include "platform/statictext.h"
#include "platform/text.h"

using platform::toInt;

void PaintingWindow::setCurrentZoomTo(double zoom) {
    currentZoom = zoom;
    const double z = zoom;
    ZoomText->setText(zoomladder::text(z));
    updateScrollBars();
    // Centre the last pressed picture point as far as the scroll range allows.
    ScrollBarX->setValue(toInt((lastClickPositionXAdjustedForScrolling - 0.5 * Canvas1->width() / z) * z));
    ScrollBarY->setValue(toInt((lastClickPositionYAdjustedForScrolling - 0.5 * Canvas1->height() / z) * z));
    // A scroll value that stayed as it was raised no change: its offset still needs the new zoom.
    if (distanceScrolledX != documentview::scrollOffset(ScrollBarX->value(), z))
        ScrollBarX_ValueChanged();
    if (distanceScrolledY != documentview::scrollOffset(ScrollBarY->value(), z))
        ScrollBarY_ValueChanged();
    if (z > 1) {
        if (Canvas1->height() % toInt(z) != 0)
            setHeight(height() + 1);
        if (Canvas1->width() % toInt(z) != 0)
            setWidth(width() + 1);
    }
    platform::EnableMenuItems();
    updateCanvas();
    subsystemHooks().updateMarqueeOnCanvas(*this);
}

void PaintingWindow::attemptToZoomIn() {
    if (const double next = zoomladder::zoomedIn(currentZoom); next > 0)
        setCurrentZoomTo(next);
}

void PaintingWindow::attemptToZoomOut() {
    if (const double next = zoomladder::zoomedOut(currentZoom); next > 0)
        setCurrentZoomTo(next);
}

void PaintingWindow::ZoomContextualMenu_Open() {
    for (const QString& row : zoomladder::rows())
        ZoomContextualMenu->addRow(row);
}

void PaintingWindow::ZoomContextualMenu_Action(const QString& row) {
    // Only the ladder's own rows are offered; anything else would leave the zoom off the ladder.
    const double zoom = platform::Val(row) / 100;
    if (zoomladder::zoomedIn(zoom) > 0)
        setCurrentZoomTo(zoom);
}

bool PaintingWindow::eventMouseDown(int x, int y) {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.MouseDown"), [&] {
        if (x < documentlayout::kCanvasLeft && y > height() - 16)
            ZoomContextualMenu->popUp();
    });
    return false;
}

bool PaintingWindow::_EditZoomIn_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.editZoomIn"), [&] {
        recalculateWindowMaxWidthAndHeight();
        attemptToZoomIn();
        showEntireCanvasIfPossible();
    });
    return false;
}

bool PaintingWindow::_EditZoomOut_Action() {
    TessivarModule::guardHandler(QStringLiteral("Exception at PaintingWindow.editZoomOut"), [&] {
        recalculateWindowMaxWidthAndHeight();
        attemptToZoomOut();
        showEntireCanvasIfPossible();
    });
    return false;
}
