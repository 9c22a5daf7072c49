#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace platform {
class Graphics;
}

// Where the line, rectangle and oval tools draw, shared by the rubber-band preview and the commit
// so that both cover the same pixels. Points are in the target's coordinates.
namespace tools {

// The pen's offset: strokes are drawn h = floor(t / 2) up and left of the picture point, which
// centres a pen hanging right and down from the drawn point (exactly so for odd t).
inline int penOffset(int thickness) {
    return thickness / 2;
}

// A rectangle given by a corner and a signed size, made positive: a negative width spans the
// columns x + width .. x - 1. A zero size stays empty.
QRect normalisedRect(int x, int y, int width, int height);

// The rectangle a shape tool draws for a drag from press to end (both pixels included when end
// lies right of and below press): outlines moved up and left by the pen offset, filled shapes not;
// normalised. Empty for tools that are no shape tool.
QRect shapeRect(const QString& tool, QPoint press, QPoint end, int thickness);

// Draws the shape of tool into g with g's pen and colour: an outline (DrawRect, DrawOval) or a
// filled shape (FillRect, FillOval). Does nothing for other tools or an empty rectangle.
void drawShape(platform::Graphics& g, const QString& tool, QPoint press, QPoint end, int thickness);

// Draws the line tool's stroke from press to end, both moved by the pen offset.
void drawLineStroke(platform::Graphics& g, QPoint press, QPoint end, int thickness);

// Every pixel that drawShape or drawLineStroke may touch with a pen of that thickness, anti-aliased
// edges included.
QRect strokeBounds(const QString& tool, QPoint press, QPoint end, int thickness);

} // namespace tools
