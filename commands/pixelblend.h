#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

// Scan-line blends of the live previews. They write into existing pictures in place, only the
// rows and columns asked for, split over a few threads when the area is large. Images are
// Format_RGB32; areas must lie inside the images they name.
namespace commands {

// dest(at + d) = source(area.topLeft + d) with every channel blended toward black (towardWhite false)
// or white by level 0..255: c * (255 - level) / 255 + k * level / 255, rounded, k = 0 or 255.
void blendTowardGrey(const QImage& source, QRect area, QImage& dest, QPoint at, int level, bool towardWhite);

// dest = older * (255 - level) / 255 + newer * level / 255 per channel, rounded, over area (the same
// place in all three images).
void blendPictures(const QImage& older, const QImage& newer, QImage& dest, QRect area, int level);

// The smallest rectangle holding every pixel where the two images differ (empty when none). Both
// images must have the same size.
QRect differingArea(const QImage& a, const QImage& b);

// Copies the area of source into dest at `at`.
void copyArea(const QImage& source, QRect area, QImage& dest, QPoint at);

// Mirrors the area of an image in place: left and right swap (horizontal) or top and bottom.
void mirrorArea(QImage& image, QRect area, bool horizontal);

} // namespace commands
