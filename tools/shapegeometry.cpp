/*
 * Turns a drag from press to end into the rectangle a shape tool draws, draws it with the tool's
 * outline or fill call, and bounds the pixels a stroke may touch. shapeRect builds a signed size
 * from the two points and lets normalisedRect make it positive. drawShape draws that rectangle,
 * and strokeBounds pads it, or the line's box, by the pen plus two pixels. All of them take the
 * pen offset from penOffset, so the preview and the commit agree.
 */
#include "tools/shapegeometry.h"

#include "platform/graphics.h"
#include "tools/toolnames.h"

#include <algorithm>

namespace tools {

// For example, x 10 with width -3 gives x 7 with width 3, covering columns 7 to 9.
QRect normalisedRect(int x, int y, int width, int height) {
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return QRect(x, y, width, height);
}

QRect shapeRect(const QString& tool, QPoint press, QPoint end, int thickness) {
    if (!isShapeTool(tool))
        return {};
    // Both ends are counted: press (2, 3) and end (5, 3) give width 4 and height 1.
    const int width = end.x() + 1 - press.x();
    const int height = end.y() + 1 - press.y();
    // Only the outline tools are moved up and left; with thickness 3 they move by 1.
    const bool outline = isTool(tool, kRectangleTool) || isTool(tool, kOvalTool);
    const int h = outline ? penOffset(thickness) : 0;
    return normalisedRect(press.x() - h, press.y() - h, width, height);
}

void drawShape(platform::Graphics& g, const QString& tool, QPoint press, QPoint end, int thickness) {
    const QRect r = shapeRect(tool, press, end, thickness);
    // A zero size, as when end lies one pixel left of press, draws nothing.
    if (r.isEmpty())
        return;
    if (isTool(tool, kRectangleTool))
        g.drawRect(r.x(), r.y(), r.width(), r.height());
    else if (isTool(tool, kRectangleFilledTool))
        g.fillRect(r.x(), r.y(), r.width(), r.height());
    else if (isTool(tool, kOvalTool))
        g.drawOval(r.x(), r.y(), r.width(), r.height());
    else if (isTool(tool, kOvalFilledTool))
        g.fillOval(r.x(), r.y(), r.width(), r.height());
}

void drawLineStroke(platform::Graphics& g, QPoint press, QPoint end, int thickness) {
    const int h = penOffset(thickness);
    g.drawLine(press.x() - h, press.y() - h, end.x() - h, end.y() - h);
}

QRect strokeBounds(const QString& tool, QPoint press, QPoint end, int thickness) {
    // A thickness below 1 counts as 1 for the pen's extent.
    const int t = std::max(thickness, 1);
    QRect core;
    if (isTool(tool, kLineTool)) {
        const int h = penOffset(thickness);
        // The box spans both ends, less the offset, plus the pen. Press (10, 4) and end (2, 8) at
        // thickness 3 give (1, 3) to (11, 9), and after the margin of 5, (-4, -2) to (16, 14).
        core =
            QRect(QPoint(std::min(press.x(), end.x()) - h, std::min(press.y(), end.y()) - h),
                  QPoint(std::max(press.x(), end.x()) - h + t - 1, std::max(press.y(), end.y()) - h + t - 1));
    } else {
        core = shapeRect(tool, press, end, thickness);
    }
    if (core.isEmpty())
        return {};
    // Anti-aliased pens are centred on the path, half a pen either side, plus a pixel of blending.
    const int margin = t + 2;
    return core.adjusted(-margin, -margin, margin, margin);
}

} // namespace tools
