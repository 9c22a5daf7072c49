#pragma once

#include <QImage>

namespace platform {

// Whole pixels moved from one image into another of the same format, at close to the speed of a
// copy, on a few threads for a large image. dest has the size the move gives and shares no pixels
// with source.

// dest is source (32 or 8 bits a pixel) with its rows in reverse order when flipRows, and the
// pixels of each row when flipColumns.
void mirrorPixels(QImage& dest, const QImage& source, bool flipColumns, bool flipRows);

// dest is source (32 bits a pixel) turned a quarter: clockwise, source (x, y) lands on
// (height - 1 - y, x); else on (y, width - 1 - x). Turning the source upside down first swaps rows
// and columns across a diagonal instead: clockwise, (x, y) lands on (y, x); else on
// (height - 1 - y, width - 1 - x).
void turnPixels(QImage& dest, const QImage& source, bool clockwise, bool sourceUpsideDown = false);

} // namespace platform
