#pragma once

#include <QImage>

#include <cstddef>

namespace platform {

// A new, uninitialised image (picture pixels: Format_RGB32 or Format_Grayscale8; any format for
// decoding into). Large buffers are asked for in transparent huge pages: touching a fresh buffer
// then costs a few page faults instead of one per 4 KB, which dominates the time of a rotation or
// a copy of a big picture. A null image when the memory cannot be had.
QImage newImageBuffer(int width, int height, QImage::Format format);

// Uninitialised memory in whole 2 MB pages, asked for as transparent huge pages (a hint); freed with
// std::free. Null when the memory cannot be had. For large buffers only: the size is rounded up.
void* allocateHugePages(size_t bytes);

// Asks for huge pages under the whole 2 MB pages inside a large buffer that has not been touched yet
// (a hint, for buffers not made by newImageBuffer, such as a big QByteArray about to be filled).
void preferHugePages(void* data, size_t size);

// A deep copy of an image in a buffer of the same kind.
QImage copyImageBuffer(const QImage& image);

// image.convertToFormat(format), the same pixels and resolution, offset and texts, made in a buffer
// from newImageBuffer. A null image when the memory cannot be had.
QImage convertedImageBuffer(const QImage& image, QImage::Format format);

// Copies from one image to another what convertToFormat keeps besides the pixels: resolution,
// offset, device pixel ratio, colour space and texts (a saved file writes the resolution and texts).
void copyImageMetadata(QImage& to, const QImage& from);

// The image in 32 bits a pixel, Format_RGB32 or Format_ARGB32 as it has alpha or not, for code that
// writes whole pixels: as it is when it has one of those formats, else converted (in a buffer from
// newImageBuffer; a null image when the memory cannot be had).
QImage inThirtyTwoBits(QImage image);

} // namespace platform
