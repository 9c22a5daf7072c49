/*
 * Draws shapes, pictures and text into a Picture. Each shape call takes one of two paths. In the
 * aliased path, a raster::SpanFiller writes the colour's stored value and reports the rectangle it
 * touched. In the smooth path, an anti-aliasing QPainter paints and a margin around the bounds is
 * taken as changed, then thresholded on bilevel targets. Both paths end in changed(), which passes
 * non-empty rectangles to onChanged. Pen size, colour, font and renderer choice are public fields
 * read fresh on every call. drawPicture copies through blit index tables, reading from a clone
 * when the source shares pixels with the target.
 */
#include "platform/graphics.h"

#include "platform/blit.h"
#include "platform/picture.h"
#include "platform/raster.h"
#include "platform/rgbsurface.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// Shapes beyond this reach fall back to the aliased rasteriser, which clips analytically, rather
// than handing QPainter huge geometry.
constexpr qint64 kSmoothReach = 1 << 24;

// Every edge is tested, not just the origin: x = 2^24 - 1 with width 2 gives x + width = 2^24 + 1,
// which fails.
bool withinSmoothReach(qint64 x, qint64 y, qint64 width, qint64 height) {
    // Strict bounds: exactly plus or minus 2^24 is already out of reach.
    auto small = [](qint64 v) { return v > -kSmoothReach && v < kSmoothReach; };
    return small(x) && small(y) && small(x + width) && small(y + height);
}

// The colour a painter must use so that the target stores the right value (grey level on masks).
QColor painterColor(const Picture& picture, Color color) {
    // Rgb targets get the colour as it is; any other kind gets the colour's grey level as a grey,
    // so the painter writes that level.
    if (picture.kind() == pixels::Kind::Rgb)
        return QColor(color.red, color.green, color.blue);
    const int g = pixels::greyLevel(color.red, color.green, color.blue);
    return QColor(g, g, g);
}

// The rectangle must lie inside the image, one byte per pixel; each byte is replaced by
// pixels::bilevel of itself, so partly covered edge pixels end up black or white.
void thresholdToBilevel(QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = rect.left(); x <= rect.right(); ++x)
            line[x] = pixels::bilevel(line[x]);
    }
}

} // namespace

Graphics::Graphics(Picture& target) : target_(target) {}

int Graphics::width() const {
    return target_.width();
}
int Graphics::height() const {
    return target_.height();
}

// Clipped-away or empty drawing reports nothing, so onChanged never sees an empty rectangle.
void Graphics::changed(const QRect& rect) {
    if (!rect.isEmpty() && onChanged)
        onChanged(rect);
}

template <typename Draw> void Graphics::aliased(Color color, Draw&& draw) {
    // The colour is turned into the target's stored value once; touched() afterwards gives the
    // area the draw reached.
    raster::SpanFiller filler(target_.image(), pixels::storedValue(target_.kind(), color));
    draw(filler);
    changed(filler.touched());
}

template <typename Paint> void Graphics::smooth(const QRectF& bounds, Paint&& paint) {
    QImage& image = target_.image();
    {
        // The painter lives in its own scope so that it has finished painting before thresholding
        // reads the image.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        paint(painter, painterColor(target_, foreColor));
    }
    // Anti-aliased edges spill past the geometric bounds, so a two-pixel margin is added and the
    // result is clipped to the image. For example, bounds (10.5, 10.5, 3, 3) align to (10, 10, 4,
    // 4) and widen to (8, 8, 8, 8).
    const QRect rect = bounds.toAlignedRect().adjusted(-2, -2, 2, 2) & image.rect();
    if (target_.kind() == pixels::Kind::Bilevel)
        thresholdToBilevel(image, rect);
    changed(rect);
}

