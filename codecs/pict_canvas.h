#pragma once

#include "codecs/pict_cursor.h"

#include <QImage>

#include <vector>

namespace codecs::pict {

// The limits the rest of the program puts on pictures.
bool sizeAllowed(qint64 width, qint64 height);

// Whether dataSize bytes could plausibly fill this many pixels. Even packed at PackBits' best a
// byte fills at most 1024 one-bit pixels; pictures much larger than their data could fill (a
// bitmap stretched, a tiny bitmap in a huge frame) are refused past a size cheap to make anyway.
bool dataCanFill(qint64 pixels, qint64 dataSize);

// Where one bitmap lands: canvas rows [y0, y1) and columns [x0, x1) are drawn, each from the
// source pixel the mapping names (columns and rows relative to the bitmap's bounds).
struct Placement {
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;
    // Source column = x + columnOffset when the bitmap is not stretched horizontally; otherwise
    // columns[x - x0].
    bool stretched = false;
    int columnOffset = 0;
    std::vector<int> columns;
    // Source row of canvas row y: rowBase + (y - rowOrigin) * rowNum / rowDen.
    qint64 rowBase = 0;
    qint64 rowOrigin = 0;
    qint64 rowNum = 1;
    qint64 rowDen = 1;

    bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
    int sourceRow(int y) const { return int(rowBase + (y - rowOrigin) * rowNum / rowDen); }
    int firstSourceColumn() const { return stretched ? columns.front() : x0 + columnOffset; }
    int lastSourceColumn() const { return stretched ? columns.back() : x1 - 1 + columnOffset; }
};

// The picture being drawn: white wherever no bitmap lands. Its pixels are allocated at the first
// drawn row, and rows a bitmap covers whole are never filled white first.
class Canvas {
public:
    // frame is the picture frame, at 72 dpi; space the rectangle in whose coordinates the opcodes
    // draw, whose size is the output size: the frame itself, unless the picture holds its pixels at
    // another resolution. The size must already be checked.
    Canvas(const Rect& frame, const Rect& space);

    int width() const { return width_; }
    int height() const { return height_; }

    // Where a bitmap with these bounds, source and destination rectangles lands.
    Placement place(const Rect& bounds, const Rect& source, const Rect& destination) const;

    // Counts pixels about to be drawn against the drawing budget; fails once it is spent, so a
    // small file cannot make us draw the canvas over and over.
    void charge(qint64 pixels);

    // The scan line of canvas row y, ready for columns [x0, x1) to be drawn.
    QRgb* row(int y, int x0, int x1);

    bool drewAnything() const { return !image_.isNull(); }
    QImage finish();

private:
    void allocate();

    Rect frame_;
    Rect space_;
    int width_;
    int height_;
    QImage image_;
    std::vector<bool> rowReady_;
    qint64 budget_;
};

} // namespace codecs::pict
