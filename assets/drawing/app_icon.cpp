/*
 * Draws the application icon, a wooden palette with six paint blobs and a brush laid across it,
 * antialiased on a transparent 64 x 64 ARGB picture. desktopIcon paints the palette first and the
 * brush second, so the brush lies on top. appIconImages splits that same drawing into an opaque
 * colour picture and a grey mask for the two .pct files.
 */
#include "drawing/editor_images.h"
#include "drawing/pixel_art.h"

#include <QPainter>
#include <QPainterPath>

namespace assets {

namespace {

constexpr int kSize = 64;

void paintPalette(QPainter& p) {
    QPainterPath board;
    // The board is an ellipse with a thumb hole and a left-edge notch cut out by path subtraction;
    // the notch ellipse starts at x -2, so it bites into the rim.
    board.addEllipse(QRectF(3, 12, 56, 42));
    QPainterPath thumbHole;
    thumbHole.addEllipse(QRectF(13, 36, 9, 8));
    QPainterPath notch;
    notch.addEllipse(QRectF(-2, 24, 13, 12));
    board = board.subtracted(thumbHole).subtracted(notch);
    QLinearGradient wood(0, 12, 0, 54);
    wood.setColorAt(0, QColor(240, 204, 148));
    wood.setColorAt(1, QColor(198, 146, 84));
    p.setPen(QPen(QColor(104, 64, 26), 1.6));
    p.setBrush(wood);
    p.drawPath(board);

    struct Blob {
        QPointF centre;
        qreal radius;
        QColor colour;
    };
    const Blob blobs[] = {
        {{17, 22}, 4.6, QColor(226, 40, 40)},  {{29, 18}, 4.6, QColor(250, 196, 20)},
        {{42, 20}, 4.6, QColor(40, 170, 70)},  {{51, 30}, 4.4, QColor(36, 100, 220)},
        {{48, 43}, 4.4, QColor(150, 60, 190)}, {{34, 46}, 4.2, QColor(250, 250, 250)},
    };
    for (const Blob& blob : blobs) {
        p.setPen(QPen(blob.colour.darker(150), 1.0));
        p.setBrush(blob.colour);
        // Each blob is flattened to 0.86 of its width, and a small translucent white dot up and to
        // the left gives it a shine.
        p.drawEllipse(blob.centre, blob.radius, blob.radius * 0.86);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(blob.centre + QPointF(-1.5, -1.4), 1.3, 1.0);
    }
}

void paintBrush(QPainter& p) {
    p.save();
    // The origin sits where the ferrule meets the handle; after the -48 degree turn, positive x
    // runs up and to the right, so the handle lies that way.
    p.translate(40, 31);
    p.rotate(-48);
    // Handle, ferrule and bristles along the x axis; the tip points down to the left.
    QPainterPath handle;
    handle.moveTo(6, -2.2);
    handle.cubicTo(14, -3.4, 24, -2.6, 30, -1.6);
    handle.quadTo(32, 0, 30, 1.6);
    handle.cubicTo(24, 2.6, 14, 3.4, 6, 2.2);
    handle.closeSubpath();
    QLinearGradient lacquer(0, -3, 0, 3);
    lacquer.setColorAt(0, QColor(200, 60, 50));
    lacquer.setColorAt(1, QColor(120, 24, 20));
    p.setPen(QPen(QColor(60, 14, 10), 1.2));
    p.setBrush(lacquer);
    p.drawPath(handle);
    QLinearGradient metal(0, -3, 0, 3);
    metal.setColorAt(0, QColor(236, 238, 244));
    metal.setColorAt(1, QColor(130, 134, 146));
    p.setPen(QPen(QColor(70, 72, 80), 1.0));
    p.setBrush(metal);
    p.drawRect(QRectF(-1, -2.8, 7.5, 5.6));
    QPainterPath bristles;
    bristles.moveTo(-1, -2.8);
    bristles.cubicTo(-6, -3.4, -11, -2, -15, 0);
    bristles.cubicTo(-11, 2, -6, 3.4, -1, 2.8);
    bristles.closeSubpath();
    p.setPen(QPen(QColor(70, 46, 20), 1.0));
    p.setBrush(QColor(150, 108, 60));
    p.drawPath(bristles);
    // The paint covers only the bristle end, from x -8 to the tip at -15, and is drawn after the
    // bristles so it sits over them.
    QPainterPath paint;
    paint.moveTo(-8, -2.4);
    paint.cubicTo(-11, -2, -13, -1, -15, 0);
    paint.cubicTo(-13, 1, -11, 2, -8, 2.4);
    paint.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 100, 220));
    p.drawPath(paint);
    p.restore();
}

} // namespace

QImage desktopIcon() {
    QImage drawing(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and maskOf later reads the alpha channel, so the whole
    // picture must start transparent.
    drawing.fill(Qt::transparent);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    paintPalette(painter);
    paintBrush(painter);
    return drawing;
}

NamedImages appIconImages() {
    // The picture is drawn once and both files are split from it, so the colour picture and the
    // mask line up pixel for pixel.
    const QImage drawing = desktopIcon();
    return {{"AppIcon64.pct", opaqueColours(drawing)}, {"AppMask64.pct", maskOf(drawing)}};
}

} // namespace assets
