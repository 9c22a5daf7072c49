// The paint bucket: fills the 4-connected area of the pressed colour, kept within the selection.
#include "document/paintingwindow.h"
#include "platform/busycursor.h"
#include "platform/menudispatch.h"
#include "platform/rgbsurface.h"
#include "tools/filler.h"

namespace {

// The area the fill may touch: the selection rectangle cut to the picture, or the whole picture.
QRect fillArea(const PaintingWindow& w) {
    if (!w.p)
        return {};
    const QRect picture(0, 0, w.p->width(), w.p->height());
    if (!w.selectionExists)
        return picture;
    return QRect(w.selectionLeft, w.selectionTop, w.selectionWidth, w.selectionHeight).intersected(picture);
}

} // namespace

void PaintingWindow::spillPaint() {
    if (selectionExists && !isCursorInsideSelectedArea())
        return;
    // A press beside the picture, or on the selection's outer edge line, has nothing to fill.
    const QPoint seed(lastClickPositionXAdjustedForScrolling, lastClickPositionYAdjustedForScrolling);
    if (!fillArea(*this).contains(seed))
        return;
    {
        platform::BusyCursor busy(*this);
        floodFillColor = p->rgbSurface().pixel(seed.x(), seed.y());
        if (floodFillColor != currentForegroundColor)
            floodFill();
    }
    markDocumentChanged();
    platform::EnableMenuItems();
}

void PaintingWindow::floodFill() {
    const QRect area = fillArea(*this);
    const QPoint seed(lastClickPositionXAdjustedForScrolling, lastClickPositionYAdjustedForScrolling);
    if (area.isEmpty() || !area.contains(seed))
        return;
    // The fill works in place on the picture's own rows, seen as an image of just the area, so that
    // it stops at the area's edges as if the picture ended there and copies nothing.
    HistoryChanges::Area filled(*historyChanges, area);
    QImage& image = p->image();
    if (image.format() != QImage::Format_RGB32)
        return;
    const qsizetype stride = image.bytesPerLine();
    uchar* first = image.bits() + area.y() * stride + area.x() * 4;
    QImage view(first, area.width(), area.height(), stride, QImage::Format_RGB32);
    Filler filler;
    const QRect changed = filler.Fill(seed.x() - area.x(), seed.y() - area.y(),
                                      currentForegroundColor.toRgb(), floodFillColor.toRgb(), view);
    // The history state then compares and copies only the tiles under the filled pixels.
    filled.narrowTo(changed.translated(area.topLeft()));
}
