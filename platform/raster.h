#pragma once

#include <QImage>
#include <QRect>

namespace platform::raster {

// Writes one stored value into rectangles of an image (Format_RGB32 or Format_Grayscale8), clipped
// to the image, and remembers the bounding box of what it wrote. Coordinates are 64-bit so that
// callers never overflow when adding sizes to positions.
class SpanFiller {
public:
    SpanFiller(QImage& image, quint32 value);

    int width() const { return width_; }
    int height() const { return height_; }

    void fillRect(qint64 x, qint64 y, qint64 width, qint64 height);
    QRect touched() const;

private:
    uchar* bits_;
    qsizetype bytesPerLine_;
    int width_;
    int height_;
    bool rgb_;
    quint32 value_;
    int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
};

// The rectangular pen (penWidth x penHeight) hangs right and down from every point it is put on.
// Every routine draws nothing for a size or pen size <= 0.

// Both ends included; a zero-length line is one pen stamp. The same pixels either way round.
void drawLine(SpanFiller& out, qint64 x1, qint64 y1, qint64 x2, qint64 y2, int penWidth, int penHeight);
// A frame inside the rectangle; a pen too wide for any hole fills the rectangle.
void drawFrame(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height, int penWidth, int penHeight);
// The ellipse inscribed in the rectangle: pixels whose centres lie inside it, plus the middle row(s)
// and column(s) in full so that it touches all four sides. Symmetric both ways.
void fillOval(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height);
// The pen traced along the thin outline of the oval inscribed in (x, y, width - penWidth + 1,
// height - penHeight + 1), so the stroke stays inside the rectangle.
void drawOval(SpanFiller& out, qint64 x, qint64 y, qint64 width, qint64 height, int penWidth, int penHeight);

// The span [left, right] of row `row` of the oval inscribed in (x, y, width, height); false when the
// row holds none of it. Exposed for tests.
bool ovalRowSpan(qint64 x, qint64 y, qint64 width, qint64 height, qint64 row, qint64& left, qint64& right);

} // namespace platform::raster
