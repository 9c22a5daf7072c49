#pragma once

#include <QImage>

namespace platform {

// A new, uninitialised image for picture pixels (Format_RGB32 or Format_Grayscale8). Large buffers
// are asked for in transparent huge pages: touching a fresh buffer then costs a few page faults
// instead of one per 4 KB, which dominates the time of a rotation or a copy of a big picture.
// A null image when the memory cannot be had.
QImage newImageBuffer(int width, int height, QImage::Format format);

// A deep copy of an image in a buffer of the same kind.
QImage copyImageBuffer(const QImage& image);

} // namespace platform
