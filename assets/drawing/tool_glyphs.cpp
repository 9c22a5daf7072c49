/*
 * Paints each tool's symbol into a button picture around a given centre pixel. paintToolGlyph
 * picks the painter for the tool. The marquee and rectangle set whole pixels with fillPixels, and
 * the move and hand symbols copy character maps. The rest draw antialiased shapes through a
 * GlyphPainter, whose origin sits on the centre pixel, so shape coordinates are offsets from it.
 */
#include "drawing/tool_glyphs.h"

#include "drawing/pixel_art.h"
#include "drawing/shapes.h"

#include <QPainter>
#include <QPainterPath>

namespace assets {

namespace {

const QColor kInk(36, 36, 36);

// A painter whose origin is the centre of the pixel `centre`, so whole coordinates are pixel centres.
struct GlyphPainter {
    // Pixel (x, y) spans x to x + 1, so adding 0.5 puts the origin at its centre. A one-pixel pen
    // along a whole coordinate then covers one pixel column instead of half of two. Painting ends
    // when the GlyphPainter goes out of scope at the end of each glyph function.
    explicit GlyphPainter(QImage& image, QPoint centre) : painter(&image) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(centre.x() + 0.5, centre.y() + 0.5);
    }
    QPainter painter;
};

QPen inkPen(qreal width = 1.0) {
    return QPen(kInk, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Marching-ants frame: two ink pixels, two white, around the rectangle.
void paintMarquee(QImage& image, QPoint c) {
    const QRect r(c.x() - 9, c.y() - 6, 19, 13);
    int step = 0;
    auto put = [&](int x, int y) {
        fillPixels(image, QRect(x, y, 1, 1), (step / 2) % 2 == 0 ? kInk : QColor(Qt::white));
        ++step;
    };
    // step counts pixels around the whole frame, so steps 0 and 1 are ink and 2 and 3 white. Each
    // side stops one short of the next corner, so each corner is painted once: 18 + 12 + 18 + 12 =
    // 60 pixels, exactly 15 runs of four, so the last white pair meets the first ink pair without
    // a seam.
    for (int x = r.left(); x < r.right(); ++x)
        put(x, r.top());
    for (int y = r.top(); y < r.bottom(); ++y)
        put(r.right(), y);
    for (int x = r.right(); x > r.left(); --x)
        put(x, r.bottom());
    for (int y = r.bottom(); y > r.top(); --y)
        put(r.left(), y);
}

void paintMoveFloat(QImage& image, QPoint c) {
    paintCharMap(image, c - QPoint(8, 8), kMovePointer, {{'K', kInk}, {'w', Qt::white}});
}

void paintPencil(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    QPainter& p = g.painter;
    // With y pointing down, a turn of -45 degrees carries +x to the upper right, so the eraser
    // points up and right and the tip at x = -11 points down and left.
    p.rotate(-45);
    const QColor wood(242, 208, 160);
    // Body in three stripes, lit from above.
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(-5, -3, 10, 2), QColor(255, 222, 90));
    p.fillRect(QRectF(-5, -1, 10, 2), QColor(247, 192, 32));
    p.fillRect(QRectF(-5, 1, 10, 2), QColor(214, 150, 18));
    p.fillRect(QRectF(5, -3, 2.5, 6), QColor(176, 178, 188));
    QPainterPath eraser;
    eraser.addRoundedRect(QRectF(6.5, -3, 4.5, 6), 1.5, 1.5);
    p.fillPath(eraser, QColor(238, 128, 140));
    p.fillRect(QRectF(5, -3, 2.5, 6), QColor(176, 178, 188));
    QPainterPath cone;
    cone.moveTo(-5, -3);
    cone.lineTo(-11, 0);
    cone.lineTo(-5, 3);
    cone.closeSubpath();
    p.fillPath(cone, wood);
    QPainterPath lead;
    lead.moveTo(-8.6, -1.2);
    lead.lineTo(-11, 0);
    lead.lineTo(-8.6, 1.2);
    lead.closeSubpath();
    p.fillPath(lead, kInk);
    // One closed path traces the tip, the top edge, the rounded eraser end and the bottom edge, so
    // a single stroke outlines the whole pencil.
    QPainterPath outline;
    outline.moveTo(-11, 0);
    outline.lineTo(-5, -3);
    outline.lineTo(9.5, -3);
    outline.quadTo(11, -3, 11, -1.5);
    outline.lineTo(11, 1.5);
    outline.quadTo(11, 3, 9.5, 3);
    outline.lineTo(-5, 3);
    outline.closeSubpath();
    p.strokePath(outline, inkPen(1.0));
    p.setPen(inkPen(0.8));
    p.drawLine(QPointF(-5, -3), QPointF(-5, 3));
    p.drawLine(QPointF(5, -3), QPointF(5, 3));
}

void paintPaintBucket(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    QPainter& p = g.painter;
    const QColor paint(36, 112, 226);
    // The bucket, tipped to the left, its opening full of paint.
    p.save();
    p.translate(2.5, -1);
    p.rotate(-35);
    p.setPen(inkPen(1.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen(1.3));
    // Angles are in sixteenths of a degree, so 0 to 180 * 16 draws the upper half of the ellipse
    // centred at (0, -4): the handle arching above the opening at y = -3.5.
    p.drawArc(QRectF(-6, -9.5, 12, 11), 0, 180 * 16);
    p.setPen(inkPen(1.0));
    QPainterPath body;
    body.moveTo(-5, -3.5);
    body.lineTo(5, -3.5);
    body.lineTo(4, 5.5);
    body.quadTo(0, 6.8, -4, 5.5);
    body.closeSubpath();
    QLinearGradient shade(-5, 0, 5, 0);
    shade.setColorAt(0, QColor(250, 250, 252));
    shade.setColorAt(1, QColor(166, 170, 182));
    p.fillPath(body, shade);
    p.strokePath(body, inkPen(1.0));
    p.setBrush(paint);
    p.drawEllipse(QPointF(0, -3.5), 5, 1.7);
    p.restore();
    // Paint running off the lip, and a falling drop.
    QPainterPath stream;
    stream.moveTo(-3, -2.4);
    stream.cubicTo(-6.5, -1.5, -7.2, 1, -7.2, 4.5);
    stream.lineTo(-5.2, 4.5);
    stream.cubicTo(-5.2, 2, -4.6, 0.5, -3, 0);
    stream.closeSubpath();
    p.fillPath(stream, paint);
    p.setPen(Qt::NoPen);
    p.setBrush(paint);
    p.drawEllipse(QPointF(-6.2, 7.4), 1.3, 1.6);
}

void paintLine(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    g.painter.setPen(inkPen(1.6));
    g.painter.drawLine(QPointF(-6.5, 6.5), QPointF(6.5, -6.5));
}

void paintRectangle(QImage& image, QPoint c) {
    // The white 11 x 7 block inside the 15 x 11 ink block leaves an ink frame two pixels wide on
    // every side. Both blocks are centred on c.
    fillPixels(image, QRect(c.x() - 7, c.y() - 5, 15, 11), kInk);
    fillPixels(image, QRect(c.x() - 5, c.y() - 3, 11, 7), Qt::white);
}

void paintOval(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    g.painter.setPen(QPen(kInk, 1.8));
    g.painter.setBrush(Qt::white);
    g.painter.drawEllipse(QPointF(0, 0), 7.2, 5.4);
}

void paintEyedropper(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    QPainter& p = g.painter;
    p.rotate(-45);
    // Glass tube with a little colour drawn up into it.
    QPainterPath tube;
    tube.moveTo(-11, 0);
    tube.lineTo(-8, -1.6);
    tube.lineTo(1, -1.6);
    tube.lineTo(1, 1.6);
    tube.lineTo(-8, 1.6);
    tube.closeSubpath();
    p.fillPath(tube, QColor(232, 242, 252));
    // The liquid has the tube's tip outline but stops at x = -4. It is filled after the tube so it
    // covers that part, and the tube's outline is stroked after both so the outline stays on top.
    QPainterPath liquid;
    liquid.moveTo(-11, 0);
    liquid.lineTo(-8, -1.6);
    liquid.lineTo(-4, -1.6);
    liquid.lineTo(-4, 1.6);
    liquid.lineTo(-8, 1.6);
    liquid.closeSubpath();
    p.fillPath(liquid, QColor(214, 48, 48));
    p.strokePath(tube, inkPen(1.0));
    // Collar and rubber bulb.
    p.setPen(inkPen(1.0));
    p.setBrush(QColor(90, 92, 100));
    p.drawRect(QRectF(1, -3.2, 2.5, 6.4));
    QPainterPath bulb;
    // A corner radius of 2.6, half the bulb's height of 5.2, rounds its ends into semicircles.
    bulb.addRoundedRect(QRectF(3.5, -2.6, 7.5, 5.2), 2.6, 2.6);
    p.fillPath(bulb, QColor(64, 66, 74));
    p.strokePath(bulb, inkPen(1.0));
}

void paintHand(QImage& image, QPoint c) {
    paintCharMap(image, c - QPoint(8, 8), kOpenHand, {{'K', kInk}, {'w', Qt::white}});
}

void paintZoom(QImage& image, QPoint c) {
    GlyphPainter g(image, c);
    QPainter& p = g.painter;
    // The handle is drawn first so the lens covers its inner end. Its round cap reaches back to
    // about (1.6, 1.6), inside the lens, whose edge along the diagonal is at about (2.5, 2.5).
    p.setPen(QPen(kInk, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 3), QPointF(7, 7));
    p.setPen(QPen(kInk, 1.8));
    QRadialGradient glass(QPointF(-3.5, -3.5), 7);
    glass.setColorAt(0, Qt::white);
    glass.setColorAt(1, QColor(196, 222, 246));
    p.setBrush(glass);
    p.drawEllipse(QPointF(-1.5, -1.5), 5.6, 5.6);
}

} // namespace

void paintToolGlyph(QImage& button, Tool tool, QPoint centre) {
    switch (tool) {
    case Tool::Marquee:
        return paintMarquee(button, centre);
    case Tool::MoveFloat:
        return paintMoveFloat(button, centre);
    case Tool::Pencil:
        return paintPencil(button, centre);
    case Tool::PaintBucket:
        return paintPaintBucket(button, centre);
    case Tool::Line:
        return paintLine(button, centre);
    case Tool::Rectangle:
        return paintRectangle(button, centre);
    case Tool::Oval:
        return paintOval(button, centre);
    case Tool::Eyedropper:
        return paintEyedropper(button, centre);
    case Tool::Hand:
        return paintHand(button, centre);
    case Tool::Zoom:
        return paintZoom(button, centre);
    }
}

} // namespace assets
