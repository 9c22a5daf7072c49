#pragma once

#include "platform/color.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <functional>

namespace platform {

class Picture;

// The drawing context of a picture (or of a canvas's backing picture). Its state persists
// between calls. With useOldRenderer (aliased drawing) our own rasteriser draws: the pen is a
// penWidth x penHeight rectangle hanging right and down from each point; lines include both ends
// (a zero-length line is a dot); drawRect is a frame inside its rectangle; ovals are inscribed.
// Without it lines, ovals and text are anti-aliased (axis-aligned rectangles look the same either
// way). Sizes <= 0 draw nothing; everything is clipped to the target. On a mask, the colour's grey
// level is what is drawn; on a depth-1 picture, black below grey level 128, white from it on.
class Graphics {
public:
    explicit Graphics(Picture& target);

    int width() const;
    int height() const;

    Color foreColor = RGB(0, 0, 0);
    int penWidth = 1;
    int penHeight = 1;
    bool useOldRenderer = false;
    int textSize = 12;
    QString textFont;

    void drawLine(int x1, int y1, int x2, int y2);
    void drawRect(int x, int y, int width, int height);
    void fillRect(int x, int y, int width, int height);
    void drawOval(int x, int y, int width, int height);
    void fillOval(int x, int y, int width, int height);
    void clearRect(int x, int y, int width, int height); // fills with white

    // Natural size at (x, y), honouring the source's mask.
    void drawPicture(const Picture& source, int x, int y);
    // The source rectangle scaled (nearest neighbour) into the destination rectangle, honouring
    // the source's mask; clipped to the target and to the source.
    void drawPicture(const Picture& source, int x, int y, int destWidth, int destHeight, int sourceX,
                     int sourceY, int sourceWidth, int sourceHeight);

    // Text in textFont (empty: the application font) at textSize pixels, in foreColor.
    void drawString(const QString& text, int x, int baselineY);
    int stringWidth(const QString& text) const;
    QFont font() const; // the font drawString uses

    Color pixel(int x, int y) const; // white outside the target
    void setPixel(int x, int y, Color color);

    // Called with the changed rectangle (target coordinates, clipped) after every drawing call;
    // a canvas uses it to repaint only what changed.
    std::function<void(const QRect&)> onChanged;

private:
    void changed(const QRect& rect);
    template <typename Draw> void aliased(Color color, Draw&& draw);
    template <typename Paint> void smooth(const QRectF& bounds, Paint&& paint);

    Picture& target_;
};

} // namespace platform