void Graphics::drawLine(int x1, int y1, int x2, int y2) {
    // A non-positive pen side draws nothing on either path.
    if (penWidth <= 0 || penHeight <= 0)
        return;
    const qint64 left = std::min(x1, x2), top = std::min(y1, y2);
    // Sums are taken in 64 bits so extreme coordinates cannot overflow. For example, x1 = 0, x2 =
    // 10, penWidth = 3 gives spanX = 13.
    const qint64 spanX = std::abs(qint64(x2) - x1) + penWidth, spanY = std::abs(qint64(y2) - y1) + penHeight;
    if (useOldRenderer || !withinSmoothReach(left, top, spanX, spanY)) {
        aliased(foreColor,
                [&](raster::SpanFiller& f) { raster::drawLine(f, x1, y1, x2, y2, penWidth, penHeight); });
        return;
    }
    // The pen hangs right and down from each point, so the stroke runs between the points shifted
    // by half the pen. Square caps extend the ends to cover the end points.
    const double halfW = penWidth / 2.0, halfH = penHeight / 2.0;
    const double pen = std::max(penWidth, penHeight);
    // Grown by a whole pen on every side so the changed area covers the stroke and its caps.
    const QRectF bounds(left - pen, top - pen, spanX + 2 * pen, spanY + 2 * pen);
    smooth(bounds, [&](QPainter& painter, const QColor& color) {
        painter.setPen(QPen(color, pen, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawLine(QPointF(x1 + halfW, y1 + halfH), QPointF(x2 + halfW, y2 + halfH));
    });
}

// Axis-aligned rectangles on whole pixels look the same anti-aliased or not.
void Graphics::drawRect(int x, int y, int width, int height) {
    // Always aliased, whatever useOldRenderer says.
    aliased(foreColor,
            [&](raster::SpanFiller& f) { raster::drawFrame(f, x, y, width, height, penWidth, penHeight); });
}

void Graphics::fillRect(int x, int y, int width, int height) {
    aliased(foreColor, [&](raster::SpanFiller& f) { f.fillRect(x, y, width, height); });
}

void Graphics::clearRect(int x, int y, int width, int height) {
    // Ignores foreColor: always white, converted to the target's stored value like any other
    // colour.
    aliased(RGB(255, 255, 255), [&](raster::SpanFiller& f) { f.fillRect(x, y, width, height); });
}

void Graphics::drawOval(int x, int y, int width, int height) {
    // Degenerate sizes or pens return before either path is chosen.
    if (width <= 0 || height <= 0 || penWidth <= 0 || penHeight <= 0)
        return;
    if (useOldRenderer || !withinSmoothReach(x, y, width, height)) {
        aliased(foreColor, [&](raster::SpanFiller& f) {
            raster::drawOval(f, x, y, width, height, penWidth, penHeight);
        });
        return;
    }
    const QRectF bounds(x, y, width, height);
    smooth(bounds, [&](QPainter& painter, const QColor& color) {
        // When the pen reaches the middle, an outline would overlap itself, so the whole oval is
        // filled instead (for example width 4 with penWidth 4).
        if (width <= penWidth || height <= penHeight) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(bounds);
            return;
        }
        // The smaller pen side is the stroke width. The ellipse is inset by half of it so the
        // stroke stays inside bounds, inscribed as on the aliased path.
        const double pen = std::min(penWidth, penHeight);
        painter.setPen(QPen(color, pen));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(bounds.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    });
}

void Graphics::fillOval(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return;
    if (useOldRenderer || !withinSmoothReach(x, y, width, height)) {
        aliased(foreColor, [&](raster::SpanFiller& f) { raster::fillOval(f, x, y, width, height); });
        return;
    }
    const QRectF bounds(x, y, width, height);
    smooth(bounds, [&](QPainter& painter, const QColor& color) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(bounds);
    });
}

void Graphics::drawPicture(const Picture& source, int x, int y) {
    // The whole source one to one, so no scaling happens.
    drawPicture(source, x, y, source.width(), source.height(), 0, 0, source.width(), source.height());
}

void Graphics::drawPicture(const Picture& source, int x, int y, int destWidth, int destHeight, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight) {
    if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // Drawing a picture into itself (or its own mask) reads from a copy.
    PicturePtr copy;
    const Picture* from = &source;
    // A failed clone draws nothing, rather than reading pixels while they are being overwritten.
    if (&source == &target_ || source.existingMask() == &target_) {
        copy = source.clone();
        if (!copy)
            return;
        from = copy.get();
    }
    QImage& dest = target_.image();
    int firstX = 0, firstY = 0;
    // Each table holds one entry per destination column (or row) that survives clipping. With
    // firstX and firstY they give the changed rectangle; an empty table means nothing is left to
    // draw.
    const auto columns =
        blit::sourceIndexTable(x, destWidth, dest.width(), sourceX, sourceWidth, from->width(), firstX);
    const auto rows =
        blit::sourceIndexTable(y, destHeight, dest.height(), sourceY, sourceHeight, from->height(), firstY);
    if (columns.empty() || rows.empty())
        return;
    // The mask is taken from the copy when one was made, so it matches the pixels being read.
    const Picture* mask = from->existingMask();
    blit::copyPixels(dest, target_.kind(), from->image(), from->kind(), mask ? &mask->image() : nullptr,
                     firstX, firstY, columns, rows);
    changed(QRect(firstX, firstY, int(columns.size()), int(rows.size())));
}

QFont Graphics::font() const {
    // An empty font name gives the application font; a textSize of zero or less gives 12 pixels.
    QFont font = textFont.isEmpty() ? QGuiApplication::font() : QFont(textFont);
    font.setPixelSize(textSize > 0 ? textSize : 12);
    if (useOldRenderer)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void Graphics::drawString(const QString& text, int x, int baselineY) {
    if (text.isEmpty())
        return;
    const QFont f = font();
    const QFontMetrics metrics(f);
    QRectF bounds = metrics.boundingRect(text).translated(x, baselineY);
    // Unites the ink box with the line box (advance by ascent plus descent), so spaces and shallow
    // glyphs still mark their whole cell as changed.
    bounds |= QRectF(x, baselineY - metrics.ascent(), metrics.horizontalAdvance(text),
                     metrics.ascent() + metrics.descent());
    // Text far out of reach is dropped, not drawn by the rasteriser as shapes are.
    if (!withinSmoothReach(qint64(bounds.left()), qint64(bounds.top()), qint64(bounds.width()),
                           qint64(bounds.height())))
        return;
    smooth(bounds, [&](QPainter& painter, const QColor& color) {
        // smooth() turned anti-aliasing on; text turns it back off under useOldRenderer.
        painter.setRenderHint(QPainter::Antialiasing, !useOldRenderer);
        painter.setRenderHint(QPainter::TextAntialiasing, !useOldRenderer);
        painter.setFont(f);
        painter.setPen(color);
        painter.drawText(QPoint(x, baselineY), text);
    });
}

int Graphics::stringWidth(const QString& text) const {
    return QFontMetrics(font()).horizontalAdvance(text);
}

Color Graphics::pixel(int x, int y) const {
    return target_.rgbSurface().pixel(x, y);
}

void Graphics::setPixel(int x, int y, Color color) {
    // Writes outside the target are ignored and report no change.
    if (x < 0 || y < 0 || x >= target_.width() || y >= target_.height())
        return;
    target_.rgbSurface().setPixel(x, y, color);
    changed(QRect(x, y, 1, 1));
}

} // namespace platform
